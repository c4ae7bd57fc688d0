// The floor under the page's first visit (scripts/measure-web.sh): the least an Emscripten page
// does to show a picture, built with the same tool chain and served the same way as the game's
// page. main draws one 250 x 333 picture and puts it on the canvas; the measuring script reads
// the same performance mark the game's page sets at its first paint.

#include <emscripten.h>

#include <cstdint>
#include <vector>

// clang-format off
EM_JS(void, floor_present, (const unsigned char* rgba, int width, int height), {
    var canvas = document.getElementById('view');
    var image = new ImageData(new Uint8ClampedArray(HEAPU8.subarray(rgba, rgba + width * height * 4)),
                              width, height);
    canvas.getContext('2d').putImageData(image, 0, 0);
    performance.mark('radozu-first-paint');
});
// clang-format on

int main() {
    constexpr int width = 250, height = 333;
    std::vector<std::uint8_t> rgba(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
            p[0] = std::uint8_t(x);
            p[1] = std::uint8_t(y);
            p[2] = std::uint8_t(x ^ y);
            p[3] = 0xFF;
        }
    floor_present(rgba.data(), width, height);
    return 0;
}
