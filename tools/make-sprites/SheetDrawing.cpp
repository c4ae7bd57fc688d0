/*
 * Paints the flag holder before a festival scene, one frame per pose, and joins the frames side by
 * side into a picture with a palette, which BuildSpriteSheet turns into an 8-bit DIB. FrameDrawing
 * works from back to front on one supersampled canvas, so the order of its calls decides what
 * covers what: scenery first, then legs, coat and head, and the flags with their arms last. Shapes
 * that come in pairs are given in the red side's coordinates and reflected for the white side.
 * Coordinates are frame pixels with y growing downwards.
 */
#include "tools/make-sprites/SheetDrawing.h"

#include "tools/make-sprites/ColourQuantizer.h"
#include "tools/make-sprites/FlagDrawing.h"
#include "tools/make-sprites/SpriteCanvas.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace {

// Samples per picture pixel along each axis.
constexpr int kSupersample = 4;


constexpr Rgb kSkyTop{104, 176, 236};
constexpr Rgb kSkyHorizon{255, 222, 186};
constexpr Rgb kHillFar{150, 206, 140};
constexpr Rgb kHillNear{118, 186, 112};
constexpr Rgb kGround{226, 194, 146};
constexpr Rgb kGroundLine{204, 168, 120};
constexpr Rgb kCloud{250, 238, 226};
constexpr Rgb kCord{92, 70, 72};
// Shared by the pennants, which take the colours in turn, and the confetti, which picks them with
// its generator.
constexpr std::array<Rgb, 5> kBunting{Rgb{252, 206, 64}, Rgb{96, 192, 120}, Rgb{84, 150, 232},
                                      Rgb{248, 148, 192}, Rgb{250, 152, 60}};
constexpr Rgb kLantern{252, 190, 84};
constexpr Rgb kLanternGlow{255, 214, 120};
constexpr Rgb kLanternCap{84, 50, 48};
constexpr Rgb kLanternRib{206, 128, 60};

constexpr Rgb kSkin{255, 216, 178};
constexpr Rgb kSkinShade{240, 188, 150};
constexpr Rgb kBlush{250, 136, 150};
constexpr Rgb kHair{74, 46, 42};
constexpr Rgb kHairShine{112, 74, 66};
constexpr Rgb kHeadband{248, 248, 250};
constexpr Rgb kCoat{52, 86, 170};
constexpr Rgb kCoatShade{40, 68, 142};
constexpr Rgb kCoatHem{96, 136, 212};
constexpr Rgb kCollar{246, 234, 204};
constexpr Rgb kBelt{242, 182, 52};
constexpr Rgb kTrousers{64, 76, 124};
constexpr Rgb kSandal{160, 102, 60};
constexpr Rgb kMouth{150, 40, 56};
constexpr Rgb kTongue{240, 122, 132};
constexpr Rgb kEyeShine{255, 255, 255};

Point Add(Point a, Point b) {
    return {a.x + b.x, a.y + b.y};
}
Point Scaled(Point a, double k) {
    return {a.x * k, a.y * k};
}
Point Lerp(Point a, Point b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}
// The point must not be the origin, as its length is the divisor. For example (-0.5, 1) has length
// 1.118 and becomes about (-0.447, 0.894).
Point Normalised(Point a) {
    const double length = std::sqrt(a.x * a.x + a.y * a.y);
    return {a.x / length, a.y / length};
}

// Points along the lower (sign +1) or upper (sign -1) half of an ellipse, left to right, spaced
// evenly in x; sqrt is the only function used, so the points are the same everywhere.
std::vector<Point> HalfEllipse(Point c, double rx, double ry, double sign, int steps) {
    std::vector<Point> points;
    for (int k = 0; k <= steps; ++k) {
        // u runs from -1 to 1, so steps must be at least 1 and both end points lie at the centre's
        // height. With 8 steps, k = 2 gives u = -0.5 and a point 0.866 * ry away from that height.
        // The max keeps rounding from handing sqrt a negative number.
        const double u = -1.0 + 2.0 * k / steps;
        points.push_back({c.x + u * rx, c.y + sign * ry * std::sqrt(std::max(0.0, 1.0 - u * u))});
    }
    return points;
}

// The drawing of one frame. Everything of the holder is described for the red (left) side and
// mirrored for the white side.
class FrameDrawing {
public:
    explicit FrameDrawing(FlagPose pose)
        : m_pose(pose), m_canvas(kFrameWidth, kFrameHeight, kSupersample, kSkyTop) {}

    std::vector<Rgb> Draw() {
        DrawBackground();
        DrawHolder();
        return m_canvas.Reduce();
    }

private:
    enum class Side { Red, White };
    // What a single arm does; ArmOf derives it from the pose, which describes both arms at once.
    enum class Arm { Resting, Up, Down };

    // Reflects x about the middle of the frame and leaves the red side as it is. Centred shapes
    // are placed about x = 125 by plain numbers, so they would not follow a change of kFrameWidth.
    static Point Mirror(Point p, Side side) {
        return side == Side::Red ? p : Point{kFrameWidth - p.x, p.y};
    }
    // The same reflection as Mirror, in the form DrawFlag takes. The two must agree, or the white
    // flag would part from the hand that holds it.
    static FlagPlacement Placement(Side side) {
        return side == Side::Red ? FlagPlacement{} : FlagPlacement{{kFrameWidth, 0}, 1, true};
    }

    // The outline is a larger disc behind the fill, so it lies outside the radius given.
    void OutlinedCircle(Point c, double r, Rgb fill) {
        m_canvas.FillCircle(c, r + kLine, kOutline);
        m_canvas.FillCircle(c, r, fill);
    }
    void OutlinedEllipse(Point c, double rx, double ry, Rgb fill) {
        m_canvas.FillEllipse(c, rx + kLine, ry + kLine, kOutline);
        m_canvas.FillEllipse(c, rx, ry, fill);
    }
    // The first point is repeated so that the closing edge gets its line too; points must
    // therefore not be empty. The fill comes last and hides the part of the line that falls inside
    // the shape.
    void OutlinedPolygon(const std::vector<Point>& points, Rgb fill, double line = kLine) {
        std::vector<Point> closed = points;
        closed.push_back(points.front());
        m_canvas.FillPolygon(points, kOutline);
        m_canvas.FillPolyline(closed, line, kOutline);
        m_canvas.FillPolygon(points, fill);
    }

    void DrawBackground() {
        m_canvas.FillVerticalGradient(0, 250, kSkyTop, kSkyHorizon);
        // With equal end colours this is a plain fill, carrying the horizon colour down from where
        // the gradient stops.
        m_canvas.FillVerticalGradient(250, kFrameHeight, kSkyHorizon, kSkyHorizon);

        // Soft clouds.
        for (const auto& [c, rx, ry] :
             {std::tuple{Point{214, 134}, 20.0, 7.5}, std::tuple{Point{228, 129}, 12.0, 8.0},
              std::tuple{Point{58, 206}, 20.0, 7.0}, std::tuple{Point{44, 202}, 13.0, 8.0},
              std::tuple{Point{206, 214}, 18.0, 6.5}}) {
            m_canvas.FillEllipse(c, rx, ry, kCloud, 200);
        }

        // Hills and the festival ground.
        m_canvas.FillEllipse({30, 300}, 120, 58, kHillFar);
        m_canvas.FillEllipse({236, 306}, 130, 62, kHillFar);
        m_canvas.FillEllipse({140, 318}, 150, 48, kHillNear);
        const std::vector<Point> ground{{-2, 286}, {252, 286}, {252, 335}, {-2, 335}};
        m_canvas.FillPolygon(ground, kGround);
        // Runs past both sides of the picture so that the rounded ends stay out of sight.
        m_canvas.FillCapsule({-2, 286}, {252, 286}, 1.2, kGroundLine);
        for (double y : {300.0, 318.0}) {
            m_canvas.FillCapsule({-2, y}, {252, y}, 0.8, kGroundLine, 150);
        }

        // Confetti from a fixed little generator, the same in every frame.
        std::uint32_t state = 20240607;
        auto next = [&state](int range) {
            // The unsigned wrap-around is part of the generator. The result comes from the upper
            // half of the state because the low bits of such a generator repeat after very few
            // steps.
            state = state * 1103515245u + 12345u;
            return int((state >> 16) % std::uint32_t(range));
        };
        for (int k = 0; k < 26; ++k) {
            // Values in braces are evaluated left to right, so x is always drawn before y. As
            // arguments of an ordinary function call their order would be left to the compiler,
            // and the confetti could differ between builds.
            const Point at{double(next(250)), 56.0 + next(190)};
            // Each part is -3 to 3; when both are 0 the fleck is a round dot.
            const Point tilt{double(next(7) - 3), double(next(7) - 3)};
            const Rgb colour = kBunting[std::size_t(next(int(kBunting.size())))];
            m_canvas.FillCapsule(at, Add(at, tilt), 1.3, colour, 190);
        }

        // Bunting on a sagging cord.
        auto cordY = [](double x) {
            // A parabola: the cord hangs at y = 18 for x = 0 and x = 250 and sags to 34 at x =
            // 125. The pennants and the lantern strings use it too, so they follow any change of
            // the sag.
            const double u = (x - 125.0) / 125.0;
            return 18.0 + 16.0 * (1.0 - u * u);
        };
        std::vector<Point> cord;
        for (int x = -5; x <= 255; x += 5) {
            cord.push_back({double(x), cordY(x)});
        }
        // Pennants 18 wide start every 24 units, leaving gaps of 6. The first starts at -6 and the
        // last ends at 252, so the row is cut off by the picture's sides instead of stopping
        // short.
        for (int k = 0; k < 11; ++k) {
            const double x0 = -6.0 + k * 24.0;
            const double x1 = x0 + 18.0;
            const double xm = (x0 + x1) / 2;
            const std::vector<Point> pennant{
                {x0, cordY(x0)}, {x1, cordY(x1)}, {xm, cordY(xm) + 21.0}};
            OutlinedPolygon(pennant, kBunting[std::size_t(k) % kBunting.size()], 1.1);
        }
        // Drawn after the pennants so that the cord covers their outlined top edges.
        m_canvas.FillPolyline(cord, 1.1, kCord);

        // Two paper lanterns hanging from the cord.
        for (Side side : {Side::Red, Side::White}) {
            const Point top = Mirror({22, cordY(22)}, side);
            const Point centre = Mirror({22, 74}, side);
            m_canvas.FillCircle(centre, 27, kLanternGlow, 60);
            // The string ends at the top of the paper body, whose outline is painted over its end
            // next.
            m_canvas.FillCapsule(top, {top.x, centre.y - 16}, 0.9, kCord);
            OutlinedEllipse(centre, 13, 16, kLantern);
            for (double dy : {-9.0, -3.0, 3.0, 9.0}) {
                // Half the width of the lantern's ellipse at the height dy, so that each rib fits
                // the curve: at dy = 9 it is about 10.7. The ribs stop 1 unit inside it and dip by
                // 1.2 in the middle to look round.
                const double half = 13.0 * std::sqrt(1.0 - (dy / 16.0) * (dy / 16.0));
                const std::vector<Point> rib{{centre.x - half + 1, centre.y + dy},
                                             {centre.x, centre.y + dy + 1.2},
                                             {centre.x + half - 1, centre.y + dy}};
                m_canvas.FillPolyline(rib, 0.8, kLanternRib);
            }
            // The caps are 5 units high and centred 17 from the middle, so they cover the body's
            // ends at 16.
            for (double dy : {-17.0, 17.0}) {
                const double y0 = centre.y + dy - 2.5;
                OutlinedPolygon({{centre.x - 7, y0},
                                 {centre.x + 7, y0},
                                 {centre.x + 7, y0 + 5},
                                 {centre.x - 7, y0 + 5}},
                                kLanternCap, 1.0);
            }
            m_canvas.FillCapsule({centre.x, centre.y + 20}, {centre.x, centre.y + 27}, 1.0,
                                 kLanternCap);
        }
    }

    // When one flag is up the other arm is down, not resting; the resting arm belongs to the
    // resting pose alone.
    Arm ArmOf(Side side) const {
        switch (m_pose) {
        case FlagPose::Resting:
            return Arm::Resting;
        case FlagPose::RedUp:
            return side == Side::Red ? Arm::Up : Arm::Down;
        case FlagPose::BothUp:
            return Arm::Up;
        case FlagPose::BothDown:
            return Arm::Down;
        case FlagPose::WhiteUp:
            return side == Side::White ? Arm::Up : Arm::Down;
        }
        // Reached only by a value that names none of the poses, which is possible because
        // DrawSpriteSheet casts plain numbers to FlagPose.
        return Arm::Resting;
    }

    void DrawHolder() {
        // Shadow on the ground.
        m_canvas.FillEllipse({125, 312}, 58, 8, kOutline, 50);

        // Legs and sandals.
        for (Side side : {Side::Red, Side::White}) {
            // The legs start at y = 262, above the hem at 272, so the coat painted later hides
            // their tops.
            const Point hip = Mirror({111, 262}, side);
            const Point ankle = Mirror({108, 302}, side);
            m_canvas.FillCapsule(hip, ankle, 10 + kLine, kOutline);
            m_canvas.FillCapsule(hip, ankle, 10, kTrousers);
            OutlinedEllipse(Mirror({104, 309}, side), 14, 5.5, kSandal);
            OutlinedEllipse(Mirror({107, 304}, side), 7.5, 4.5, kSkin);
        }

        DrawCoat();
        DrawHead();
        // The arms come after the coat and head so that sleeves, hands and sticks lie in front of
        // them.
        for (Side side : {Side::Red, Side::White}) {
            DrawFlagAndArm(side, ArmOf(side));
        }
    }

    void DrawCoat() {
        const std::vector<Point> coat{{93, 180}, {157, 180}, {174, 272}, {76, 272}};
        OutlinedPolygon(coat, kCoat);
        // Shade down the sides and a light hem band.
        for (Side side : {Side::Red, Side::White}) {
            m_canvas.FillPolygon(
                std::vector<Point>{Mirror({94, 184}, side), Mirror({102, 184}, side),
                                   Mirror({92, 268}, side), Mirror({79, 268}, side)},
                kCoatShade);
        }
        m_canvas.FillPolygon(std::vector<Point>{{79, 258}, {171, 258}, {173, 269}, {77, 269}},
                             kCoatHem);
        // Seven diamonds from x = 86 to 164, evenly placed about the middle. Painted in the coat's
        // colour, they look like holes in the hem band.
        for (int k = 0; k < 7; ++k) {
            const double x = 86.0 + k * 13.0;
            const std::vector<Point> diamond{
                {x, 259.5}, {x + 4.5, 263.5}, {x, 267.5}, {x - 4.5, 263.5}};
            m_canvas.FillPolygon(diamond, kCoat);
        }
        // Open neck and the collar bands down the front.
        m_canvas.FillPolygon(std::vector<Point>{{108, 180}, {142, 180}, {125, 214}}, kSkin);
        // Both outlines are painted before either fill. The bands run only 8 units apart below the
        // neck, so outlining the second after filling the first would put a dark edge over the
        // first.
        for (Side side : {Side::Red, Side::White}) {
            const std::vector<Point> band{Mirror({106, 181}, side), Mirror({121, 216}, side),
                                          Mirror({121, 264}, side)};
            m_canvas.FillPolyline(band, 5.6 + 1.6, kOutline);
        }
        for (Side side : {Side::Red, Side::White}) {
            const std::vector<Point> band{Mirror({106, 181}, side), Mirror({121, 216}, side),
                                          Mirror({121, 265}, side)};
            m_canvas.FillPolyline(band, 5.6, kCollar);
        }
        // Sash.
        OutlinedPolygon({{78, 234}, {172, 234}, {173, 248}, {77, 248}}, kBelt, 1.8);
        // The hanging end of the sash, painted over it. It is meant for one side only and so is
        // not mirrored.
        OutlinedPolygon({{142, 236}, {154, 236}, {158, 258}, {146, 257}}, kBelt, 1.6);
    }

    void DrawHead() {
        const Point centre{125, 136};
        const double r = 45;
        for (Side side : {Side::Red, Side::White}) {
            // The ears sit on the rim of the hair disc painted next, which covers their inner
            // parts.
            OutlinedCircle(Mirror({82, 144}, side), 8.5, kSkin);
            m_canvas.FillCircle(Mirror({83, 144}, side), 4, kSkinShade);
        }
        OutlinedCircle(centre, r, kHair);
        m_canvas.FillEllipse({112, 104}, 18, 7, kHairShine, 140);
        // The face, with a fringe cut into its top.
        m_canvas.FillEllipse({125, 150}, 40, 31.5, kSkin);
        std::vector<Point> fringe{{84, 120}};
        // The lower edge zigzags between y = 126 for even k and 118 for odd k, from x = 88 to 162.
        // The points after the loop close the shape above the face, whose top at 118.5 it covers
        // with hair.
        for (int k = 0; k <= 8; ++k) {
            const double x = 88.0 + k * 9.25;
            fringe.push_back({x, 126.0 - (k % 2 == 0 ? 0.0 : 8.0)});
        }
        fringe.push_back({166, 120});
        fringe.push_back({166, 110});
        fringe.push_back({84, 110});
        m_canvas.FillPolygon(fringe, kHair);

        // Headband with its knot and tails on the white side.
        const std::vector<Point> band = HalfEllipse({125, 104}, 43.5, 9, 1.0, 16);
        m_canvas.FillPolyline(band, 5.5 + kLine, kOutline);
        m_canvas.FillPolyline(band, 5.5, kHeadband);
        // The tails come before the knot, which hides the place where they join the band.
        OutlinedPolygon({{166, 104}, {184, 96}, {181, 104}, {186, 112}}, kHeadband, 1.6);
        OutlinedCircle({166, 106}, 5, kHeadband);

        // Cheeks.
        for (Side side : {Side::Red, Side::White}) {
            m_canvas.FillEllipse(Mirror({99, 160}, side), 8.5, 5, kBlush, 150);
        }

        // The resting face is complete at the return below; the other poses go on to the open eyes
        // and mouth.
        if (m_pose == FlagPose::Resting) {
            // Eyes closed in a smile, mouth a small curve.
            for (Side side : {Side::Red, Side::White}) {
                const std::vector<Point> eye =
                    HalfEllipse(Mirror({109, 147}, side), 6.5, 5.5, -1.0, 8);
                m_canvas.FillPolyline(eye, 1.7, kOutline);
            }
            const std::vector<Point> mouth = HalfEllipse({125, 159}, 8, 5, 1.0, 10);
            m_canvas.FillPolyline(mouth, 1.6, kOutline);
            return;
        }
        for (Side side : {Side::Red, Side::White}) {
            const Point eye = Mirror({109, 146}, side);
            m_canvas.FillEllipse(eye, 5, 7, kOutline);
            // The offset is added after mirroring, so the shine sits at the upper right of both
            // eyes, as from one light. Mirroring the shine itself would turn the two inwards or
            // outwards.
            m_canvas.FillCircle(Add(eye, {1.6, -2.6}), 2.0, kEyeShine);
            const std::vector<Point> brow = HalfEllipse(Mirror({108, 134}, side), 6, 2.5, -1.0, 6);
            m_canvas.FillPolyline(brow, 1.3, kHair);
        }
        // An open, laughing mouth; widest when both flags fly.
        const double height = m_pose == FlagPose::BothUp ? 13.0 : 10.0;
        // Both ends of the curve are at y = 158, so closing the polygon gives the mouth a straight
        // upper edge.
        std::vector<Point> mouth = HalfEllipse({125, 158}, 12, height, 1.0, 16);
        OutlinedPolygon(mouth, kMouth, 1.6);
        // Placed from the mouth's lower edge so that it follows the height: its centre is at y =
        // 167.8 in the wide mouth and 164.8 in the other.
        m_canvas.FillEllipse({125, 158 + height - 3.2}, 6.5, 3.4, kTongue);
    }

    // The flag is painted first, then the arm, and the hand last of all, so that the fingers
    // appear to close over the stick. The switch sets where the arm bends and how the stick lies;
    // the rest is common to the three cases.
    void DrawFlagAndArm(Side side, Arm arm) {
        // Shoulder, elbow and hand for the red side; the white side is the mirror image.
        Point shoulder{97, 190};
        Point elbow;
        Point hand;
        Point direction;  // along the stick, from the hand towards the cloth
        double reach = 0; // hand to the cloth end of the stick
        double butt = 0;  // hand to the other end
        switch (arm) {
        case Arm::Up:
            // Held up beside the head, with the knob below the picture's top-left 150 x 80,
            // where the game draws the command and the score: nothing of a flag may show
            // behind them (a red score on a red cloth cannot be read).
            elbow = {63, 188};
            hand = {54, 150};
            // With a reach of 60 the cloth end of the stick comes to about (49, 90), some 10 units
            // below the limit of 80. Raising the hand or lengthening the reach uses up that
            // margin.
            direction = Normalised({-0.08, -1});
            reach = 60;
            butt = 18;
            break;
        case Arm::Down:
            elbow = {77, 232};
            hand = {67, 266};
            direction = Normalised({-0.5, 1});
            reach = 60;
            butt = 16;
            break;
        case Arm::Resting:
            elbow = {80, 226};
            hand = {104, 240};
            // From the hand in front of the body, the stick leans outwards over a reach of 128 and
            // ends near (54, 122), beside the head.
            direction = Normalised({-0.42, -1});
            reach = 128;
            butt = 12;
            break;
        }
        const bool red = side == Side::Red;
        auto at = [side](Point p) { return Mirror(p, side); };
        // Stays in the red side's coordinates for both sides, because Placement does the
        // mirroring. Passing the hand through at here would reflect it twice.
        const FlagShape flag{hand,
                             direction,
                             reach,
                             butt,
                             arm == Arm::Down ? 36.0 : 40.0,
                             arm == Arm::Down ? 42.0 : 46.0,
                             red ? kRedCloth : kWhiteCloth,
                             red ? kRedClothFold : kWhiteClothFold};
        DrawFlag(m_canvas, flag, Placement(side));

        // Sleeve, forearm and the hand closed round the stick.
        m_canvas.FillCapsule(at(shoulder), at(elbow), 11 + kLine, kOutline);
        // Both outlines go down before both fills, so no dark line crosses the elbow. The sleeve
        // is filled after the forearm and overlaps it there.
        m_canvas.FillCapsule(at(elbow), at(hand), 6.5 + kLine, kOutline);
        m_canvas.FillCapsule(at(elbow), at(hand), 6.5, kSkin);
        m_canvas.FillCapsule(at(shoulder), at(elbow), 11, kCoat);
        // The cuff, 92 hundredths of the way from shoulder to elbow, so it moves with the arm: for
        // the raised arm it is centred at about (65.7, 188.2).
        m_canvas.FillCircle(at(Lerp(shoulder, elbow, 0.92)), 10.2, kCoatHem);
        OutlinedCircle(at(hand), 8.2, kSkin);
        // A short mark on the hand, 4 units long and laid along the stick, so it turns with the
        // stick's direction.
        m_canvas.FillCapsule(at(Add(hand, Scaled(direction, 2))),
                             at(Add(hand, Scaled(direction, -2))), 1.0, kSkinShade);
    }

    FlagPose m_pose;
    SpriteCanvas m_canvas;
};

} // namespace

// Each call paints on a new canvas, so frames depend on nothing but their pose and may be drawn in
// any order.
std::vector<Rgb> DrawPoseFrame(FlagPose pose) {
    return FrameDrawing(pose).Draw();
}

SpriteSheetPicture DrawSpriteSheet() {
    std::vector<Rgb> sheet(std::size_t(kSheetWidth) * kFrameHeight);
    for (int frame = 0; frame < kFrameCount; ++frame) {
        // Frame 0 shows the pose with value 1, so the enumeration's values must run from 1 in the
        // order the frames have on the sheet.
        const std::vector<Rgb> pixels = DrawPoseFrame(FlagPose(frame + 1));
        for (int y = 0; y < kFrameHeight; ++y) {
            for (int x = 0; x < kFrameWidth; ++x) {
                // Both pictures are stored row by row, but a sheet row spans all frames. The first
                // pixel of frame 1 thus lands at index kFrameWidth, right after the first row of
                // frame 0.
                sheet[std::size_t(y) * kSheetWidth +
                      std::size_t(frame * kFrameWidth + x)] =
                    pixels[std::size_t(y) * kFrameWidth + std::size_t(x)];
            }
        }
    }
    // The colours are reduced for the whole sheet at once, so that all frames share one palette.
    QuantizedPicture quantized = QuantizeColours(sheet);
    return SpriteSheetPicture{kSheetWidth, kFrameHeight, std::move(quantized.palette),
                              std::move(quantized.indices)};
}

std::vector<BYTE> BuildSpriteSheet() {
    const SpriteSheetPicture picture = DrawSpriteSheet();
    return BuildDib8(picture.width, picture.height, picture.palette, picture.indices);
}
