/*
 * Checks the program's icons and mouse cursor, which are drawn as rows of text with one symbol per
 * pixel. The legend translates icon symbols into ARGB colours. The drawn icon sizes are compared
 * with their art pixel by pixel through LegendColour, and the enlarged ones with the image they
 * were scaled from. The cursor has symbols of its own, so its test examines the rows directly for
 * shape, outline and extent.
 */
#include "app/Images.h"
#include "app/ResourceIds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// A missing symbol is reported with ADD_FAILURE, since the ASSERT macros can't be used in a
// function that returns a value. The test then goes on with 0, a fully transparent pixel.
std::uint32_t LegendColour(char symbol) {
    for (const IconColour& entry : GetIconLegend()) {
        if (entry.symbol == symbol) {
            return entry.argb;
        }
    }
    ADD_FAILURE() << "no legend entry for '" << symbol << "'";
    return 0;
}

TEST(Images, LegendIsTransparentPlusSixteenDistinctOpaqueColours) {
    std::set<char> symbols;
    std::set<std::uint32_t> colours;
    for (const IconColour& entry : GetIconLegend()) {
        symbols.insert(entry.symbol);
        // The top byte is alpha: 0 for the transparent symbol, 0xFF for the others. Only opaque
        // colours enter the set, so its size of 16 doesn't include the transparent entry.
        if (entry.symbol == '.') {
            EXPECT_EQ(entry.argb >> 24, 0u);
        } else {
            EXPECT_EQ(entry.argb >> 24, 0xFFu) << entry.symbol;
            colours.insert(entry.argb);
        }
    }
    // A set drops duplicates, so equal sizes prove that no symbol is listed twice.
    EXPECT_EQ(symbols.size(), GetIconLegend().size());
    EXPECT_EQ(colours.size(), 16u);
    EXPECT_TRUE(symbols.count('.'));
}

TEST(Images, IconsHaveTheirSizesAndPixelsFollowTheArt) {
    struct Case {
        UINT id;
        int size;
    };
    for (const Case c :
         {Case{IDR_MAINFRAME, 32}, Case{IDR_MAINFRAME, 16}, Case{IDI_DOCUMENT, 32}}) {
        SCOPED_TRACE(testing::Message() << "icon " << c.id << " size " << c.size);
        const IconImage* image = FindIconImage(c.id, c.size);
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->width, c.size);
        ASSERT_EQ(image->height, c.size);
        ASSERT_EQ(image->argb.size(), std::size_t(c.size * c.size));
        const IconArt* art = nullptr;
        // The same id occurs with several sizes, so the art has to match in both id and width.
        for (const IconArt& candidate : GetIconArt()) {
            if (candidate.id == c.id && candidate.width == c.size) {
                art = &candidate;
            }
        }
        ASSERT_NE(art, nullptr);
        ASSERT_EQ(art->rows.size(), std::size_t(c.size));
        for (int y = 0; y < c.size; ++y) {
            // The row's length is checked before its characters are indexed, so a short row fails
            // here instead of being read past its end.
            ASSERT_EQ(std::strlen(art->rows[std::size_t(y)]), std::size_t(c.size)) << "row " << y;
            for (int x = 0; x < c.size; ++x) {
                ASSERT_EQ(image->argb[std::size_t(y * c.size + x)],
                          LegendColour(art->rows[std::size_t(y)][x]))
                    << "pixel " << x << "," << y;
            }
        }
    }
    // A size that doesn't exist gives null, not a scaled or nearest image, and so does a cursor's
    // id.
    EXPECT_EQ(FindIconImage(IDI_DOCUMENT, 16), nullptr);
    EXPECT_EQ(FindIconImage(IDR_MAINFRAME, 24), nullptr);
    EXPECT_EQ(FindIconImage(IDC_GAME_CURSOR, 32), nullptr);
    // Counts icons, not images: the frame icon's sizes together make one resource.
    EXPECT_EQ(GetIconResources().size(), 2u);
}

// The larger frame icons are the drawn ones enlarged by Scale3x (48 from 16) and Scale2x (64,
// 128 and 256, each from the size below): the centre of every 3 x 3 block is its source pixel,
// every 2 x 2 block holds its source pixel, and no colour outside the art's legend appears.
TEST(Images, LargeFrameIconsAreTheDrawnArtEnlarged) {
    struct Case {
        int size;
        int from;
    };
    std::set<std::uint32_t> legend;
    for (const IconColour& entry : GetIconLegend())
        legend.insert(entry.argb);
    // Each enlargement is checked only against the size below it, so 256 rests on 128, that on 64,
    // and that on the drawn 32.
    for (const Case c : {Case{48, 16}, Case{64, 32}, Case{128, 64}, Case{256, 128}}) {
        SCOPED_TRACE(testing::Message() << "size " << c.size);
        const IconImage* image = FindIconImage(IDR_MAINFRAME, c.size);
        const IconImage* source = FindIconImage(IDR_MAINFRAME, c.from);
        ASSERT_NE(image, nullptr);
        ASSERT_NE(source, nullptr);
        ASSERT_EQ(image->argb.size(), std::size_t(c.size * c.size));
        const int scale = c.size / c.from;
        int changed = 0;
        for (int y = 0; y < c.from; ++y) {
            for (int x = 0; x < c.from; ++x) {
                const std::uint32_t p = source->argb[std::size_t(y * c.from + x)];
                bool holdsSource = false;
                for (int dy = 0; dy < scale; ++dy) {
                    for (int dx = 0; dx < scale; ++dx) {
                        // Maps a place inside a block to the large image, row by row. At scale 3
                        // and size 48, the centre of block (2, 1) is (1 * 3 + 1) * 48 + 2 * 3 + 1
                        // = 199.
                        const std::uint32_t q =
                            image->argb[std::size_t((y * scale + dy) * c.size + x * scale + dx)];
                        ASSERT_TRUE(legend.count(q)) << "pixel " << x << "," << y;
                        holdsSource = holdsSource || q == p;
                        // Counts the pixels that plain repetition of the source would have made
                        // different. Zero would mean that no edge was smoothed.
                        changed += q != p;
                    }
                }
                EXPECT_TRUE(holdsSource) << "block " << x << "," << y;
                // Only a 3 x 3 block has a centre pixel; for 2 x 2 blocks it's enough that the
                // source colour occurs somewhere.
                if (scale == 3) {
                    EXPECT_EQ(image->argb[std::size_t((y * 3 + 1) * c.size + x * 3 + 1)], p);
                }
            }
        }
        // The diagonal edges of the cloth and the knob are smoothed, not merely repeated.
        EXPECT_GT(changed, 0);
    }
}

// The frame icon is recognisably a red flag: much red cloth, at both sizes.
TEST(Images, MainFrameIconIsMostlyRedCloth) {
    for (int size : {32, 16}) {
        const IconImage* image = FindIconImage(IDR_MAINFRAME, size);
        ASSERT_NE(image, nullptr);
        int red = 0;
        for (std::uint32_t pixel : image->argb) {
            // Bright and dark red both count, if fully opaque.
            red += pixel == 0xFFFF0000 || pixel == 0xFF800000 ? 1 : 0;
        }
        // More than a fifth of the area must be red: over 204 pixels at size 32, over 51 at size
        // 16.
        EXPECT_GT(red, size * size / 5) << size;
    }
}

TEST(Images, GameCursorIsASmallArrowWithItsTipOnTheHotSpot) {
    const CursorResource& cursor = GetGameCursor();
    EXPECT_EQ(cursor.id, IDC_GAME_CURSOR);
    EXPECT_EQ(GetCursorResources().size(), 1u);
    EXPECT_EQ(cursor.width, 32);
    EXPECT_EQ(cursor.height, 32);
    EXPECT_EQ(cursor.hotX, 0);
    EXPECT_EQ(cursor.hotY, 0);
    ASSERT_EQ(cursor.rows.size(), 32u);
    auto at = [&](int x, int y) {
        // Places outside the grid read as transparent, so the neighbour checks below need no
        // border cases of their own.
        if (x < 0 || y < 0 || x >= 32 || y >= 32) {
            return '.';
        }
        return cursor.rows[std::size_t(y)][x];
    };
    int right = 0, bottom = 0, inverting = 0;
    for (int y = 0; y < 32; ++y) {
        ASSERT_EQ(std::strlen(cursor.rows[std::size_t(y)]), 32u) << "row " << y;
        for (int x = 0; x < 32; ++x) {
            const char c = at(x, y);
            ASSERT_TRUE(std::string(".WBI").find(c) != std::string::npos) << x << "," << y;
            if (c == '.') {
                continue;
            }
            // Outline, inside and shadow all count towards the extent; only transparent pixels
            // were skipped.
            right = std::max(right, x);
            bottom = std::max(bottom, y);
            if (c == 'I') {
                ++inverting;
                // The inverting inside is closed in by the white outline.
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    // An inverting pixel on the grid's border fails too, because its neighbour
                    // outside reads as '.'.
                    EXPECT_TRUE(at(x + dx, y + dy) == 'I' || at(x + dx, y + dy) == 'W')
                        << x << "," << y;
                }
            }
            if (c == 'B') {
                // Shadow lies to the right of or below-right of the arrow, never inside it.
                const char left = at(x - 1, y);
                const char upLeft = at(x - 1, y - 1);
                // A shadow pixel may also continue a run from its left. The first of each run must
                // then touch white on its left or upper left, which rules out shadow in column 0.
                EXPECT_TRUE(left == 'W' || upLeft == 'W' || left == 'B') << x << "," << y;
            }
        }
    }
    EXPECT_EQ(at(0, 0), 'W'); // the tip
    EXPECT_GT(inverting, 10);
    // About 10 by 12 pixels in the top-left corner.
    EXPECT_GE(right + 1, 8);
    // The tip is in column 0 and row 0, so the last used index plus one is the width or height in
    // pixels.
    EXPECT_LE(right + 1, 12);
    EXPECT_GE(bottom + 1, 10);
    EXPECT_LE(bottom + 1, 14);
}

} // namespace
