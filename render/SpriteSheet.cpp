#include "framework/CFile.h"
#include "framework/CFileException.h"
#include "framework/gdi/CPaletteObject.h"
#include "framework/gdi/Dib.h"
#include "game/CTobrell01View.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

// Loading the sprite sheet KELDOVAR.DIB: the five poses side by side in one 8-bit bitmap file,
// read whole into memory once and drawn straight from there by every paint.

namespace {

constexpr const char kSpriteFileName[] = "KELDOVAR.DIB";

// The paint takes its frames at fixed places, whatever the header says: five frames of 250 x
// 333 pixels side by side, so the pixel array must hold at least 333 rows of 1252 bytes.
constexpr std::uint64_t kFrameRows = 333;
constexpr std::uint64_t kSheetRowBytes = 1252;
constexpr std::uint64_t kColourTableBytes = 256 * 4;

// A sheet that cannot be drawn safely: one line on standard error, so that a player can tell a
// broken file from a missing one, and then the same failure as an unreadable file, which makes
// the creation of the view (and so the start of the program) fail.
[[noreturn]] void RejectSpriteFile(const std::string& problem) {
    std::fprintf(stderr, "%s: %s\n", kSpriteFileName, problem.c_str());
    throw CFileException(CFileException::invalidFile, -1, kSpriteFileName);
}

// Everything a paint will read from the buffer must lie inside it: the info header, the 256
// colour-table entries the palette is built from (and that the drawing reads), and the pixel
// rows, both those the fixed frame geometry reaches and those the header describes.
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

} // namespace

void CTobrell01View::LoadSpriteSheet() {
    // Open mode 0: read only, no sharing with other openers; the file must exist. A missing,
    // locked or unreadable file raises CFileException, which fails the view's creation.
    CFile file(kSpriteFileName, CFile::modeRead | CFile::shareCompat);
    const ULONGLONG length = file.GetLength();
    if (length > 0xFFFFFFFFu)
        RejectSpriteFile("the file is " + std::to_string(length) +
                         " bytes long, too large for a sprite sheet");
    m_nSpriteFileLen = DWORD(length);
    m_pSpriteFile.reset(new BYTE[m_nSpriteFileLen]);
    m_pSpriteInfo = m_pSpriteFile.get() + BITMAPFILEHEADER_SIZE;

    // One read request for the whole file. A file that shrank since its length was taken is
    // as short as what could be read.
    const UINT read = file.Read(m_pSpriteFile.get(), m_nSpriteFileLen);
    if (read != m_nSpriteFileLen)
        RejectSpriteFile("only " + std::to_string(read) + " of " +
                         std::to_string(m_nSpriteFileLen) + " bytes could be read");
    CheckSpriteFile(m_pSpriteFile.get(), m_nSpriteFileLen);

    // The logical palette: 256 entries from the colour table at 14 + (biSize & 0xFFFF), whatever
    // the header's colour count says; the fourth byte of each table entry is not used. The
    // zero-filled record (1032 bytes) lives only until the palette exists. Should the palette
    // not be made, m_hPalette stays null and the paints use the default palette.
    const BYTE* table = m_pSpriteInfo + (GetDibInfoSize(GetDibInfo(m_pSpriteInfo)) & 0xFFFF);
    auto logPalette = std::make_unique<LOGPALETTE>();
    logPalette->palVersion = 0x300;
    logPalette->palNumEntries = 256;
    for (int i = 0; i < 256; ++i) {
        PALETTEENTRY& entry = logPalette->palPalEntry[i];
        entry.peRed = table[4 * i + 2];
        entry.peGreen = table[4 * i + 1];
        entry.peBlue = table[4 * i + 0];
        entry.peFlags = 0;
    }
    m_hPalette = ::CreatePalette(logPalette.get());
}
