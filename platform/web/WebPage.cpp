/*
 * Joins the C++ program to the page script in two layers: EM_JS functions whose bodies run as
 * JavaScript, and the WebPage functions that wrap them in C++ types. Strings cross as pointers to
 * zero-terminated UTF-8, which the JavaScript side copies at once, so a wrapper's c_str() need
 * only live for the call. Most calls return straight away; opening the folder, flushing it and
 * waiting suspend the program until a promise settles. Input travels the other way by polling, one
 * event for each TakeEvent.
 */
#include "platform/web/WebPage.h"

#include "framework/Cp932.h"

#include <emscripten.h>

#include <string_view>

// The program's functions the page script calls synchronously. They never sleep, so they may
// run while the message loop waits.
extern "C" {

// The code page 932 length in bytes of a UTF-8 text, or -1 when one of its characters has no
// code page 932 form (the name field refuses such characters instead of storing '?').
EMSCRIPTEN_KEEPALIVE int RadozuMeasureCp932(const char* utf8) {
    int bytes = 0;
    // A null pointer counts as an empty text and measures 0. Points are encoded one at a time so
    // that a single unencodable one can be noticed: "Aあ" adds 1 and 2 and gives 3.
    for (char32_t point : Utf8ToCodePoints(utf8 != nullptr ? std::string_view(utf8) : "")) {
        std::string encoded = CodePointsToCp932(std::u32string_view(&point, 1));
        // The encoder's '?' stands for a character it cannot encode, unless the text really had a
        // question mark there.
        if (encoded == "?" && point != U'?')
            return -1;
        bytes += int(encoded.size());
    }
    return bytes;
}

} // extern "C"

// clang-format off
EM_JS(void, radozu_install, (), {
    RadozuPage.attachProgram({
        fs: FS,
        idbfs: (typeof IDBFS !== 'undefined') ? IDBFS : null,
        measureCp932: function(text) {
            // lengthBytesUTF8 leaves out the terminator, hence the extra byte: "あ" needs 3 + 1 =
            // 4. The buffer can be freed right after the call, which hands back only a number.
            var size = lengthBytesUTF8(text) + 1;
            var ptr = _malloc(size);
            stringToUTF8(text, ptr, size);
            var result = _RadozuMeasureCp932(ptr);
            _free(ptr);
            return result;
        }
    });
});
// The C++ caller sees an ordinary blocking call, while the browser's own event loop keeps running
// until the promise settles. The folder name is turned into a JavaScript string before the
// suspension begins.
EM_ASYNC_JS(int, radozu_open_play_folder, (const char* folder), {
    return await RadozuPage.openPlayFolder(UTF8ToString(folder));
});
EM_ASYNC_JS(int, radozu_flush_play_folder, (const char* folder), {
    return await RadozuPage.flushPlayFolder(UTF8ToString(folder));
});
// Copies one event into five ints at out. HEAP32 is indexed in 4-byte units, hence out >> 2. Short
// events are padded with zeros, so [5, 57600] arrives as 5, 57600, 0, 0, 0. With no event waiting,
// it returns 0 and leaves out untouched.
EM_JS(int, radozu_take_event, (int* out), {
    var e = RadozuPage.takeEvent();
    if (!e)
        return 0;
    for (var i = 0; i < 5; ++i)
        HEAP32[(out >> 2) + i] = i < e.length ? (e[i] | 0) : 0;
    return 1;
});
EM_ASYNC_JS(void, radozu_wait, (double ms), {
    await RadozuPage.sleep(ms);
});
EM_JS(double, radozu_now, (), { return performance.now(); });
EM_JS(int, radozu_is_hidden, (), { return document.hidden ? 1 : 0; });
EM_JS(int, radozu_lock_bits, (), { return RadozuPage.lockBits; });
EM_JS(void, radozu_show_frame, (), { RadozuPage.showFrame(); });
EM_JS(void, radozu_set_title, (const char* text), { RadozuPage.setTitle(UTF8ToString(text)); });
// JSON.parse throws on malformed text, so the caller must pass complete JSON with its strings
// escaped.
EM_JS(void, radozu_build_menu, (const char* json), {
    RadozuPage.buildMenu(JSON.parse(UTF8ToString(json)));
});
EM_JS(void, radozu_set_accelerators, (const char* json), {
    RadozuPage.setAccelerators(JSON.parse(UTF8ToString(json)));
});
EM_JS(void, radozu_set_menu_check, (int id, int checked), {
    RadozuPage.setMenuCheck(id, checked != 0);
});
EM_JS(void, radozu_set_status_panes, (const char* json), {
    RadozuPage.setStatusPanes(JSON.parse(UTF8ToString(json)));
});
EM_JS(void, radozu_set_status_text, (int pane, const char* text), {
    RadozuPage.setStatusText(pane, UTF8ToString(text));
});
EM_JS(int, radozu_view_width, (), { return RadozuPage.viewWidth(); });
EM_JS(int, radozu_view_height, (), { return RadozuPage.viewHeight(); });
// subarray makes a view of the program's memory, not a copy, so later writes to the buffer show
// through it. A 2 by 2 picture spans 16 bytes.
EM_JS(void, radozu_present, (const unsigned char* rgba, int width, int height), {
    RadozuPage.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});
EM_JS(void, radozu_define_cursor, (int id, const char* json), {
    RadozuPage.defineCursor(id, JSON.parse(UTF8ToString(json)));
});
// HEAPU32 counts whole pixels, so the address is divided by 4 and the length is width * height
// without a factor; argb must be 4-byte aligned.
EM_JS(void, radozu_define_icon, (int id, int width, int height, const unsigned* argb), {
    RadozuPage.defineIcon(id, width, height, HEAPU32.subarray(argb >> 2, (argb >> 2) + width * height));
});
EM_JS(void, radozu_show_cursor, (int id), { RadozuPage.showCursor(id); });
EM_JS(void, radozu_open_box, (int serial, const char* text, const char* caption, int icon), {
    RadozuPage.openBox(serial, UTF8ToString(text), UTF8ToString(caption), icon);
});
EM_JS(void, radozu_open_dialog, (int serial, const char* json), {
    RadozuPage.openDialog(serial, JSON.parse(UTF8ToString(json)));
});
EM_JS(void, radozu_close_dialog, (int serial), { RadozuPage.closeDialog(serial); });
EM_JS(void, radozu_set_item_text, (int serial, int id, const char* text), {
    RadozuPage.setItemText(serial, id, UTF8ToString(text));
});
// Returns the size needed including the terminator, and writes only when that fits, so the caller
// can retry with a larger buffer.
EM_JS(int, radozu_get_item_text, (int serial, int id, char* buffer, int size), {
    var text = RadozuPage.getItemText(serial, id);
    var needed = lengthBytesUTF8(text) + 1;
    if (needed <= size)
        stringToUTF8(text, buffer, size);
    return needed;
});
EM_JS(void, radozu_limit_item_text, (int serial, int id, int maxBytes), {
    RadozuPage.limitItemText(serial, id, maxBytes);
});
EM_JS(void, radozu_focus_item, (int serial, int id), { RadozuPage.focusItem(serial, id); });
EM_JS(void, radozu_beep, (), { RadozuPage.beep(); });
EM_JS(void, radozu_program_ended, (int code), { RadozuPage.programEnded(code); });
EM_JS(void, radozu_mark, (const char* name, double value), {
    RadozuPage.mark(UTF8ToString(name), value);
});
// clang-format on

namespace WebPage {

// main calls this before OpenPlayFolder, so the script already holds FS and IDBFS when it is asked
// for the folder.
void Install() {
    radozu_install();
}

bool OpenPlayFolder(const char* folder) {
    return radozu_open_play_folder(folder) != 0;
}

FileResult FlushPlayFolder(const char* folder) {
    // The page answers 0 (stored), 1 (another tab stored a different version first), 2 (the
    // browser's storage is full) or 3 (any other failure of IndexedDB).
    switch (radozu_flush_play_folder(folder)) {
    case 0:
        return FileResult();
    case 1:
        return FileResult(FileError::SharingViolation);
    case 2:
        return FileResult(FileError::DiskFull);
    // Takes in 3 and any unlisted answer, so an unexpected code is never mistaken for a stored
    // save.
    default:
        return FileResult(FileError::Other);
    }
}

Event TakeEvent() {
    int fields[5] = {};
    if (radozu_take_event(fields) == 0)
        return Event{};
    // The script's array maps onto kind, a, b, c, d in order: a left double click at (120, 80)
    // comes as 1, 0, 120, 80, 1, so a is the button and d the double-click flag.
    return Event{EventKind(fields[0]), fields[1], fields[2], fields[3], fields[4]};
}

// Returning does not tell whether an event came or the time ran out; the caller has to look with
// TakeEvent and Now.
void Wait(double ms) {
    radozu_wait(ms);
}
double Now() {
    return radozu_now();
}
bool IsHidden() {
    return radozu_is_hidden() != 0;
}
int GetLockBits() {
    return radozu_lock_bits();
}

void ShowFrame() {
    radozu_show_frame();
}
void SetTitle(const std::string& utf8) {
    radozu_set_title(utf8.c_str());
}
void BuildMenu(const std::string& json) {
    radozu_build_menu(json.c_str());
}
void SetAccelerators(const std::string& json) {
    radozu_set_accelerators(json.c_str());
}
void SetMenuCheck(unsigned commandId, bool checked) {
    radozu_set_menu_check(int(commandId), checked ? 1 : 0);
}
void SetStatusPanes(const std::string& json) {
    radozu_set_status_panes(json.c_str());
}
void SetStatusText(int pane, const std::string& utf8) {
    radozu_set_status_text(pane, utf8.c_str());
}
int GetViewWidth() {
    return radozu_view_width();
}
int GetViewHeight() {
    return radozu_view_height();
}
void Present(const std::uint8_t* rgba, int width, int height) {
    radozu_present(rgba, width, height);
}

void DefineCursor(unsigned id, const std::string& json) {
    radozu_define_cursor(int(id), json.c_str());
}
void DefineIcon(unsigned id, int width, int height, const std::uint32_t* argb) {
    radozu_define_icon(int(id), width, height, argb);
}
void ShowCursor(unsigned id) {
    radozu_show_cursor(int(id));
}

void OpenBox(int serial, const std::string& text, const std::string& caption, int icon) {
    radozu_open_box(serial, text.c_str(), caption.c_str(), icon);
}
void OpenDialog(int serial, const std::string& json) {
    radozu_open_dialog(serial, json.c_str());
}
void CloseDialog(int serial) {
    radozu_close_dialog(serial);
}
void SetItemText(int serial, int id, const std::string& utf8) {
    radozu_set_item_text(serial, id, utf8.c_str());
}
std::string GetItemText(int serial, int id) {
    // The first try holds 63 bytes of text plus the terminator. A text of 70 bytes reports 71, so
    // the buffer grows to 71 and a second call fetches it. Neither call suspends, so the control's
    // text cannot change between them.
    std::string text(64, '\0');
    int needed = radozu_get_item_text(serial, id, text.data(), int(text.size()));
    if (needed > int(text.size())) {
        text.assign(std::size_t(needed), '\0');
        needed = radozu_get_item_text(serial, id, text.data(), int(text.size()));
    }
    // Drops the terminator and any unused tail: "ABC" reports 4 and leaves a string of length 3.
    text.resize(needed > 0 ? std::size_t(needed - 1) : 0);
    return text;
}
void LimitItemText(int serial, int id, int maxBytes) {
    radozu_limit_item_text(serial, id, maxBytes);
}
void FocusItem(int serial, int id) {
    radozu_focus_item(serial, id);
}

void Beep() {
    radozu_beep();
}
void ProgramEnded(int exitCode) {
    radozu_program_ended(exitCode);
}
void Mark(const char* name, double value) {
    radozu_mark(name, value);
}

} // namespace WebPage
