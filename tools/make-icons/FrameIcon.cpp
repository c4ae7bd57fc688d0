/*
 * Stored art is used only for an exact square match; otherwise the flag is drawn at the requested
 * size. Stored images are converted to PixelImage so that the file encoders take pictures from
 * either source.
 */
#include "tools/make-icons/FrameIcon.h"

#include "app/Images.h"
#include "app/ResourceIds.h"
#include "tools/make-sprites/FlagIcon.h"

namespace {

bool IsPixelArt(UINT id, int size) {
    for (const IconArt& art : GetIconArt()) {
        if (art.id == id && art.width == size && art.height == size)
            return true;
    }
    return false;
}

PixelImage PictureOf(const IconImage& image) {
    return {image.width, image.height, {image.argb.begin(), image.argb.end()}};
}

} // namespace

PixelImage GetFrameIcon(int size) {
    // This check comes first because FindIconImage's result is dereferenced directly.
    if (IsPixelArt(IDR_MAINFRAME, size))
        return PictureOf(*FindIconImage(IDR_MAINFRAME, size));
    return {size, size, DrawFlagIcon(size)};
}

std::vector<PixelImage> GetDocumentIcon() {
    std::vector<PixelImage> images;
    for (const IconResource& icon : GetIconResources()) {
        if (icon.id == IDI_DOCUMENT) {
            for (const IconImage& image : icon.images)
                images.push_back(PictureOf(image));
        }
    }
    // Stays empty when no resource has the id, and BuildIconFile throws on an empty list.
    return images;
}
