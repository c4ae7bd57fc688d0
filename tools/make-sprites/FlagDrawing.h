#pragma once
// The hand-held flag, the one drawing behind both the holder's flags on the sprite sheet and the
// program's frame icon at every size: a stick with a knob at its top, the cloth along the stick
// near the knob with a little wave, and a soft fold where it curls. Shapes are described in the
// sheet's units and placed on the canvas by a FlagPlacement.

#include "tools/make-sprites/SpriteCanvas.h"

// The darkest colour of every picture drawn: outlines are this, never pure black (the arrow
// hint's fill stops only at pure black, so the sheet must not have any).
inline constexpr Rgb kOutline{38, 28, 48};
inline constexpr double kLine = 2.4; // outline width in sheet units

inline constexpr Rgb kStick{200, 144, 84};
inline constexpr Rgb kKnob{244, 204, 84};
inline constexpr Rgb kRedCloth{222, 34, 46};
inline constexpr Rgb kRedClothFold{182, 24, 38};
inline constexpr Rgb kWhiteCloth{252, 252, 250};
inline constexpr Rgb kWhiteClothFold{220, 222, 232};

// Where sheet units land on the canvas: x' = origin.x + scaleX * x, y' = origin.y + scale * y,
// with scaleX = -scale for a mirror image; lengths (radii, widths) are multiplied by scale.
struct FlagPlacement {
    Point origin{0, 0};
    double scale = 1;
    bool mirrored = false;

    Point At(Point p) const {
        return {origin.x + (mirrored ? -scale : scale) * p.x, origin.y + scale * p.y};
    }
    double Length(double units) const { return units * scale; }
};

// One flag, in sheet units.
struct FlagShape {
    Point hand;            // where the stick is held
    Point direction;       // unit vector along the stick, from the hand towards the cloth
    double reach = 0;      // hand to the knob end of the stick
    double butt = 0;       // hand to the other end
    double clothWidth = 0; // across the stick, away from the body (towards -x before mirroring)
    double clothLength = 0;
    Rgb cloth = kRedCloth;
    Rgb fold = kRedClothFold;
    double wave = 3; // how far the cloth's free edge swings to and fro along the stick
    // How far the cloth's top and bottom edges billow along the stick (an S from the stick to the
    // free edge); 0 keeps them straight.
    double billow = 0;
};

// Draws the stick, the cloth, its fold and the knob (in that order).
void DrawFlag(SpriteCanvas& canvas, const FlagShape& flag, const FlagPlacement& placement);

// Circles and polygons with an outline of kLine units around them, placed by a FlagPlacement.
void DrawOutlinedCircle(SpriteCanvas& canvas, const FlagPlacement& placement, Point centre,
                        double radius, Rgb fill);
