#pragma once
// CTobrell01App: the program object. InitInstance registers the one document template (the
// document, the main frame and the play view) and processes the command line, which builds the
// main window; OnAppAbout shows the About box.

#include "framework/CWinApp.h"

class CTobrell01App : public CWinApp {
public:
    CTobrell01App();
    BOOL InitInstance() override;

protected:
    void OnAppAbout();
    DECLARE_MESSAGE_MAP()
};

// The one application object of the desktop program (tests and tools make their own).
extern CTobrell01App theApp;
