#pragma once
// FloodFiller: the border fill of FloodFill. From a seed it paints the 4-connected region of
// pixels whose colour is not the boundary colour, scanline by scanline with an explicit stack
// (never recursion, so a large region cannot exhaust the call stack) and a visited mask (so a
// fill colour equal to pixels in the region cannot loop). Its buffers stay allocated between
// fills.

#include "framework/Types.h"
#include "framework/gdi/Surface.h"

#include <cstdint>
#include <vector>

class FloodFiller {
public:
    // A run of filled pixels: row y, columns left to right, both included.
    struct Span {
        int y;
        int left;
        int right;
    };

    // False, and nothing painted, for a seed outside the surface or of the boundary colour.
    // With `filled`, the spans painted are appended to it (each pixel in exactly one span).
    bool Fill(Surface& target, int x, int y, COLORREF boundary, COLORREF fill,
              std::vector<Span>* filled = nullptr);

private:
    struct Seed {
        int x;
        int y;
    };
    std::vector<std::uint8_t> m_visited;
    std::vector<Seed> m_stack;
};
