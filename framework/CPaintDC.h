#pragma once
#include "framework/Win32MacroGuard.h"
// CPaintDC: the device context of one paint of a window. Construction asks the backend for the
// window's surface and draws on it (a surface that has not followed the client's size yet is
// resized first, and erased); destruction hands the finished surface back to be shown.
// When the invalidation asked for erasing, the surface is erased with the window colour before
// the first drawing that does not cover all of it; a picture stretched over the whole surface
// first hides the erase completely, and then it is skipped.

#include "framework/gdi/CDC.h"
#include "framework/gdi/Surface.h"

class CWnd;
struct PaintTarget;

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;

    // The colour the background is erased with (the system window colour).
    static constexpr COLORREF WindowColor = RGB(255, 255, 255);

    // TRUE when this paint began by erasing the surface: whatever the window showed is gone,
    // so the paint must draw all of it.
    BOOL IsBackgroundErased() const { return m_bErased ? TRUE : FALSE; }

private:
    CPaintDC(CWnd* pWnd, const PaintTarget& target);
    static Surface& Prepare(const PaintTarget& target);
    CWnd* m_pWnd;
    bool m_bErased = false;
};
