/*
 * Builds palette objects on the heap from a LOGPALETTE and ties them to the CPalette that asked
 * for them. A handle is a plain pointer to a CPaletteObject: CPalette::CreatePalette gets one from
 * the global call, records itself as owner and then marks itself created, so that the inherited
 * DeleteObject later reaches ReleaseObject. Handles made directly by the global call have no
 * owner, and the shared default palette is refused for deletion.
 */
#include "framework/gdi/CPalette.h"

#include <algorithm>
#include <iterator>
#include <new>

namespace {

// The twenty colours the system reserves in every palette.
constexpr PALETTEENTRY DefaultEntries[20] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},
    {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0},
    {192, 220, 192, 0}, {166, 202, 240, 0}, {255, 251, 240, 0}, {160, 160, 164, 0},
    {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
    {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
};

} // namespace

HPALETTE CPaletteObject::GetDefaultPalette() {
    static CPaletteObject palette(
        std::vector<PALETTEENTRY>(std::begin(DefaultEntries), std::end(DefaultEntries)));
    return &palette;
}

HPALETTE CreatePalette(const LOGPALETTE* lpLogPalette) {
    if (!lpLogPalette || lpLogPalette->palNumEntries == 0 || lpLogPalette->palNumEntries > 256)
        return nullptr;
    try {
        return new CPaletteObject(std::vector<PALETTEENTRY>(
            lpLogPalette->palPalEntry, lpLogPalette->palPalEntry + lpLogPalette->palNumEntries));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

BOOL DeleteObject(HPALETTE hPalette) {
    if (!hPalette || hPalette == CPaletteObject::GetDefaultPalette())
        return FALSE;
    delete hPalette;
    return TRUE;
}

CPalette::~CPalette() {
    // Must run here: once the base destructor starts, the virtual ReleaseObject no longer reaches
    // this class and the handle would leak.
    DeleteObject();
}

BOOL CPalette::CreatePalette(const LOGPALETTE* lpLogPalette) {
    if (IsCreated() || !ReserveCreation())
        return FALSE;
    m_hPalette = ::CreatePalette(lpLogPalette);
    if (!m_hPalette)
        return FALSE;
    m_hPalette->SetOwner(this);
    MarkCreated();
    return TRUE;
}

int CPalette::GetEntryCount() const {
    return m_hPalette ? int(m_hPalette->GetEntryCount()) : 0;
}

UINT CPalette::GetPaletteEntries(UINT nStartIndex, UINT nEntries,
                                 PALETTEENTRY* lpPaletteColors) const {
    if (!m_hPalette || !lpPaletteColors || nStartIndex >= m_hPalette->GetEntryCount())
        return 0;
    // The start is already known to be below the count, so this unsigned subtraction cannot wrap:
    // with 256 entries, start 250 and 10 requested, 6 are copied.
    const UINT count = std::min(nEntries, m_hPalette->GetEntryCount() - nStartIndex);
    for (UINT i = 0; i < count; ++i)
        lpPaletteColors[i] = m_hPalette->GetEntry(nStartIndex + i);
    return count;
}

CPalette* CPalette::FromHandle(HPALETTE hPalette) {
    return hPalette ? hPalette->GetOwner() : nullptr;
}

void CPalette::ReleaseObject() {
    ::DeleteObject(m_hPalette);
    m_hPalette = nullptr;
}
