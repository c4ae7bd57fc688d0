#pragma once
#include "framework/Win32MacroGuard.h"
// The system services the program calls as free functions: the C runtime's random source with
// the classic 32-bit generator (range 0 to 32767), the tick count, the beep, the cursor and the
// application-wide message box. They act on the application whose window is handling the
// current message (AfxGetApp), so two programs on two backends can live in one process.

#include "framework/Messages.h"
#include "framework/Types.h"

#include <cstdint>

class CWinApp;

// The application whose message is being handled on this thread, or null outside any.
CWinApp* AfxGetApp();

// Makes app the current application for the lifetime of the scope (nests).
class AfxAppScope {
public:
    explicit AfxAppScope(CWinApp* app);
    ~AfxAppScope();
    AfxAppScope(const AfxAppScope&) = delete;
    AfxAppScope& operator=(const AfxAppScope&) = delete;

private:
    CWinApp* m_previous;
};

// The classic 32-bit Windows C runtime generator: state = state * 214013 + 2531011, result
// (state >> 16) & 0x7FFF. The game's command draw is written for this range (0 to 32767),
// which glibc's rand does not have.
class CrtRandom {
public:
    void Seed(unsigned int seed) { m_state = seed; }
    int Next() {
        m_state = m_state * 214013u + 2531011u;
        return int((m_state >> 16) & 0x7FFF);
    }

private:
    std::uint32_t m_state = 1;
};

// A box owned by the current application's main window (or by no window before there is one),
// with the application title as caption.
int AfxMessageBox(const char* lpszText, UINT nType = MB_OK);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK);

// The free functions of the classic C runtime and system that the game calls (rand, srand,
// GetTickCount, MessageBeep, SetCursor), served by the current application: its generator and
// its backend. Portable code, named apart from the system's own functions of the same names.
namespace AppRuntime {
inline constexpr int RandMax = 0x7FFF; // the largest value rand() yields
int rand();
void srand(unsigned int seed);
DWORD GetTickCount();
BOOL MessageBeep(UINT uType);
HCURSOR SetCursor(HCURSOR hCursor);
} // namespace AppRuntime
