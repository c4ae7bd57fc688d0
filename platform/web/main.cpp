// radozu in a browser page: the play folder on IndexedDB, the web backend, and the program's
// application object started on them with the program's resources. The page script
// (page/radozu-page.js) runs main once the WebAssembly module is ready.

#include "app/AppResources.h"
#include "app/CTobrell01App.h"
#include "framework/FileSystem.h"
#include "platform/web/WebBackend.h"
#include "platform/web/WebFileSystem.h"
#include "platform/web/WebPage.h"

#include <unistd.h>

#include <string>
#include <vector>

namespace {
// The game works in its current directory, as on the desktop: this folder holds the sprite
// sheet the page fetched and KELDOVAR.dat, which IndexedDB keeps across reloads.
constexpr char kPlayFolder[] = "/play";
} // namespace

int main() {
    WebPage::Install();
    WebPage::OpenPlayFolder(kPlayFolder);
    if (::chdir(kPlayFolder) != 0) {
        WebPage::ProgramEnded(1);
        return 1;
    }
    WebFileSystem files(kPlayFolder, WebPage::FlushPlayFolder);
    ScopedFileSystem useFiles(files);
    WebBackend backend;
    if (!theApp.Start(backend, GetAppResources(), std::vector<std::string>{"radozu"})) {
        // The user has been told why (the failure box); the window was never shown.
        theApp.ExitInstance();
        WebPage::ProgramEnded(1);
        return 1;
    }
    const int code = theApp.Run();
    WebPage::ProgramEnded(code);
    return code;
}
