#pragma once
// LinePainter: the straight lines of the solid pens. A one-pixel line is the Bresenham path from
// the start to the end point without the end point itself, so that lines drawn one after another
// never paint their shared point twice. A wider line is the pen's disc stamped at every point of
// the same path, both ends included, which gives the round ends and round joins of the classic
// system's wide solid pens. The disc of width w is the set of pixels whose centres lie within
// w / 2 of the stroke point (the centre of the point's pixel for odd widths, its top-left
// corner for even ones): 3 gives a 3 x 3 block, 6 a 6 x 6 block without its corners.
// Lines are clipped to the surface before they are walked, so far-away end points cost nothing.

#include "framework/Types.h"
#include "framework/gdi/Surface.h"

#include <cstdint>
#include <vector>

class LinePainter {
public:
    void DrawLine(Surface& target, CPoint from, CPoint to, int width, COLORREF color);

private:
    void BuildDisc(int width);

    int m_nDiscWidth = 0;
    int m_nDiscTop = 0;          // row offset of the disc's first row
    std::vector<int> m_discLeft; // per row: first and last column offsets
    std::vector<int> m_discRight;
};
