#pragma once
// GdiObjectQuota: where making a drawing object (a pen, a brush, a palette) asks for room. The
// software GDI keeps no table of objects that could fill up, so the program's own quota always
// has room; a system that has run out of drawing objects (the classic system's per-process
// table) is another quota put in place for the thread with ScopedGdiObjectQuota, and every
// Create function must then cope with being refused. A device context's stock pen and brush ask
// nothing: they exist as long as the context.

class GdiObjectQuota {
public:
    virtual ~GdiObjectQuota() = default;
    // Called by a Create function before it makes anything: false when the creation must fail.
    virtual bool Reserve() = 0;
};

// The quota that creations on this thread ask; the program's own (never exhausted) unless a
// ScopedGdiObjectQuota has put another in place.
GdiObjectQuota& GetGdiObjectQuota();

// Puts another quota in place for the current thread for the object's lifetime and restores the
// previous one afterwards. Scopes nest.
class ScopedGdiObjectQuota {
public:
    explicit ScopedGdiObjectQuota(GdiObjectQuota& quota);
    ~ScopedGdiObjectQuota();
    ScopedGdiObjectQuota(const ScopedGdiObjectQuota&) = delete;
    ScopedGdiObjectQuota& operator=(const ScopedGdiObjectQuota&) = delete;

private:
    GdiObjectQuota* m_pPrevious;
};
