#include "framework/CFile.h"
#include "framework/CFileException.h"
#include "framework/Diagnostics.h"
#include "framework/gdi/CPaletteObject.h"
#include "framework/gdi/Dib.h"
#include "game/CTobrell01View.h"
#include "sprites/SpriteFileCheck.h"

#include <memory>
#include <string>

// Loading the sprite sheet KELDOVAR.DIB: the five poses side by side in one 8-bit bitmap file,
// read whole into memory once and drawn straight from there by every paint.

void CTobrell01View::LoadSpriteSheet() {
    // Open mode 0: read only, no sharing with other openers; the file must exist. A missing,
    // locked or unreadable file raises CFileException, which fails the view's creation. The
    // framework's box then says only that the start failed, so one line on standard error names
    // the file, its folder and the cause (missing, held by another program, a folder, ...).
    CFile file;
    CFileException error;
    if (!file.Open(kSpriteFileName, CFile::modeRead | CFile::shareCompat, &error)) {
        WriteDiagnosticLine(DescribeFileLocation(kSpriteFileName) +
                            ": the sprite sheet cannot be opened: " + error.DescribeCause());
        throw error;
    }
    const ULONGLONG length = file.GetLength();
    if (length > 0xFFFFFFFFu)
        RejectSpriteFile("the file is " + std::to_string(length) +
                         " bytes long, too large for a sprite sheet");
    m_nSpriteFileLen = DWORD(length);
    m_pSpriteFile.Reset(new BYTE[m_nSpriteFileLen]);
    m_pSpriteInfo = m_pSpriteFile.Get() + BITMAPFILEHEADER_SIZE;

    // One read request for the whole file. A file that shrank since its length was taken is
    // as short as what could be read.
    const UINT read = file.Read(m_pSpriteFile.Write(), m_nSpriteFileLen);
    if (read != m_nSpriteFileLen)
        RejectSpriteFile("only " + std::to_string(read) + " of " +
                         std::to_string(m_nSpriteFileLen) + " bytes could be read");
    CheckSpriteFile(m_pSpriteFile.Get(), m_nSpriteFileLen);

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
