#pragma once
#include "framework/Win32MacroGuard.h"
// CString: a byte string in code page 932. Lengths count bytes, comparison is bytewise, and
// nothing here converts to or from Unicode: only a backend does that, where text leaves for the
// window system. Format and wsprintf take their arguments type-checked instead of through C
// varargs, and wsprintf into a fixed buffer can never write past it.

#include "framework/Types.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

// True for the first byte of a double-byte character in code page 932.
constexpr bool IsDBCSLeadByte(BYTE b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

class CString;

// One argument of a formatted text. Integers keep their sign; "%d" and "%ld" print the low
// 32 bits as the 32-bit system's int and long did.
class FormatArg {
public:
    enum class Kind { Signed, Unsigned, Text };

    template <typename T>
        requires(std::is_integral_v<T> && std::is_signed_v<T>)
    FormatArg(T v) : m_kind(Kind::Signed), m_signed(v) {}
    template <typename T>
        requires(std::is_integral_v<T> && std::is_unsigned_v<T>)
    FormatArg(T v) : m_kind(Kind::Unsigned), m_unsigned(v) {}
    FormatArg(const char* text) : m_kind(Kind::Text), m_text(text ? text : "") {}
    FormatArg(std::string_view text) : m_kind(Kind::Text), m_text(text) {}
    FormatArg(const CString& text);

    Kind GetKind() const { return m_kind; }
    std::int64_t AsSigned() const;
    std::uint64_t AsUnsigned() const;
    std::string_view AsText() const { return m_text; }

private:
    Kind m_kind;
    std::int64_t m_signed = 0;
    std::uint64_t m_unsigned = 0;
    std::string_view m_text;
};

// The formatting engine behind CString::Format and wsprintf. Conversions: %d %i %u %x %X %c %s
// and %%, with the flags '-' and '0', a width, a precision for %s, and the length letters
// 'l' and 'h' (accepted; arguments carry their own type). Unknown conversions are copied as
// they stand.
std::string FormatText(const char* format, std::span<const FormatArg> args);

// Formats into buffer[0..capacity): at most capacity - 1 bytes and a terminating zero. When the
// text does not fit it is cut at a character boundary, never inside a double-byte character.
// Returns the number of bytes stored before the zero. A capacity of 0 stores nothing.
int FormatBounded(char* buffer, std::size_t capacity, const char* format,
                  std::span<const FormatArg> args);

class CString {
public:
    CString() = default;
    CString(const char* text) : m_data(text ? text : "") {}
    CString(const char* bytes, int length) : m_data(bytes, length > 0 ? std::size_t(length) : 0) {}
    explicit CString(std::string_view bytes) : m_data(bytes) {}
    explicit CString(std::string bytes) : m_data(std::move(bytes)) {}

    int GetLength() const { return int(m_data.size()); }
    bool IsEmpty() const { return m_data.empty(); }
    void Empty() { m_data.clear(); }
    const char* GetString() const { return m_data.c_str(); }
    operator const char*() const { return m_data.c_str(); }
    std::string_view View() const { return m_data; }
    const std::string& Str() const { return m_data; }

    char GetAt(int index) const;
    char operator[](int index) const { return GetAt(index); }
    CString Left(int count) const;
    CString Mid(int first, int count) const;
    int Find(char ch, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    int Compare(const char* other) const;
    void Replace(const char* from, const char* to);

    CString& operator+=(const CString& s) { m_data += s.m_data; return *this; }
    CString& operator+=(const char* s) { if (s) m_data += s; return *this; }
    CString& operator+=(char c) { m_data += c; return *this; }
    friend CString operator+(CString a, const CString& b) { return a += b; }
    friend CString operator+(CString a, const char* b) { return a += b; }
    friend CString operator+(const char* a, const CString& b) { return CString(a) += b; }

    friend bool operator==(const CString& a, const CString& b) { return a.m_data == b.m_data; }
    friend bool operator==(const CString& a, const char* b) { return a.m_data == (b ? b : ""); }
    friend bool operator<(const CString& a, const CString& b) { return a.m_data < b.m_data; }

    template <typename... Args> void Format(const char* format, const Args&... args) {
        const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
        m_data = FormatText(format, std::span<const FormatArg>(list, sizeof...(Args)));
    }

private:
    std::string m_data;
};

inline FormatArg::FormatArg(const CString& text) : m_kind(Kind::Text), m_text(text.View()) {}

// wsprintf into a fixed character array: the array's own size bounds the output.
template <std::size_t N, typename... Args>
int wsprintf(char (&buffer)[N], const char* format, const Args&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
    return FormatBounded(buffer, N, format, std::span<const FormatArg>(list, sizeof...(Args)));
}
