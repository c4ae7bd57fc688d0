/*
 * Pops seeds from a stack, widens each to the longest fillable run on its row, paints and marks
 * that run, then pushes seeds for the rows above and below. The mask and the stack are members
 * that every fill resets, so one object can run only one fill at a time.
 */
#include "framework/gdi/FloodFiller.h"

bool FloodFiller::Fill(Surface& target, int x, int y, COLORREF boundary, COLORREF fill,
                       std::vector<Span>* filled) {
    if (!target.Contains(x, y))
        return false;
    const int width = target.Width();
    const int height = target.Height();
    const std::uint32_t border = PixelFromColor(boundary) & 0x00FFFFFF;
    const std::uint32_t paint = PixelFromColor(fill);
    // Reads go through the constant surface: only the painted rows count as written.
    const Surface& pixels = target;
    if ((pixels.At(x, y) & 0x00FFFFFF) == border)
        return false;

    m_visited.assign(std::size_t(width) * std::size_t(height), 0);
    auto fillable = [&](int px, int py) {
        return !m_visited[std::size_t(py) * std::size_t(width) + std::size_t(px)] &&
               (pixels.At(px, py) & 0x00FFFFFF) != border;
    };

    m_stack.clear();
    m_stack.push_back({x, y});
    while (!m_stack.empty()) {
        const Seed seed = m_stack.back();
        m_stack.pop_back();
        // A seed can be stale by now: a span painted since it was pushed may already have covered
        // its pixel.
        if (!fillable(seed.x, seed.y))
            continue;
        int left = seed.x;
        while (left > 0 && fillable(left - 1, seed.y))
            --left;
        int right = seed.x;
        while (right < width - 1 && fillable(right + 1, seed.y))
            ++right;
        std::uint8_t* visited = &m_visited[std::size_t(seed.y) * std::size_t(width)];
        std::uint32_t* row = target.Row(seed.y);
        for (int i = left; i <= right; ++i) {
            visited[i] = 1;
            row[i] = paint;
        }
        if (filled != nullptr)
            filled->push_back({seed.y, left, right});
        // One seed per run of fillable pixels in the rows above and below the span.
        for (const int ny : {seed.y - 1, seed.y + 1}) {
            if (ny < 0 || ny >= height)
                continue;
            bool inRun = false;
            for (int i = left; i <= right; ++i) {
                const bool open = fillable(i, ny);
                // With columns 2 to 6 open except 4, seeds go in at 2 and 5; each widens to its
                // whole run once popped, even past left or right.
                if (open && !inRun)
                    m_stack.push_back({i, ny});
                inRun = open;
            }
        }
    }
    return true;
}
