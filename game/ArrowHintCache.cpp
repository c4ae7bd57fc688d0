#include "game/ArrowHintCache.h"

#include "framework/gdi/LinePainter.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint32_t kBlackPixel = 0x000000;
constexpr std::uint32_t kColourBits = 0x00FFFFFF;
constexpr std::size_t kMostFillsPerShape = 8; // a few poses' worth
constexpr std::size_t kPatchBudgetBytes = std::size_t(16) << 20;

bool IsBlack(std::uint32_t pixel) {
    return (pixel & kColourBits) == kBlackPixel;
}

} // namespace

ArrowHintCache::Shape& ArrowHintCache::GetShape(const Key& key) {
    // Shapes belong to one client size; a new size starts afresh.
    if (key.w != m_nWidth || key.h != m_nHeight) {
        m_shapes.clear();
        m_lastFill.reset();
        m_nWidth = key.w;
        m_nHeight = key.h;
    }
    for (Shape& shape : m_shapes)
        if (shape.nCommand == key.nCommand)
            return shape;
    m_shapes.emplace_back();
    m_shapes.back().nCommand = key.nCommand;
    return m_shapes.back();
}

const ArrowHintCache::PenPixels& ArrowHintCache::GetPen(const Key& key, Pen which,
                                                        std::span<const Segment> segments,
                                                        int nPenWidth) {
    Shape& shape = GetShape(key);
    const std::size_t nPen = which == Pen::Outline ? 0 : 1;
    PenPixels& pen = shape.pens[nPen];
    if (shape.bRecorded[nPen])
        return pen;
    const int w = key.w;
    const int h = key.h;
    // The pen drawn alone on a scratch piece of the surface around its segments: a pen paints
    // the same pixels whatever lies beneath, and a line moved by whole pixels paints the same
    // pixels moved, so the piece needs to hold only the segments and the pen's reach.
    LONG left = w;
    LONG top = h;
    LONG right = 0;
    LONG bottom = 0;
    for (const Segment& s : segments) {
        left = std::min({left, s.from.x, s.to.x});
        top = std::min({top, s.from.y, s.to.y});
        right = std::max({right, s.from.x, s.to.x});
        bottom = std::max({bottom, s.from.y, s.to.y});
    }
    const LONG reach = nPenWidth + 1;
    left = std::max<LONG>(left - reach, 0);
    top = std::max<LONG>(top - reach, 0);
    right = std::min<LONG>(right + reach + 1, w);
    bottom = std::min<LONG>(bottom + reach + 1, h);
    pen.runs.clear();
    if (left < right && top < bottom) {
        constexpr COLORREF kPaper = RGB(255, 255, 255);
        Surface scratch(int(right - left), int(bottom - top), kPaper);
        // The line painter CDC::LineTo draws with, without a pen of the program's own: the
        // recording must not use up a tool the paint may still have to make.
        LinePainter painter;
        for (const Segment& s : segments)
            painter.DrawLine(scratch, CPoint(s.from.x - left, s.from.y - top),
                             CPoint(s.to.x - left, s.to.y - top), nPenWidth, RGB(0, 0, 0));
        for (int y = 0; y < scratch.Height(); ++y) {
            const std::uint32_t* row = scratch.Row(y);
            for (int x = 0; x < scratch.Width();) {
                if (!IsBlack(row[x])) {
                    ++x;
                    continue;
                }
                const int start = x;
                while (x < scratch.Width() && IsBlack(row[x]))
                    ++x;
                pen.runs.push_back({int(y + top), int(start + left), int(x - 1 + left)});
            }
        }
    }
    shape.bRecorded[nPen] = true;
    return pen;
}

void ArrowHintCache::PaintRuns(Surface& target, const std::vector<Span>& runs,
                               std::uint32_t pixel) {
    for (const Span& r : runs) {
        std::uint32_t* p = target.Row(r.y) + r.left;
        int n = r.right - r.left + 1;
        // Eight at a time, in a shape the compiler turns into wide stores.
        for (; n >= 8; n -= 8, p += 8) {
            p[0] = pixel;
            p[1] = pixel;
            p[2] = pixel;
            p[3] = pixel;
            p[4] = pixel;
            p[5] = pixel;
            p[6] = pixel;
            p[7] = pixel;
        }
        for (; n > 0; --n)
            *p++ = pixel;
    }
}

bool ArrowHintCache::ShowsFill(const FillArea& fill, const Surface& target) {
    // Whole runs at a time, without a test per pixel that stops early: the loops stay simple
    // enough for the compiler to do many pixels at once.
    for (const Span& r : fill.border) {
        const std::uint32_t* row = target.Row(r.y);
        std::uint32_t colours = 0;
        for (int x = r.left; x <= r.right; ++x)
            colours |= row[x];
        if ((colours & kColourBits) != kBlackPixel)
            return false;
    }
    for (const Span& r : fill.region) {
        const std::uint32_t* row = target.Row(r.y);
        bool black = false;
        for (int x = r.left; x <= r.right; ++x)
            black |= (row[x] & kColourBits) == kBlackPixel;
        if (black)
            return false;
    }
    return true;
}

void ArrowHintCache::NoteFillOverPatch(Shape& shape, const std::shared_ptr<const FillArea>& fill) {
    const CRect& b = fill->bounds;
    const CRect& p = CurrentPatch().rect;
    if (b.left >= p.left && b.right <= p.right && b.top >= p.top && b.bottom <= p.bottom) {
        shape.fillOverPatch = fill;
        shape.nPatchSerial = CurrentPatch().nSerial;
    }
}

const ArrowHintCache::FillArea* ArrowHintCache::FindFill(const Key& key, const Surface& target,
                                                         bool bOverPatch) {
    Shape& shape = GetShape(key);
    // Over the same patch with the same outline, the region and its border show the same
    // pixels as when the fill was last found there.
    if (bOverPatch && m_bPatch && shape.fillOverPatch &&
        shape.nPatchSerial == CurrentPatch().nSerial) {
        m_lastFill = shape.fillOverPatch;
        return m_lastFill.get();
    }
    for (std::size_t i = 0; i < shape.fills.size(); ++i) {
        if (!ShowsFill(*shape.fills[i], target))
            continue;
        std::rotate(shape.fills.begin(), shape.fills.begin() + std::ptrdiff_t(i),
                    shape.fills.begin() + std::ptrdiff_t(i) + 1);
        m_lastFill = shape.fills.front();
        if (bOverPatch && m_bPatch)
            NoteFillOverPatch(shape, m_lastFill);
        return m_lastFill.get();
    }
    return nullptr;
}

const ArrowHintCache::FillArea* ArrowHintCache::FillAndRecord(const Key& key, Surface& target,
                                                              CPoint seed, COLORREF crFill,
                                                              bool bOverPatch) {
    Shape& shape = GetShape(key);
    auto fill = std::make_shared<FillArea>();
    m_filler.Fill(target, int(seed.x), int(seed.y), RGB(0, 0, 0), crFill, &fill->region);
    m_lastFill.reset();
    if (!target.Contains(int(seed.x), int(seed.y)))
        return nullptr;

    if (fill->region.empty()) {
        // A black seed fills nothing, as long as it stays black.
        fill->border.push_back({int(seed.y), int(seed.x), int(seed.x)});
    } else {
        // The border: every pixel beside the region, inside the surface, not in it. The fill
        // stopped at each of them, so each must be black.
        int left = target.Width();
        int top = target.Height();
        int right = -1;
        int bottom = -1;
        for (const Span& r : fill->region) {
            left = std::min(left, r.left);
            right = std::max(right, r.right);
            top = std::min(top, r.y);
            bottom = std::max(bottom, r.y);
        }
        // A map of the region with two pixels of margin all round, so that the neighbours of
        // every pixel beside it are on the map too.
        const int mapWidth = right - left + 5;
        const int mapHeight = bottom - top + 5;
        std::vector<std::uint8_t> inRegion(std::size_t(mapWidth) * std::size_t(mapHeight), 0);
        auto at = [&](int x, int y) {
            return std::size_t(y - top + 2) * std::size_t(mapWidth) + std::size_t(x - left + 2);
        };
        for (const Span& r : fill->region)
            std::memset(&inRegion[at(r.left, r.y)], 1, std::size_t(r.right - r.left + 1));
        for (int y = std::max(top - 1, 0); y <= std::min(bottom + 1, target.Height() - 1); ++y) {
            int runStart = -1;
            const int xEnd = std::min(right + 1, target.Width() - 1);
            for (int x = std::max(left - 1, 0); x <= xEnd + 1; ++x) {
                bool isBorder = false;
                if (x <= xEnd && !inRegion[at(x, y)])
                    isBorder = inRegion[at(x - 1, y)] || inRegion[at(x + 1, y)] ||
                               inRegion[at(x, y - 1)] || inRegion[at(x, y + 1)];
                if (isBorder && runStart < 0)
                    runStart = x;
                if (!isBorder && runStart >= 0) {
                    fill->border.push_back({y, runStart, x - 1});
                    runStart = -1;
                }
            }
        }
    }
    if (!ShowsFill(FillArea{{}, fill->border, {}}, target))
        return nullptr;
    CRect& b = fill->bounds;
    b = CRect(target.Width(), target.Height(), 0, 0);
    for (const std::vector<Span>* runs : {&fill->region, &fill->border})
        for (const Span& r : *runs) {
            b.left = std::min<LONG>(b.left, r.left);
            b.right = std::max<LONG>(b.right, r.right + 1);
            b.top = std::min<LONG>(b.top, r.y);
            b.bottom = std::max<LONG>(b.bottom, r.y + 1);
        }
    if (bOverPatch && m_bPatch)
        NoteFillOverPatch(shape, fill);
    if (shape.fills.size() >= kMostFillsPerShape)
        shape.fills.pop_back();
    shape.fills.insert(shape.fills.begin(), fill);
    m_lastFill = fill;
    return fill.get();
}

bool ArrowHintCache::FindPatch(const Key& key) {
    for (std::size_t i = 0; i < m_patches.size(); ++i) {
        const Patch& p = m_patches[i];
        if (p.nPose == key.nPose && p.w == key.w && p.h == key.h && p.sheet == key.sheet) {
            std::rotate(m_patches.begin(), m_patches.begin() + std::ptrdiff_t(i),
                        m_patches.begin() + std::ptrdiff_t(i) + 1);
            m_bPatch = true;
            return true;
        }
    }
    m_bPatch = false;
    return false;
}

bool ArrowHintCache::PutBackPatch(Surface& target, const Key& key) {
    const LeftHint left = m_left;
    ForgetHint();
    if (!FindPatch(key))
        return false;
    if (!RestorePatchUnderHint(target, left))
        CopyPatch(target);
    return true;
}

void ArrowHintCache::CopyPatch(Surface& target) const {
    const Patch& patch = CurrentPatch();
    const CRect& r = patch.rect;
    const std::size_t width = std::size_t(r.Width());
    for (LONG y = r.top; y < r.bottom; ++y)
        std::memcpy(target.Row(int(y)) + r.left, &patch.pixels[std::size_t(y - r.top) * width],
                    width * sizeof(std::uint32_t));
}

void ArrowHintCache::KeepPatch(const Key& key, const CRect& rect, const Surface& target) {
    // Patches of another size are no use any more; the oldest go while over the budget.
    std::erase_if(m_patches, [&](const Patch& p) { return p.w != key.w || p.h != key.h; });
    const std::size_t bytes =
        std::size_t(rect.Width()) * std::size_t(rect.Height()) * sizeof(std::uint32_t);
    while (!m_patches.empty() && (m_patches.size() + 1) * bytes > kPatchBudgetBytes)
        m_patches.pop_back();
    m_patches.insert(m_patches.begin(), Patch{});
    Patch& patch = CurrentPatch();
    patch.nPose = key.nPose;
    patch.w = key.w;
    patch.h = key.h;
    patch.sheet = key.sheet;
    patch.rect = rect;
    patch.nSerial = ++m_nLastPatchSerial;
    const std::size_t width = std::size_t(rect.Width());
    patch.pixels.resize(width * std::size_t(rect.Height()));
    for (LONG y = rect.top; y < rect.bottom; ++y)
        std::memcpy(&patch.pixels[std::size_t(y - rect.top) * width],
                    target.Row(int(y)) + rect.left, width * sizeof(std::uint32_t));
    m_bPatch = true;
}

void ArrowHintCache::FinishHint(Surface& target, const Key& key, bool bOverPatch) {
    if (!bOverPatch || !m_bPatch || m_lastFill == nullptr) {
        ForgetHint();
        return;
    }
    m_left.bValid = true;
    m_left.surface = &target;
    m_left.nGeneration = target.GetGeneration();
    m_left.nWrittenMoment = target.BeginWriteMoment();
    m_left.nPatchSerial = CurrentPatch().nSerial;
    m_left.nCommand = key.nCommand;
    m_left.fill = m_lastFill;
}

void ArrowHintCache::ForgetHint() {
    m_left = LeftHint{};
}

bool ArrowHintCache::RestorePatchUnderHint(Surface& target, const LeftHint& left) {
    const Patch& patch = CurrentPatch();
    const CRect& p = patch.rect;
    if (!left.bValid || left.surface != &target || left.nGeneration != target.GetGeneration() ||
        left.nPatchSerial != patch.nSerial || target.Width() != patch.w ||
        target.Height() != patch.h ||
        target.WrittenSince(int(p.top), int(p.bottom), left.nWrittenMoment))
        return false;
    const Shape* shape = nullptr;
    for (const Shape& s : m_shapes)
        if (s.nCommand == left.nCommand)
            shape = &s;
    if (shape == nullptr || !shape->bRecorded[0])
        return false;
    // The last hint changed only its pens' and its fill's pixels; inside the patch those go
    // back to the patch, outside it they stay as a partial paint leaves them.
    const std::size_t width = std::size_t(p.Width());
    auto restore = [&](const std::vector<Span>& runs) {
        for (const Span& r : runs) {
            if (r.y < p.top || r.y >= p.bottom)
                continue;
            const int from = std::max<int>(r.left, int(p.left));
            const int to = std::min<int>(r.right, int(p.right) - 1);
            if (from > to)
                continue;
            std::memcpy(
                target.Row(r.y) + from,
                &patch.pixels[std::size_t(r.y - p.top) * width + std::size_t(from - p.left)],
                std::size_t(to - from + 1) * sizeof(std::uint32_t));
        }
    };
    restore(shape->pens[0].runs);
    if (shape->bRecorded[1])
        restore(shape->pens[1].runs);
    restore(left.fill->region);
    return true;
}
