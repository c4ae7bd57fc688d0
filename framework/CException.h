#pragma once
#include "framework/Win32MacroGuard.h"
// The exception classes the framework raises. An exception that leaves a message handler is
// caught by the window's message dispatch (CWnd::WindowProc), which decides by the message what
// the user sees: nothing during WM_CREATE (the creation fails), nothing during a paint (the
// window is validated), otherwise a box with a stop icon and GetErrorMessage's text.

#include "framework/CString.h"

class CException {
public:
    virtual ~CException() = default;
    // The text shown to the user for this exception.
    virtual CString GetErrorMessage() const = 0;
};

// Memory was exhausted (the framework turns std::bad_alloc into this at its boundaries).
class CMemoryException : public CException {
public:
    CString GetErrorMessage() const override;
};

// A drawing object (pen, brush, palette) could not be created.
class CResourceException : public CException {
public:
    CString GetErrorMessage() const override;
};
