/*
 * Builds the noise sheet as an 8-bit DIB in memory, gives it to a headless program as its sprite
 * file, and compares what the view painted with references drawn from the same bytes. The
 * reference colours and the file both come from the same index and palette functions, so they
 * agree pixel by pixel. The bytes are built on first use and shared by all later calls.
 */
#include "tests/integration/render/RenderFixture.h"

#include "framework/gdi/Dib.h"
#include "tools/dib/DibFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

Rgb PaletteColour(int index) {
    if (index == 0)
        return Rgb{0, 0, 0};
    // Red is the index itself, so no two indices share a colour; index 4 gives (4, 52, 100), since
    // 308 % 256 is 52.
    return Rgb{BYTE(index), BYTE((index * 77) % 256), 100};
}

// A fixed hash of the position, with unsigned wraparound, so every run gets the same sheet. The
// result is never 0, which keeps black for the planted shapes.
int NoiseIndex(int x, int y) {
    std::uint32_t v = std::uint32_t(x) * 73856093u ^ std::uint32_t(y) * 19349663u;
    v ^= v >> 13;
    v *= 0x5bd1e995u;
    v ^= v >> 15;
    return 1 + int(v % 250u);
}

bool Inside(const BlackRect& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

int SheetIndex(int x, int y) {
    if (x >= 3 * kFrameWidth && x < 4 * kFrameWidth) {
        // The black shapes are in frame pixels: sheet column 816 is column 66 of frame 4, the
        // block's left edge.
        const int fx = x - 3 * kFrameWidth;
        if (Inside(kBlackBlock, fx, y) || Inside(kBlackLine, fx, y) || Inside(kBlackSeed, fx, y))
            return 0;
    }
    return NoiseIndex(x, y);
}

std::vector<BYTE> BuildSheet() {
    std::vector<Rgb> palette(256);
    for (int i = 0; i < 256; ++i)
        palette[std::size_t(i)] = PaletteColour(i);
    std::vector<BYTE> indices(std::size_t(kSheetWidth) * kFrameHeight);
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kSheetWidth; ++x)
            indices[std::size_t(y) * kSheetWidth + std::size_t(x)] = BYTE(SheetIndex(x, y));
    return BuildDib8(kSheetWidth, kFrameHeight, palette, indices);
}

} // namespace

const std::vector<BYTE>& GetNoiseSheetBytes() {
    // Built once and never changed, so pointers into it stay valid between calls.
    static const std::vector<BYTE> bytes = BuildSheet();
    return bytes;
}

COLORREF GetSheetColour(int x, int y) {
    const Rgb c = PaletteColour(SheetIndex(x, y));
    return RGB(c.r, c.g, c.b);
}

COLORREF GetFrameColour(int pose, int x, int y) {
    return GetSheetColour((pose - 1) * kFrameWidth + x, y);
}

const BITMAPINFO* GetNoiseSheetInfo() {
    return GetDibInfo(GetNoiseSheetBytes().data() + BITMAPFILEHEADER_SIZE);
}

const BYTE* GetNoiseSheetPixels() {
    return GetNoiseSheetBytes().data() + ReadUInt32LE(GetNoiseSheetBytes().data() + 10);
}

// ySrc counts from the bottom row: the top 66 of 333 rows start at 267.
void DrawSheet(CDC& dc, int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc, int wSrc,
               int hSrc) {
    dc.SetStretchBltMode(HALFTONE);
    dc.StretchDIBits(xDest, yDest, wDest, hDest, xSrc, ySrc, wSrc, hSrc, GetNoiseSheetPixels(),
                     GetNoiseSheetInfo(), DIB_RGB_COLORS, SRCCOPY);
}

Surface DrawFullFrame(int pose, int width, int height) {
    Surface s(width, height);
    CDC dc(s);
    DrawSheet(dc, 0, 0, width, height, (pose - 1) * kFrameWidth, 0, kFrameWidth, kFrameHeight);
    return s;
}

std::unique_ptr<GameHarness> StartWithNoiseSheet(int width, int height) {
    auto h = std::make_unique<GameHarness>(
        GameHarness::Options{1000, GameHarness::Sprites::None, false});
    // The sheet and the view size must be in place before Start.
    h->WriteFile("KELDOVAR.DIB", GetNoiseSheetBytes());
    h->Backend().SetDefaultViewSize(width, height);
    EXPECT_TRUE(h->Start());
    if (h->IsStarted()) {
        EXPECT_TRUE(h->RunUntilPainted());
    }
    return h;
}

const Surface& ViewSurface(GameHarness& h) {
    return *h.Backend().GetSurface(h.View()->m_hWnd);
}

bool Repaint(GameHarness& h, BOOL bErase) {
    h.View()->Invalidate(bErase);
    return h.RunUntilPainted();
}

// An empty rectangle compares nothing and gives "".
std::string FirstDifference(const Surface& actual, const Surface& expected, int left, int top,
                            int right, int bottom) {
    if (actual.Width() != expected.Width() || actual.Height() != expected.Height())
        return "the surfaces differ in size";
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (actual.At(x, y) != expected.At(x, y)) {
                char text[128];
                std::snprintf(text, sizeof text, "(%d, %d) is %06X, expected %06X", x, y,
                              unsigned(actual.At(x, y) & 0xFFFFFF),
                              unsigned(expected.At(x, y) & 0xFFFFFF));
                return text;
            }
    return "";
}
