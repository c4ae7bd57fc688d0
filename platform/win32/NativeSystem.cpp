// The native half's pictures (icons and the cursor from the program's own art, made with
// CreateIconIndirect) and system services (beep, tick count, lock keys, clocks, command line, the player's folder).

#include "platform/win32/Win32Native.h"

// The system's base header first: the others build on what it defines.
#include <windows.h>

#include <knownfolders.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstring>

namespace Win32Native {

// Turns pixel arrays and character rows into icon and cursor handles, and wraps system calls for
// sound, time, keys, folders and process start-up. The functions share no state and need no order
// of calls. Each gathers what it needs, releases its temporary bitmaps or system memory, and
// returns a plain value or a handle. The handles built here are not destroyed here, so they
// outlive the call. Where a picture, folder, argument list or variable cannot be had, the result
// is null or empty.
NativeIcon CreateIconFromPicture(const IconPicture& picture) {
    if (picture.width <= 0 || picture.height <= 0 || picture.argb == nullptr)
        return nullptr;
    // The colour plane is a 32-bit DIB with its alpha; the mask marks what alpha leaves clear,
    // for the places that draw icons without alpha.
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof(header);
    header.bV5Width = picture.width;
    // A negative height makes the DIB top-down, so its rows match the order of picture.argb and
    // one memcpy fills it.
    header.bV5Height = -picture.height;
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    HDC screen = GetDC(nullptr);
    void* bits = nullptr;
    HBITMAP colour = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header),
                                      DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (colour == nullptr)
        return nullptr;
    const std::size_t count = std::size_t(picture.width) * std::size_t(picture.height);
    std::memcpy(bits, picture.argb, count * sizeof(std::uint32_t));
    // Monochrome rows are padded to 16 bits.
    const int stride = ((picture.width + 15) / 16) * 2;
    std::vector<unsigned char> maskBits(std::size_t(stride) * std::size_t(picture.height), 0);
    // Alpha 0x7F sets the mask bit, 0x80 leaves it clear. The leftmost pixel is the high bit: x =
    // 10 lands in byte 1 as 0x20.
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if ((picture.argb[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)] >> 24) <
                0x80)
                maskBits[std::size_t(y) * std::size_t(stride) + std::size_t(x / 8)] |=
                    (unsigned char)(0x80 >> (x % 8));
    HBITMAP mask = CreateBitmap(picture.width, picture.height, 1, 1, maskBits.data());
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmMask = mask;
    info.hbmColor = colour;
    HICON icon = CreateIconIndirect(&info);
    // CreateIconIndirect copies both bitmaps, so they are deleted here whether or not it
    // succeeded.
    DeleteObject(colour);
    DeleteObject(mask);
    return icon;
}

// Each character of rows is one pixel: '.' transparent, 'I' inverting, 'W' white, anything else
// black. Missing rows and the rest of short ones become transparent.
NativeCursor CreateCursorFromArt(int width, int height, int hotX, int hotY,
                                 const std::vector<const char*>& rows) {
    if (width <= 0 || height <= 0)
        return nullptr;
    // A monochrome cursor is one bitmap of twice the height: the AND plane above the XOR plane.
    // Transparent is AND 1 XOR 0, white 0 1, black 0 0, and inverting 1 1.
    const int stride = ((width + 15) / 16) * 2;
    std::vector<unsigned char> planes(std::size_t(stride) * std::size_t(height) * 2, 0);
    for (int y = 0; y < height; ++y) {
        const char* row = std::size_t(y) < rows.size() ? rows[std::size_t(y)] : "";
        // Once the terminator is met, row[x] must not be read again, as it would lie past the
        // string.
        bool ended = false;
        for (int x = 0; x < width; ++x) {
            char c = ended ? '.' : row[x];
            if (c == '\0') {
                ended = true;
                c = '.';
            }
            bool andBit = c == '.' || c == 'I';
            bool xorBit = c == 'W' || c == 'I';
            const unsigned char bit = (unsigned char)(0x80 >> (x % 8));
            if (andBit)
                planes[std::size_t(y) * std::size_t(stride) + std::size_t(x / 8)] |= bit;
            // The XOR plane starts height rows down: with height 32, row 5 is written at row 37.
            if (xorBit)
                planes[std::size_t(y + height) * std::size_t(stride) + std::size_t(x / 8)] |= bit;
        }
    }
    HBITMAP mask = CreateBitmap(width, height * 2, 1, 1, planes.data());
    ICONINFO info{};
    info.fIcon = FALSE;
    info.xHotspot = DWORD(hotX);
    info.yHotspot = DWORD(hotY);
    // hbmColor stays null, which tells the system that the mask holds both planes.
    info.hbmMask = mask;
    HICON cursor = CreateIconIndirect(&info);
    DeleteObject(mask);
    return cursor;
}

void ShowCursor(NativeCursor cursor) {
    SetCursor(cursor != nullptr ? static_cast<HCURSOR>(cursor)
                                : LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)));
}

void Beep(unsigned type) {
    MessageBeep(type);
}

// Wraps to 0 after about 49.7 days, so intervals need unsigned subtraction.
std::uint32_t TickCount() {
    return std::uint32_t(GetTickCount());
}

bool IsKeyToggled(int virtualKey) {
    return (GetKeyState(virtualKey) & 1) != 0;
}

long long MonotonicMicroseconds() {
    LARGE_INTEGER frequency{};
    LARGE_INTEGER now{};
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    // Whole seconds and remainder are scaled apart, since multiplying the full counter by a
    // million could overflow. At 10000000 ticks a second, 25000005 gives 2000000 + 500000.
    return (long long)(now.QuadPart / frequency.QuadPart) * 1000000LL +
           (long long)(now.QuadPart % frequency.QuadPart) * 1000000LL / frequency.QuadPart;
}

long long WallClockMicroseconds() {
    FILETIME time{};
    GetSystemTimePreciseAsFileTime(&time);
    ULARGE_INTEGER ticks{};
    ticks.LowPart = time.dwLowDateTime;
    ticks.HighPart = time.dwHighDateTime;
    // Hundreds of nanoseconds since 1601; 1970 is 11644473600 seconds later.
    return (long long)(ticks.QuadPart / 10ULL) - 11644473600LL * 1000000LL;
}

// Saved Games comes first, local application data second; savedGames is true only for the first.
std::wstring GetPlayerGamesFolder(bool& savedGames) {
    savedGames = false;
    PWSTR path = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_SavedGames, KF_FLAG_CREATE, nullptr, &path)) &&
        path != nullptr) {
        folder = path;
        savedGames = true;
    }
    // The path is to be freed even after a failed call; null is accepted.
    CoTaskMemFree(path);
    if (folder.empty()) {
        path = nullptr;
        if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &path)) &&
            path != nullptr)
            folder = path;
        CoTaskMemFree(path);
    }
    return folder;
}

std::vector<std::wstring> GetArguments() {
    std::vector<std::wstring> args;
    int count = 0;
    LPWSTR* list = CommandLineToArgvW(GetCommandLineW(), &count);
    if (list == nullptr)
        return args;
    for (int i = 0; i < count; ++i)
        args.emplace_back(list[i]);
    // The array and its strings are one block, freed once the copies are made.
    LocalFree(list);
    return args;
}

int GetStartupShowCommand() {
    STARTUPINFOW info{};
    info.cb = sizeof(info);
    GetStartupInfoW(&info);
    // wShowWindow means something only when its flag is set.
    return (info.dwFlags & STARTF_USESHOWWINDOW) != 0 ? int(info.wShowWindow) : SW_SHOWNORMAL;
}

std::wstring GetEnvironment(const wchar_t* name) {
    DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0)
        return std::wstring();
    std::wstring value(size, L'\0');
    DWORD got = GetEnvironmentVariableW(name, value.data(), size);
    // The first call counts the terminator, the second does not: "abc" gives 4, then 3.
    value.resize(got);
    return value;
}

} // namespace Win32Native
