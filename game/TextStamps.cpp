/*
 * Draws a text at several nearby positions in one colour by filling horizontal pixel runs, which
 * are built the first time a character is met and reused afterwards. Paint finds the set for its
 * positions, then takes the characters one by one: GetStamp returns the kept runs or merges the
 * glyph's copies into new ones, and Paint clips them and writes them to the surface. Colour is
 * applied only while painting, so one stamp serves every colour.
 */
#include "game/TextStamps.h"

#include "framework/Cp932.h"
#include "framework/gdi/SystemFont.h"

#include <algorithm>
#include <string_view>

// The search compares offsets in order, so the same shape elsewhere on the surface finds the same
// set, while the same points in another order make a new one. The returned reference points into
// m_sets and holds only until a later call adds a set.
TextStamps::PositionSet& TextStamps::GetPositionSet(const CPoint* positions, int nPositions) {
    auto sameOffsets = [&](const PositionSet& set) {
        if (set.offsets.size() != std::size_t(nPositions))
            return false;
        for (int i = 0; i < nPositions; ++i)
            if (set.offsets[std::size_t(i)].x != positions[i].x - positions[0].x ||
                set.offsets[std::size_t(i)].y != positions[i].y - positions[0].y)
                return false;
        return true;
    };
    for (PositionSet& set : m_sets)
        if (sameOffsets(set))
            return set;
    PositionSet& set = m_sets.emplace_back();
    for (int i = 0; i < nPositions; ++i)
        set.offsets.push_back(
            CPoint(positions[i].x - positions[0].x, positions[i].y - positions[0].y));
    return set;
}

const TextStamps::Stamp& TextStamps::GetStamp(PositionSet& set, std::string_view character,
                                              const CPoint* positions, int nPositions) {
    // The length goes above bit 16, the first byte into bits 8 to 15 and the second into bits 0 to
    // 7: the pair 83 41 gives 0x28341, a lone space 0x12000.
    std::uint32_t key = std::uint32_t(character.size()) << 16;
    for (std::size_t i = 0; i < character.size() && i < 2; ++i)
        key |= std::uint32_t(BYTE(character[i])) << (8 * (1 - i));
    auto found = set.stamps.find(key);
    if (found != set.stamps.end())
        return found->second;

    // The glyph's ink at every position, on a small map around the first position's cell.
    const SystemFont::Glyph glyph = SystemFont::GetCharGlyph(character);
    int dxLow = 0, dxHigh = 0, dyLow = 0, dyHigh = 0;
    for (int i = 0; i < nPositions; ++i) {
        dxLow = std::min<int>(dxLow, positions[i].x - positions[0].x);
        dxHigh = std::max<int>(dxHigh, positions[i].x - positions[0].x);
        dyLow = std::min<int>(dyLow, positions[i].y - positions[0].y);
        dyHigh = std::max<int>(dyHigh, positions[i].y - positions[0].y);
    }
    // The map grows by the spread of the offsets. The command outline has x offsets from -1 to 1
    // and y offsets from 0 to 2, so it is two columns wider and two rows higher than a single
    // copy.
    const int left = glyph.left + dxLow;
    const int width = glyph.width + dxHigh - dxLow;
    const int top = dyLow;
    const int height = SystemFont::CellHeight + dyHigh - dyLow;
    std::vector<std::uint8_t> ink(std::size_t(width) * std::size_t(height), 0);
    // Overlapping copies mark the same element, so the runs of a row never overlap.
    for (int i = 0; i < nPositions; ++i) {
        const int dx = positions[i].x - positions[0].x;
        const int dy = positions[i].y - positions[0].y;
        for (int gy = 0; gy < SystemFont::CellHeight; ++gy)
            for (int gx = 0; gx < glyph.width; ++gx)
                if (glyph.IsInk(gx, gy))
                    ink[std::size_t(gy + dy - top) * std::size_t(width) +
                        std::size_t(glyph.left + gx + dx - left)] = 1;
    }
    Stamp& stamp = set.stamps[key];
    stamp.cellWidth = glyph.cellWidth;
    std::vector<Run>& runs = stamp.runs;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width;) {
            if (!ink[std::size_t(y) * std::size_t(width) + std::size_t(x)]) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < width && ink[std::size_t(y) * std::size_t(width) + std::size_t(x)])
                ++x;
            // Here x is one past the last inked column, hence the -1; top and left turn map
            // indices back into offsets from the first cell.
            runs.push_back({y + top, start + left, x - 1 + left});
        }
    return stamp;
}

void TextStamps::Paint(Surface& target, const char* text, int nCount, const CPoint* positions,
                       int nPositions, COLORREF crColor) {
    if (text == nullptr || nCount <= 0 || nPositions <= 0)
        return;
    const std::uint32_t pixel = PixelFromColor(crColor);
    const std::int64_t width = target.Width();
    const std::int64_t height = target.Height();
    std::string_view rest(text, std::size_t(nCount));
    // Each character at the pen position TextOut gives it. TextOut stops at the first cell
    // that begins past the right edge; no glyph reaches left of its cell, so those cells would
    // show nothing at any of the positions.
    std::int64_t pen = positions[0].x;
    const std::int64_t y0 = positions[0].y;
    // With an offset of -1, a cell starting exactly at the right edge can still show its first
    // column, so the loop below must not stop there.
    std::int64_t reachLeft = 0;
    for (int i = 0; i < nPositions; ++i)
        reachLeft = std::min<std::int64_t>(reachLeft, positions[i].x - positions[0].x);
    PositionSet& set = GetPositionSet(positions, nPositions);
    while (!rest.empty() && pen + reachLeft < width) {
        const std::size_t length = GetCp932CharLength(rest);
        const Stamp& stamp = GetStamp(set, rest.substr(0, length), positions, nPositions);
        rest.remove_prefix(length);
        for (const Run& r : stamp.runs) {
            const std::int64_t y = y0 + r.y;
            if (y < 0 || y >= height)
                continue;
            const std::int64_t from = std::max<std::int64_t>(pen + r.left, 0);
            const std::int64_t to = std::min<std::int64_t>(pen + r.right, width - 1);
            // A run wholly beyond either side ends up with its bounds crossed.
            if (from > to)
                continue;
            std::uint32_t* row = target.Row(int(y));
            std::fill(row + from, row + to + 1, pixel);
        }
        pen += stamp.cellWidth;
    }
}
