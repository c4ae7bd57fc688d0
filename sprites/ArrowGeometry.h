#pragma once
// The arrow hint's shape, laid out in fractions of the client area so that it grows with the
// window, and the piece of a frame that a partial paint puts back behind it. Pure data: the
// drawing is the play view's (game/ArrowOverlay.cpp).

struct ArrowFraction {
    double fx;
    double fy;
};

// The outline, start point first and back to it at the end; a red arrow as given, a white one
// 0.4 of the width further right.
inline constexpr ArrowFraction kUpArrow[8] = {{0.25, 0.6}, {0.25, 0.4}, {0.15, 0.4}, {0.3, 0.3},
                                              {0.45, 0.4}, {0.35, 0.4}, {0.35, 0.6}, {0.25, 0.6}};
inline constexpr ArrowFraction kDownArrow[8] = {{0.25, 0.4}, {0.25, 0.6}, {0.15, 0.6}, {0.3, 0.7},
                                                {0.45, 0.6}, {0.35, 0.6}, {0.35, 0.4}, {0.25, 0.4}};
// The middle of the shaft of either arrow: where the fill starts.
inline constexpr ArrowFraction kArrowSeed = {0.3, 0.5};
// The horizontal offset of a white command's arrow.
inline constexpr double kWhiteArrowOffset = 0.4;

// The cross over a negated command's arrow: two straight lines, each from its first point to
// its second. Over an up arrow it sits 0.1 higher, so that it covers the arrow's height
// exactly; the fractions are those differences, as the double subtraction gives them.
struct ArrowLine {
    ArrowFraction from;
    ArrowFraction to;
};
inline constexpr double kUpCrossRise = 0.1;
inline constexpr ArrowLine kDownCross[2] = {{{0.1, 0.7}, {0.5, 0.4}}, {{0.1, 0.4}, {0.5, 0.7}}};
inline constexpr ArrowLine kUpCross[2] = {{{0.1, 0.7 - kUpCrossRise}, {0.5, 0.4 - kUpCrossRise}},
                                          {{0.1, 0.4 - kUpCrossRise}, {0.5, 0.7 - kUpCrossRise}}};

// The pens, solid black: the outline's and the cross's width in pixels.
inline constexpr int kOutlinePenWidth = 3;
inline constexpr int kCrossPenWidth = 6;

// The patch of a partial paint is measured with single-precision factors, 0.004 and 1/333 as
// floats (bit patterns 0x3B83126F and 0x3B44CE08). Both lie slightly above their exact values,
// which makes the patch one pixel narrower and lower than the frame's matching piece whenever
// that piece comes out in whole pixels.
inline constexpr float kPatchXFactor = 0x1.0624dep-8f;
inline constexpr float kPatchYFactor = 0x1.899c1p-9f;

// The piece of the frame behind the arrow, in sheet pixels from the frame's left edge and
// from the bottom row.
inline constexpr int kPatchSourceLeft = 20;
inline constexpr int kPatchSourceBottom = 90;
inline constexpr int kPatchSourceWidth = 210;
inline constexpr int kPatchSourceHeight = 152;
