#pragma once
// CDC: a device context that paints into a Surface. (Placeholder made by the framework core so
// that CPaintDC compiles; the software GDI replaces this file with the full class and keeps the
// constructor below.)

#include "framework/gdi/Surface.h"

class CDC {
public:
    explicit CDC(Surface& target) : m_surface(&target) {}
    virtual ~CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    Surface& GetSurface() const { return *m_surface; }

private:
    Surface* m_surface;
};
