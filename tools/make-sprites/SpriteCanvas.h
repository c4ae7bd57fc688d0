#pragma once
// A small anti-aliasing painter: shapes are given in picture units (doubles), sampled at the
// centres of a grid Scale() times finer, and Reduce() averages each Scale x Scale block into one
// picture pixel. Only correctly rounded operations (+ - * / sqrt, floor, ceil) touch coordinates,
// so a given drawing gives the same pixels on every IEEE host.

#include "tools/dib/DibFile.h"

#include <cstdint>
#include <span>
#include <vector>

struct Point {
    double x = 0;
    double y = 0;
};

class SpriteCanvas {
public:
    // A canvas of width x height picture pixels, sampled scale x scale times per pixel.
    SpriteCanvas(int width, int height, int scale, Rgb background);
    // A canvas that starts transparent and keeps each sample's opacity (for icons).
    SpriteCanvas(int width, int height, int scale);

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    int Scale() const { return m_nScale; }

    // Every shape can be laid over what is there with an opacity of 0 to 255 (255 = opaque).
    void FillCircle(Point centre, double radius, Rgb colour, int alpha = 255);
    void FillEllipse(Point centre, double radiusX, double radiusY, Rgb colour, int alpha = 255);
    // Even-odd fill of the closed polygon through the points.
    void FillPolygon(std::span<const Point> points, Rgb colour, int alpha = 255);
    // A line of the given half-width with round ends.
    void FillCapsule(Point from, Point to, double radius, Rgb colour, int alpha = 255);
    // Capsules along consecutive points (open line, round joints).
    void FillPolyline(std::span<const Point> points, double radius, Rgb colour, int alpha = 255);
    // Vertical blend from top colour at y0 to bottom colour at y1 over the rows y0 to y1.
    void FillVerticalGradient(double y0, double y1, Rgb top, Rgb bottom);

    // The picture at its own size, each pixel the rounded mean of its samples; top row first.
    std::vector<Rgb> Reduce() const;
    // The same for a transparent canvas, as straight (not premultiplied) 0xAARRGGBB: a pixel's
    // opacity is the mean of its samples', its colour the opacity-weighted mean of theirs.
    std::vector<std::uint32_t> ReduceArgb() const;

private:
    template <typename Inside>
    void FillSamples(double left, double top, double right, double bottom, Rgb colour, int alpha,
                     Inside inside);
    void Blend(std::size_t sample, Rgb colour, int alpha);

    int m_nWidth;
    int m_nHeight;
    int m_nScale;
    int m_nSampleWidth;
    int m_nSampleHeight;
    std::vector<Rgb> m_aSamples;
    std::vector<BYTE> m_aOpacity; // empty on an opaque canvas
};
