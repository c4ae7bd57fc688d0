/*
 * Checks the contracts of palettes, device context state and the bitmap header readers mainly
 * through return values. Setters give back the previous value, so one call often proves what the
 * call before it did or refused to do.
 */
#include "framework/gdi/CDC.h"
#include "tests/unit/gdi/GdiTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Fills all 256 entries whatever count is asked for, so a refused record is refused for its count.
// Red, green and blue follow different formulas, which makes swapped channels visible.
LOGPALETTE RampPalette(WORD entries) {
    LOGPALETTE log;
    log.palVersion = 0x300;
    log.palNumEntries = entries;
    for (int i = 0; i < 256; ++i)
        log.palPalEntry[i] = {BYTE(i), BYTE(255 - i), BYTE(i / 2), 0};
    return log;
}

} // namespace

TEST(Palette, CreatedFromALogicalPaletteKeepsItsEntries) {
    const LOGPALETTE log = RampPalette(256);
    CPalette palette;
    ASSERT_TRUE(palette.CreatePalette(&log));
    EXPECT_EQ(palette.GetEntryCount(), 256);
    PALETTEENTRY entries[4];
    EXPECT_EQ(palette.GetPaletteEntries(200, 4, entries), 4u);
    // entries[1] is entry 201: green is 255 - 201 = 54 and blue 201 / 2 = 100, rounded down.
    EXPECT_EQ(entries[1].peRed, 201);
    EXPECT_EQ(entries[1].peGreen, 54);
    EXPECT_EQ(entries[1].peBlue, 100);
    // Only entries 254 and 255 remain, so the count is cut to 2.
    EXPECT_EQ(palette.GetPaletteEntries(254, 4, entries), 2u);
    EXPECT_EQ(CPalette::FromHandle(palette), &palette);
    // An object that already holds a palette refuses a second one; the first must be deleted
    // before.
    EXPECT_FALSE(palette.CreatePalette(&log));
    EXPECT_TRUE(palette.DeleteObject());
    EXPECT_EQ(palette.GetSafeHandle(), nullptr);
}

TEST(Palette, RefusesRecordsWithoutEntries) {
    LOGPALETTE log = RampPalette(0);
    EXPECT_EQ(CreatePalette(&log), nullptr);
    EXPECT_EQ(CreatePalette(nullptr), nullptr);
    CPalette palette;
    EXPECT_FALSE(palette.CreatePalette(&log));
    // One more than the 256 entries a palette may have.
    log.palNumEntries = 257;
    EXPECT_EQ(CreatePalette(&log), nullptr);
}

TEST(Palette, SelectionReturnsThePreviousPaletteAndRealisationCountsEntries) {
    Surface s(2, 2);
    CDC dc(s);
    const LOGPALETTE log = RampPalette(256);
    const HPALETTE handle = CreatePalette(&log);
    ASSERT_NE(handle, nullptr);

    const HPALETTE initial = dc.SelectPalette(handle, FALSE);
    EXPECT_EQ(initial, CPaletteObject::GetDefaultPalette());
    EXPECT_EQ(dc.RealizePalette(), 256u);
    EXPECT_EQ(dc.SelectPalette(HPALETTE(nullptr), FALSE), nullptr); // refused, nothing changes
    EXPECT_EQ(dc.GetCurrentPalette(), handle);

    CPalette owned;
    ASSERT_TRUE(owned.CreatePalette(&log));
    // Null does not mean refusal here: the selection succeeds, as the return of &owned by the next
    // selection shows.
    EXPECT_EQ(dc.SelectPalette(&owned, TRUE), nullptr); // the previous one has no CPalette
    CPalette other;
    ASSERT_TRUE(other.CreatePalette(&log));
    EXPECT_EQ(dc.SelectPalette(&other, FALSE), &owned);
    EXPECT_EQ(dc.SelectPalette(initial, FALSE), HPALETTE(other));
    EXPECT_EQ(dc.RealizePalette(), 20u);
    // A raw handle has no CPalette to free it. It was deselected above, and the default palette,
    // unlike it, cannot be deleted.
    EXPECT_TRUE(DeleteObject(handle));
    EXPECT_FALSE(DeleteObject(CPaletteObject::GetDefaultPalette()));
}

TEST(DeviceContext, ModesRefuseUnknownValuesAndReturnThePreviousOne) {
    Surface s(2, 2);
    CDC dc(s);
    EXPECT_EQ(dc.SetStretchBltMode(HALFTONE), BLACKONWHITE);
    // A refused mode returns 0 and leaves the current one, so the next call still reports
    // HALFTONE.
    EXPECT_EQ(dc.SetStretchBltMode(9), 0);
    EXPECT_EQ(dc.SetStretchBltMode(COLORONCOLOR), HALFTONE);
    EXPECT_EQ(dc.SetBkMode(TRANSPARENT), OPAQUE);
    EXPECT_EQ(dc.SetBkMode(0), 0);
    EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
    EXPECT_EQ(dc.SetTextColor(RGB(1, 2, 3)), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetTextColor(), RGB(1, 2, 3));
    EXPECT_EQ(dc.MoveTo(5, 6), CPoint(0, 0));
    EXPECT_EQ(dc.MoveTo(CPoint(1, 1)), CPoint(5, 6));
    // On a surface 2 pixels wide, x = 2 is the first column outside.
    EXPECT_EQ(dc.GetPixel(2, 0), CLR_INVALID);
    EXPECT_EQ(dc.SetPixel(1, 1, RGB(9, 8, 7)), RGB(9, 8, 7));
    EXPECT_EQ(dc.GetPixel(1, 1), RGB(9, 8, 7));
}

TEST(Dib, HeaderFieldsAreReadLittleEndianFromTheBytes) {
    // Five pixels a row are padded to a stride of 8, so two rows take 16 bytes. The header's
    // colour count is 0, which stands for the full 256 entries of 4 bytes, 1024 in all.
    TestDib dib({{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}});
    EXPECT_EQ(GetDibInfoSize(dib.Info()), 40u);
    EXPECT_EQ(GetDibWidth(dib.Info()), 5);
    EXPECT_EQ(GetDibHeight(dib.Info()), 2);
    EXPECT_EQ(GetDibBitCount(dib.Info()), 8);
    EXPECT_EQ(GetDibStride8(dib.Info()), 8u);
    EXPECT_EQ(GetDibColorCount(dib.Info()), 256);
    EXPECT_EQ(GetDibHeaderBytes(dib.Info()), 40u + 1024u);
    EXPECT_EQ(GetDibPixelBytes(dib.Info()), 16u);
    EXPECT_EQ(GetDibColorTable(dib.Info())[4 * 7 + 2], 7); // red of entry 7
    // Offset 4 holds the width. Four different bytes show a wrong byte order at once.
    dib.PutUInt32(4, 0x01020304);
    EXPECT_EQ(GetDibWidth(dib.Info()), 0x01020304);
    EXPECT_TRUE(IsDrawableDib(dib.Info()));
}
