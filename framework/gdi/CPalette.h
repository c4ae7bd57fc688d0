#pragma once
#include "framework/Win32MacroGuard.h"
// CPalette: an owned logical palette handle. CreatePalette fills it from a LOGPALETTE;
// DeleteObject, or destruction, releases it.

#include "framework/gdi/CGdiObject.h"
#include "framework/gdi/CPaletteObject.h"

class CPalette : public CGdiObject {
public:
    CPalette() = default;
    ~CPalette() override;

    // FALSE when the record is refused (see ::CreatePalette) or the palette already exists.
    BOOL CreatePalette(const LOGPALETTE* lpLogPalette);

    operator HPALETTE() const { return m_hPalette; }
    HPALETTE GetSafeHandle() const { return m_hPalette; }
    int GetEntryCount() const;
    // Copies up to nEntries entries from nStartIndex; returns how many were copied.
    UINT GetPaletteEntries(UINT nStartIndex, UINT nEntries, PALETTEENTRY* lpPaletteColors) const;

    // The CPalette that owns a handle; null when the handle has no CPalette owner.
    static CPalette* FromHandle(HPALETTE hPalette);

private:
    void ReleaseObject() override;
    HPALETTE m_hPalette = nullptr;
};
