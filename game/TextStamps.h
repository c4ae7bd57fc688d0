#pragma once
// TextStamps: the play view's texts (the outlined command and the thickened score) painted from
// kept pixels. Text drawn with a transparent background only sets the pixels of its letters,
// each in the one colour of its copy, so a text drawn at several nearby positions in one colour
// is, character by character, a fixed set of pixel runs around the character's cell. Those runs
// are made once per character and set of positions and then painted as runs: the same pixels as
// TextOut at every position, clipped to the surface in the same way, without the per-pixel
// work of the font. The kept runs depend only on the character's bytes and the positions
// relative to the first (the keys of m_sets): the font is compiled in and never changes.

#include "framework/Types.h"
#include "framework/gdi/Surface.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

class TextStamps {
public:
    // Paints nCount bytes of code page 932 text at each of the positions, in one colour, as
    // CDC::TextOut in TRANSPARENT mode at each position in turn would.
    void Paint(Surface& target, const char* text, int nCount, const CPoint* positions,
               int nPositions, COLORREF crColor);

private:
    struct Run {
        int y; // from the first position's cell top
        int left;
        int right; // included
    };
    struct Stamp {
        std::vector<Run> runs; // at all the positions, relative to the first position's cell
        int cellWidth = 0;     // how far the character moves the pen
    };
    // The stamps made for one set of positions (as offsets from the first), by character: its
    // one or two bytes and its length packed into one number.
    struct PositionSet {
        std::vector<CPoint> offsets;
        std::unordered_map<std::uint32_t, Stamp> stamps;
    };
    PositionSet& GetPositionSet(const CPoint* positions, int nPositions);
    const Stamp& GetStamp(PositionSet& set, std::string_view character, const CPoint* positions,
                          int nPositions);

    std::vector<PositionSet> m_sets; // the few sets the view draws with
};
