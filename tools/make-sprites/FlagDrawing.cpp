#include "tools/make-sprites/FlagDrawing.h"

#include <array>
#include <vector>

namespace {

Point Add(Point a, Point b) {
    return {a.x + b.x, a.y + b.y};
}
Point Scaled(Point a, double k) {
    return {a.x * k, a.y * k};
}

void DrawOutlinedPolygon(SpriteCanvas& canvas, const FlagPlacement& placement,
                         const std::vector<Point>& points, Rgb fill) {
    std::vector<Point> closed = points;
    closed.push_back(points.front());
    canvas.FillPolygon(points, kOutline);
    canvas.FillPolyline(closed, placement.Length(kLine), kOutline);
    canvas.FillPolygon(points, fill);
}

} // namespace

void DrawOutlinedCircle(SpriteCanvas& canvas, const FlagPlacement& placement, Point centre,
                        double radius, Rgb fill) {
    const Point c = placement.At(centre);
    canvas.FillCircle(c, placement.Length(radius + kLine), kOutline);
    canvas.FillCircle(c, placement.Length(radius), fill);
}

void DrawFlag(SpriteCanvas& canvas, const FlagShape& flag, const FlagPlacement& placement) {
    const Point hand = flag.hand;
    const Point direction = flag.direction;
    const double reach = flag.reach;
    auto at = [&placement](Point p) { return placement.At(p); };

    // Stick with a knob at the cloth end.
    const Point tip = Add(hand, Scaled(direction, reach));
    const Point end = Add(hand, Scaled(direction, -flag.butt));
    canvas.FillCapsule(at(end), at(tip), placement.Length(2.6 + 2.0), kOutline);
    canvas.FillCapsule(at(end), at(tip), placement.Length(2.6), kStick);

    // Cloth along the stick near its tip, on the outer side, with a little wave. 'outward'
    // points away from the body (to -x before mirroring) whichever way the stick points.
    const Point across{direction.y, -direction.x};
    const Point outward = across.x < 0 ? across : Scaled(across, -1);
    const double width = flag.clothWidth;
    const double length = flag.clothLength;
    const std::array<double, 5> kWave{0, flag.wave, 0, -flag.wave, 0};
    // The cloth at a point 'along' the stick and 'out' across it, the billow bending its top
    // and bottom edges: an S-shaped cubic, zero at the stick, half-way out and at the free edge.
    auto clothPoint = [&](double along, double out) {
        const double u = out / width;
        const double billow = flag.billow * 2.6 * 4 * u * (1 - u) * (1 - 2 * u);
        return Add(Add(hand, Scaled(direction, along + billow)), Scaled(outward, out));
    };
    constexpr int kEdgeSteps = 8;
    std::vector<Point> cloth;
    const int steps = int(kWave.size()) - 1;
    for (int k = 0; k <= steps; ++k) {
        const double along = reach - 3 - length * k / steps;
        cloth.push_back(Add(hand, Scaled(direction, along)));
    }
    if (flag.billow != 0) {
        for (int j = 1; j < kEdgeSteps; ++j)
            cloth.push_back(clothPoint(reach - 3 - length, width * j / kEdgeSteps));
    }
    for (int k = steps; k >= 0; --k) {
        const double along = reach - 3 - length * k / steps + kWave[std::size_t(k)];
        cloth.push_back(Add(Add(hand, Scaled(direction, along)), Scaled(outward, width)));
    }
    if (flag.billow != 0) {
        for (int j = kEdgeSteps - 1; j >= 1; --j)
            cloth.push_back(clothPoint(reach - 3, width * j / kEdgeSteps));
    }
    std::vector<Point> placed;
    for (const Point& p : cloth) {
        placed.push_back(at(p));
    }
    DrawOutlinedPolygon(canvas, placement, placed, flag.cloth);
    // A soft shadow where the cloth curls back, between the crest and trough of its wave.
    std::vector<Point> fold;
    if (flag.billow != 0) {
        for (int j = 0; j <= kEdgeSteps; ++j)
            fold.push_back(clothPoint(reach - 3 - length * 0.5, width * j / kEdgeSteps));
        for (int j = kEdgeSteps; j >= 0; --j)
            fold.push_back(clothPoint(reach - 3 - length * 0.75, width * j / kEdgeSteps));
    } else {
        for (double t : {0.5, 0.75}) {
            fold.push_back(Add(hand, Scaled(direction, reach - 3 - length * t)));
        }
        for (double t : {0.75, 0.5}) {
            const double wave = t == 0.75 ? kWave[3] : kWave[2];
            fold.push_back(Add(Add(hand, Scaled(direction, reach - 3 - length * t + wave)),
                               Scaled(outward, width)));
        }
    }
    for (Point& p : fold) {
        p = at(p);
    }
    canvas.FillPolygon(fold, flag.fold, 120);
    DrawOutlinedCircle(canvas, placement, tip, 3.6, kKnob);
}
