#pragma once
// The sprite file's bytes as the play view holds them in memory, with a name for their content
// (DibContent) that changes with every change of the bytes. The bytes can be changed only
// through Reset and Write, which take a new name, so every paint can pass the name to its
// stretches and what they derive from the sheet (colour-converted rows, the arrow hint's patch)
// is kept under it, never taken for other bytes, and never checked against the bytes again.

#include "framework/Types.h"
#include "framework/gdi/Dib.h"

#include <memory>

class SpriteFileBytes {
public:
    // Takes a buffer allocated with new[] (or none) as the file's bytes.
    void Reset(BYTE* pBytes = nullptr) {
        m_pBytes.reset(pBytes);
        m_content = NewDibContent();
    }
    const BYTE* Get() const { return m_pBytes.get(); }
    // The bytes for writing, now: the content takes its new name here, so everything written
    // through this pointer must be written before the next paint.
    BYTE* Write() {
        m_content = NewDibContent();
        return m_pBytes.get();
    }
    DibContent GetContent() const { return m_content; }

private:
    std::unique_ptr<BYTE[]> m_pBytes;
    DibContent m_content = NewDibContent();
};
