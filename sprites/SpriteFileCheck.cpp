#include "sprites/SpriteFileCheck.h"

#include "framework/CFileException.h"
#include "framework/Diagnostics.h"
#include "framework/gdi/Dib.h"
#include "sprites/SpriteFrames.h"

namespace {

// The paint takes its frames at fixed places, whatever the header says: five frames of 250 x
// 333 pixels side by side, so the pixel array must hold at least 333 rows of 1252 bytes (the
// sheet's width padded to whole 32-bit words).
constexpr std::uint64_t kFrameRows = kSheetHeight;
constexpr std::uint64_t kSheetRowBytes = (std::uint64_t(kSheetWidth) + 3) & ~std::uint64_t(3);
constexpr std::uint64_t kColourTableBytes = 256 * 4;

} // namespace

void RejectSpriteFile(const std::string& problem) {
    WriteDiagnosticLine(std::string(kSpriteFileName) + ": " + problem);
    throw CFileException(CFileException::invalidFile, -1, kSpriteFileName);
}

void CheckSpriteFile(const BYTE* file, std::uint64_t length) {
    const std::uint64_t headers = BITMAPFILEHEADER_SIZE + BITMAPINFOHEADER_SIZE;
    if (length < headers)
        RejectSpriteFile("the file is " + std::to_string(length) +
                         " bytes long, too short for its bitmap headers (" +
                         std::to_string(headers) + " bytes)");

    const BITMAPINFO* info = GetDibInfo(file + BITMAPFILEHEADER_SIZE);
    const std::uint64_t infoSize = GetDibInfoSize(info);
    if (infoSize < BITMAPINFOHEADER_SIZE)
        RejectSpriteFile("the info header size is " + std::to_string(infoSize) +
                         ", not that of a bitmap info header (at least 40)");
    if (GetDibCompression(info) != BI_RGB)
        RejectSpriteFile("the bitmap is compressed (compression " +
                         std::to_string(GetDibCompression(info)) + "), not uncompressed");
    if (GetDibBitCount(info) != 8 || GetDibPlanes(info) != 1)
        RejectSpriteFile("the bitmap has " + std::to_string(GetDibBitCount(info)) +
                         " bits per pixel in " + std::to_string(GetDibPlanes(info)) +
                         " planes, not 8 bits in 1 plane");
    if (GetDibHeight(info) <= 0)
        RejectSpriteFile("the bitmap height is " + std::to_string(GetDibHeight(info)) +
                         ", not a positive (bottom-up) height");
    if (GetDibWidth(info) <= 0)
        RejectSpriteFile("the bitmap width is " + std::to_string(GetDibWidth(info)) +
                         ", not positive");

    // The palette is built from 14 + (biSize & 0xFFFF), the drawing reads the table at 14 +
    // biSize; both lie inside when the larger one does.
    const std::uint64_t tableEnd = BITMAPFILEHEADER_SIZE + infoSize + kColourTableBytes;
    if (length < tableEnd)
        RejectSpriteFile("the file is " + std::to_string(length) +
                         " bytes long, too short for its colour table (up to byte " +
                         std::to_string(tableEnd) + ")");

    const std::uint64_t pixelOffset = ReadUInt32LE(file + 10);
    std::uint64_t pixelBytes = kFrameRows * kSheetRowBytes;
    if (GetDibPixelBytes(info) > pixelBytes)
        pixelBytes = GetDibPixelBytes(info);
    if (length < pixelOffset || length - pixelOffset < pixelBytes)
        RejectSpriteFile("the file is " + std::to_string(length) +
                         " bytes long, too short for its pixel rows (" +
                         std::to_string(pixelBytes) + " bytes from offset " +
                         std::to_string(pixelOffset) + ")");
}

