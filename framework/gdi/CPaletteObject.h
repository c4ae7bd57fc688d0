#pragma once
// CPaletteObject: the logical palette an HPALETTE points to, with the plain records it is built
// from. On the true-colour surfaces of this program a palette changes no pixel; the object keeps
// its colours so that selection, realisation and queries behave as the program expects.
// CreatePalette and DeleteObject below are the handle-level calls; CPalette wraps them.

#include "framework/Types.h"

#include <utility>
#include <vector>

struct PALETTEENTRY {
    BYTE peRed = 0;
    BYTE peGreen = 0;
    BYTE peBlue = 0;
    BYTE peFlags = 0;
};

// A LOGPALETTE of at most 256 entries: room for every entry an 8-bit bitmap can use, so a
// program fills it in place without writing past the end.
struct LOGPALETTE {
    WORD palVersion = 0;
    WORD palNumEntries = 0;
    PALETTEENTRY palPalEntry[256] = {};
};

class CPalette;

class CPaletteObject {
public:
    explicit CPaletteObject(std::vector<PALETTEENTRY> entries) : m_entries(std::move(entries)) {}
    CPaletteObject(const CPaletteObject&) = delete;
    CPaletteObject& operator=(const CPaletteObject&) = delete;

    UINT GetEntryCount() const { return UINT(m_entries.size()); }
    const PALETTEENTRY& GetEntry(UINT index) const { return m_entries[index]; }

    // The CPalette that owns this handle, if one does (set by CPalette).
    CPalette* GetOwner() const { return m_pOwner; }
    void SetOwner(CPalette* pOwner) { m_pOwner = pOwner; }

    // The default palette every device context starts with: the twenty static colours.
    static HPALETTE GetDefaultPalette();

private:
    std::vector<PALETTEENTRY> m_entries;
    CPalette* m_pOwner = nullptr;
};

// A new palette of lpLogPalette's first palNumEntries entries; null when the record is missing,
// has no entries or claims more than 256, or when creation fails.
HPALETTE CreatePalette(const LOGPALETTE* lpLogPalette);

// Releases a palette made by CreatePalette. The default palette is never released. Deleting a
// palette that is still selected into a device context is the caller's mistake, as ever.
BOOL DeleteObject(HPALETTE hPalette);
