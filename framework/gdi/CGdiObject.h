#pragma once
#include "framework/Win32MacroGuard.h"
// CGdiObject: the base of the drawing objects (pens, brushes, palettes). An object is empty until
// one of its Create functions succeeds and empty again after DeleteObject; only a created object
// can be selected into a device context. A device context copies what it needs when an object
// is selected, so deleting a selected object never leaves the context drawing with freed state.

#include "framework/Types.h"

class CGdiObject {
public:
    CGdiObject() = default;
    virtual ~CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    // Releases the object; TRUE if there was one to release.
    BOOL DeleteObject();
    bool IsCreated() const { return m_bCreated; }

protected:
    // Called by a Create function before it creates anything: false when creation must fail
    // (the thread's GdiObjectQuota has no room left).
    static bool ReserveCreation();
    // Called by a subclass once its state is set.
    void MarkCreated() { m_bCreated = true; }
    virtual void ReleaseObject() {}

private:
    bool m_bCreated = false;
};
