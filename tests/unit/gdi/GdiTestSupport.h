#pragma once
// Small fixtures for the software GDI's tests: 8-bit bottom-up bitmaps built in memory exactly
// as a bitmap file stores them (the buffer holds exactly the bytes a drawer may read, so a read
// past them shows under AddressSanitizer), and surface helpers.

#include "framework/gdi/Dib.h"
#include "framework/gdi/Surface.h"

#include <cstdint>
#include <vector>

class TestDib {
public:
    // rowsTopDown[y][x] are colour indices, the top row first; colour i of the table is
    // grey i unless set with SetColor. Like the sprite sheet, it names its content and takes a
    // new name with every change.
    explicit TestDib(const std::vector<std::vector<int>>& rowsTopDown, int colorsUsed = 0)
        : m_width(int(rowsTopDown.front().size())), m_height(int(rowsTopDown.size())) {
        const std::size_t stride = (std::size_t(m_width) + 3) & ~std::size_t(3);
        m_info.assign(40 + 256 * 4, 0);
        PutUInt32(0, 40);
        PutUInt32(4, std::uint32_t(m_width));
        PutUInt32(8, std::uint32_t(m_height));
        m_info[12] = 1;
        m_info[14] = 8;
        PutUInt32(20, std::uint32_t(stride * std::size_t(m_height)));
        PutUInt32(32, std::uint32_t(colorsUsed));
        for (int i = 0; i < 256; ++i)
            SetColor(i, i, i, i);
        m_bits.assign(stride * std::size_t(m_height), 0);
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                m_bits[std::size_t(m_height - 1 - y) * stride + std::size_t(x)] =
                    BYTE(rowsTopDown[std::size_t(y)][std::size_t(x)]);
    }

    void SetColor(int index, int r, int g, int b) {
        m_content = NewDibContent();
        m_info[40 + 4 * index] = BYTE(b);
        m_info[40 + 4 * index + 1] = BYTE(g);
        m_info[40 + 4 * index + 2] = BYTE(r);
    }
    // Changes the colour index of one pixel, (0, 0) being the top-left one.
    void SetIndex(int x, int y, int index) {
        const std::size_t stride = (std::size_t(m_width) + 3) & ~std::size_t(3);
        m_content = NewDibContent();
        m_bits[std::size_t(m_height - 1 - y) * stride + std::size_t(x)] = BYTE(index);
    }
    void PutUInt32(std::size_t offset, std::uint32_t v) {
        m_content = NewDibContent();
        for (int i = 0; i < 4; ++i)
            m_info[offset + std::size_t(i)] = BYTE(v >> (8 * i));
    }
    void PutUInt16(std::size_t offset, std::uint16_t v) {
        m_content = NewDibContent();
        m_info[offset] = BYTE(v);
        m_info[offset + 1] = BYTE(v >> 8);
    }

    const BITMAPINFO* Info() const { return GetDibInfo(m_info.data()); }
    const BYTE* Bits() const { return m_bits.data(); }
    DibContent Content() const { return m_content; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    int m_width;
    int m_height;
    std::vector<BYTE> m_info;
    std::vector<BYTE> m_bits;
    DibContent m_content = NewDibContent();
};

// The grey level of a pixel drawn from a grey table (its blue channel).
inline int GreyAt(const Surface& s, int x, int y) {
    return int(s.At(x, y) & 0xFF);
}

inline bool SameSurface(const Surface& a, const Surface& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.At(x, y) != b.At(x, y))
                return false;
    return true;
}
