/*
 * Reduces a picture to a 256-entry palette and one palette index per pixel, by median cut. The
 * pixels are counted into a list of distinct colours, and boxes, which are adjoining runs of that
 * list, are split until there are 256 or none can be split. Each box's average becomes a palette
 * entry, and each distinct colour is then matched to its nearest entry. Sorting and fixed tie
 * rules make the result depend on the pixels alone.
 */
#include "tools/make-sprites/ColourQuantizer.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <unordered_map>

namespace {

// Gives each colour a unique number, 0xRRGGBB, used both as map key and as sort order: {0x12,
// 0x34, 0x56} becomes 0x123456.
std::uint32_t Pack(Rgb c) {
    return (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b;
}

struct ColourCount {
    Rgb colour;
    std::uint32_t count = 0;
};

int Channel(Rgb c, int channel) {
    return channel == 0 ? c.r : channel == 1 ? c.g : c.b;
}

// A box is a run [begin, end) of the colour list.
struct Box {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::uint64_t population = 0;
    // 0 is red, 1 green, 2 blue, as Channel reads them; range is that channel's spread after
    // weighting.
    int widestChannel = 0;
    int range = 0;
};

// Recomputes all but the bounds from the run, so it must be called again whenever those change.
void MeasureBox(const std::vector<ColourCount>& colours, Box& box) {
    int loR = 255, loG = 255, loB = 255, hiR = 0, hiG = 0, hiB = 0;
    box.population = 0;
    for (std::size_t k = box.begin; k < box.end; ++k) {
        const Rgb c = colours[k].colour;
        box.population += colours[k].count;
        loR = std::min<int>(loR, c.r);
        loG = std::min<int>(loG, c.g);
        loB = std::min<int>(loB, c.b);
        hiR = std::max<int>(hiR, c.r);
        hiG = std::max<int>(hiG, c.g);
        hiB = std::max<int>(hiB, c.b);
    }
    // Green weighs most for the eye, blue least; ties go to the earlier channel.
    const int spreadR = (hiR - loR) * 3;
    const int spreadG = (hiG - loG) * 4;
    const int spreadB = (hiB - loB) * 2;
    box.widestChannel = 0;
    box.range = spreadR;
    // Spreads of 40 in red and 30 in green both weigh 120, so red is kept.
    if (spreadG > box.range) {
        box.widestChannel = 1;
        box.range = spreadG;
    }
    if (spreadB > box.range) {
        box.widestChannel = 2;
        box.range = spreadB;
    }
}

// The mean weighted by pixel count, rounded to nearest: red 10 on three pixels and 13 on one gives
// (43 + 2) / 4 = 11. The box must not be empty, or n would be zero.
Rgb AverageBox(const std::vector<ColourCount>& colours, const Box& box) {
    std::uint64_t r = 0, g = 0, b = 0, n = 0;
    for (std::size_t k = box.begin; k < box.end; ++k) {
        r += std::uint64_t(colours[k].colour.r) * colours[k].count;
        g += std::uint64_t(colours[k].colour.g) * colours[k].count;
        b += std::uint64_t(colours[k].colour.b) * colours[k].count;
        n += colours[k].count;
    }
    return Rgb{BYTE((r + n / 2) / n), BYTE((g + n / 2) / n), BYTE((b + n / 2) / n)};
}

} // namespace

QuantizedPicture QuantizeColours(std::span<const Rgb> pixels) {
    if (pixels.empty()) {
        throw std::invalid_argument("no pixels to quantise");
    }
    std::unordered_map<std::uint32_t, std::uint32_t> histogram;
    for (const Rgb& p : pixels) {
        ++histogram[Pack(p)];
    }
    std::vector<ColourCount> colours;
    colours.reserve(histogram.size());
    for (const auto& [packed, count] : histogram) {
        colours.push_back(
            {Rgb{BYTE(packed >> 16), BYTE((packed >> 8) & 0xFF), BYTE(packed & 0xFF)}, count});
    }
    // The map's order is not portable; sorting makes everything after it so.
    std::sort(colours.begin(), colours.end(), [](const ColourCount& a, const ColourCount& b) {
        return Pack(a.colour) < Pack(b.colour);
    });

    std::vector<Box> boxes(1);
    boxes[0].end = colours.size();
    MeasureBox(colours, boxes[0]);
    // The limit keeps each box number within a BYTE. A picture of at most 256 distinct colours
    // ends with one colour per box, so its palette is exact.
    while (boxes.size() < 256) {
        // Split the box where population times spread is largest: big areas and wide ramps
        // (the sky) get many entries, small flat details keep theirs exact.
        std::size_t best = boxes.size();
        std::uint64_t bestScore = 0;
        for (std::size_t k = 0; k < boxes.size(); ++k) {
            if (boxes[k].end - boxes[k].begin < 2 || boxes[k].range <= 0) {
                continue;
            }
            const std::uint64_t score = boxes[k].population * std::uint64_t(boxes[k].range);
            // Strictly greater, so equal scores go to the earliest box.
            if (score > bestScore) {
                bestScore = score;
                best = k;
            }
        }
        if (best == boxes.size()) {
            break;
        }
        Box box = boxes[best];
        const int ch = box.widestChannel;
        // Reorders only this box's run, which leaves the bounds of the others valid. Falling back
        // to the packed value matters because std::sort may order equal elements either way.
        std::sort(colours.begin() + std::ptrdiff_t(box.begin),
                  colours.begin() + std::ptrdiff_t(box.end),
                  [ch](const ColourCount& a, const ColourCount& b) {
                      const int ca = Channel(a.colour, ch);
                      const int cb = Channel(b.colour, ch);
                      return ca != cb ? ca < cb : Pack(a.colour) < Pack(b.colour);
                  });
        // Weighted median, but never an empty half.
        std::uint64_t running = 0;
        std::size_t split = box.begin + 1;
        // Stopping before the last colour leaves the upper half at least one. Counts 5, 1, 1, 1
        // split after the first, as 5 * 2 >= 8; counts 1, 1, 1, 5 never reach half, and split
        // before the last.
        for (std::size_t k = box.begin; k + 1 < box.end; ++k) {
            running += colours[k].count;
            split = k + 1;
            if (running * 2 >= box.population) {
                break;
            }
        }
        Box lower{box.begin, split};
        Box upper{split, box.end};
        MeasureBox(colours, lower);
        MeasureBox(colours, upper);
        // Box order becomes palette order: the lower half keeps the old place and the upper goes
        // to the end.
        boxes[best] = lower;
        boxes.push_back(upper);
    }

    QuantizedPicture result;
    result.palette.reserve(256);
    for (const Box& box : boxes) {
        result.palette.push_back(AverageBox(colours, box));
    }
    // Entries the picture does not need repeat the first colour (never black on their own).
    while (result.palette.size() < 256) {
        result.palette.push_back(result.palette[0]);
    }

    std::unordered_map<std::uint32_t, BYTE> nearest;
    nearest.reserve(colours.size());
    for (const ColourCount& c : colours) {
        int bestIndex = 0;
        int bestDistance = 1 << 30;
        // Searches every box, since another box's average can lie closer than that of the colour's
        // own. The padding entries are left out, and ties go to the lowest index. The largest
        // distance, 9 * 255 * 255 = 585225, stays well below the starting value.
        for (int k = 0; k < int(boxes.size()); ++k) {
            const int dr = int(c.colour.r) - result.palette[k].r;
            const int dg = int(c.colour.g) - result.palette[k].g;
            const int db = int(c.colour.b) - result.palette[k].b;
            const int distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
            if (distance < bestDistance) {
                bestDistance = distance;
                bestIndex = k;
            }
        }
        nearest.emplace(Pack(c.colour), BYTE(bestIndex));
    }
    result.indices.reserve(pixels.size());
    for (const Rgb& p : pixels) {
        // The lookup always succeeds, because the colours in the map were gathered from these same
        // pixels.
        result.indices.push_back(nearest.at(Pack(p)));
    }
    return result;
}
