/*
 * Implements the byte-string operations and a printf-style formatter that takes typed arguments.
 * FormatText and FormatBounded both hand a Sink to Run, which walks the format once, consumes
 * arguments in order and writes padded pieces; only the sink's limit differs. FormatBounded then
 * trims a cut result back to a whole character with WholeCharacters. The searching and slicing
 * members count in bytes and treat a negative start as 0.
 */
#include "framework/CString.h"

#include <cassert>
#include <cstring>

std::int64_t FormatArg::AsSigned() const {
    switch (m_kind) {
    case Kind::Signed:
        return m_signed;
    case Kind::Unsigned:
        return std::int64_t(m_unsigned);
    case Kind::Text:
        break;
    }
    // Debug builds stop here; with asserts disabled, a text argument prints as 0.
    assert(!"a text argument was given for a number conversion");
    return 0;
}

std::uint64_t FormatArg::AsUnsigned() const {
    // Going through the signed value keeps the bit pattern: -1 becomes all ones, which %x, after
    // narrowing to 32 bits, prints as ffffffff.
    return std::uint64_t(AsSigned());
}

namespace {

// Collects the output; a bounded sink keeps only what fits and remembers that it cut.
class Sink {
public:
    explicit Sink(std::size_t limit) : m_limit(limit) {}
    void Put(std::string_view s) {
        if (m_out.size() >= m_limit) {
            // An empty piece arriving at a full sink loses nothing, so it does not count as a cut.
            m_cut = m_cut || !s.empty();
            return;
        }
        std::size_t room = m_limit - m_out.size();
        if (s.size() > room) {
            m_cut = true;
            s = s.substr(0, room);
        }
        m_out.append(s);
    }
    void Repeat(char c, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            Put(std::string_view(&c, 1));
    }
    std::string& Out() { return m_out; }
    bool WasCut() const { return m_cut; }

private:
    // The most bytes m_out may hold; the terminating zero is not counted here.
    std::size_t m_limit;
    std::string m_out;
    bool m_cut = false;
};

struct Conversion {
    bool left = false;
    bool zero = false;
    std::size_t width = 0;
    bool hasPrecision = false;
    std::size_t precision = 0;
};

void PutPadded(Sink& sink, const Conversion& conversion, std::string_view body, bool numeric) {
    // Measured with the sign still in body, so the sign counts towards the width: "%05d" of -42
    // has a pad of 2 and gives -0042.
    std::size_t pad = conversion.width > body.size() ? conversion.width - body.size() : 0;
    // '-' wins over '0': a left-aligned field is filled with spaces on the right.
    if (conversion.left) {
        sink.Put(body);
        sink.Repeat(' ', pad);
    } else if (conversion.zero && numeric) {
        // Zeros go after a sign.
        if (!body.empty() && body[0] == '-') {
            sink.Put("-");
            body.remove_prefix(1);
        }
        sink.Repeat('0', pad);
        sink.Put(body);
    } else {
        sink.Repeat(' ', pad);
        sink.Put(body);
    }
}

std::string ToDigits(std::uint64_t v, unsigned base, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char tmp[32];
    int n = 0;
    // Digits come out lowest first and are reversed below. The do loop runs at least once, so 0
    // yields "0".
    do {
        tmp[n++] = digits[v % base];
        v /= base;
    } while (v != 0);
    std::string s;
    while (n > 0)
        s += tmp[--n];
    return s;
}

void Run(Sink& sink, const char* format, std::span<const FormatArg> args) {
    assert(format != nullptr && "format text must not be null");
    std::size_t next = 0;
    auto take = [&]() -> const FormatArg* {
        // With asserts disabled, a missing argument returns null, and each conversion then falls
        // back to 0 or empty text.
        assert(next < args.size() && "the format names more arguments than were given");
        return next < args.size() ? &args[next++] : nullptr;
    };
    const char* p = format;
    while (*p) {
        if (*p != '%') {
            // Plain text up to the next '%' goes out in one piece.
            const char* q = std::strchr(p, '%');
            std::size_t n = q ? std::size_t(q - p) : std::strlen(p);
            sink.Put(std::string_view(p, n));
            p += n;
            continue;
        }
        const char* start = p++;
        if (*p == '%') {
            sink.Put("%");
            ++p;
            continue;
        }
        Conversion conversion;
        for (;; ++p) {
            if (*p == '-')
                conversion.left = true;
            else if (*p == '0')
                conversion.zero = true;
            else
                break;
        }
        while (*p >= '0' && *p <= '9')
            conversion.width = conversion.width * 10 + std::size_t(*p++ - '0');
        if (*p == '.') {
            ++p;
            // A precision is parsed for every conversion, but only %s applies it.
            conversion.hasPrecision = true;
            while (*p >= '0' && *p <= '9')
                conversion.precision = conversion.precision * 10 + std::size_t(*p++ - '0');
        }
        while (*p == 'l' || *p == 'h')
            ++p;
        char conv = *p;
        if (conv == '\0') {
            // The format ended inside a conversion, so what was read of it is copied as it stands:
            // "50%" prints 50%.
            sink.Put(std::string_view(start, std::size_t(p - start)));
            break;
        }
        ++p;
        switch (conv) {
        case 'd':
        case 'i': {
            const FormatArg* a = take();
            // Narrowing keeps the low 32 bits, so an argument of 4294967295 prints as -1.
            std::int32_t v = a ? std::int32_t(a->AsSigned()) : 0;
            // The sign is put first and the digits appended: prepending it to the digits
            // ("-" + digits) made g++ 12 warn of an overlapping copy that cannot happen.
            std::string body(v < 0 ? "-" : "");
            // Widened to 64 bits before negating, because -2147483648 has no positive counterpart
            // in 32 bits.
            body += ToDigits(std::uint64_t(v < 0 ? -std::int64_t(v) : v), 10, false);
            PutPadded(sink, conversion, body, true);
            break;
        }
        case 'u':
        case 'x':
        case 'X': {
            const FormatArg* a = take();
            std::uint32_t v = a ? std::uint32_t(a->AsUnsigned()) : 0;
            PutPadded(sink, conversion, ToDigits(v, conv == 'u' ? 10 : 16, conv == 'X'), true);
            break;
        }
        case 'c': {
            const FormatArg* a = take();
            char c = a ? char(a->AsSigned()) : '\0';
            PutPadded(sink, conversion, std::string_view(&c, 1), false);
            break;
        }
        case 's': {
            const FormatArg* a = take();
            std::string_view text = a ? a->AsText() : std::string_view();
            if (conversion.hasPrecision && text.size() > conversion.precision)
                text = text.substr(0, conversion.precision);
            PutPadded(sink, conversion, text, false);
            break;
        }
        default:
            // No argument is taken here, so the next valid conversion still gets the one meant for
            // it.
            sink.Put(std::string_view(start, std::size_t(p - start)));
            break;
        }
    }
}

// Length of the longest prefix of text[0..n) that ends on a character boundary.
std::size_t WholeCharacters(const char* text, std::size_t n) {
    // The scan must start at the beginning: a trail byte can have the same value as a lead byte,
    // so looking at the last byte alone cannot tell where a character starts.
    std::size_t i = 0;
    while (i < n) {
        if (IsDBCSLeadByte(BYTE(text[i]))) {
            if (i + 1 >= n)
                return i;
            i += 2;
        } else {
            ++i;
        }
    }
    return n;
}

} // namespace

std::string FormatText(const char* format, std::span<const FormatArg> args) {
    // npos as the limit means the text is never cut.
    Sink sink(std::string::npos);
    Run(sink, format, args);
    return std::move(sink.Out());
}

int FormatBounded(char* buffer, std::size_t capacity, const char* format,
                  std::span<const FormatArg> args) {
    if (capacity == 0 || buffer == nullptr)
        return 0;
    // One byte is held back for the zero. With a capacity of 8 and four double-byte characters,
    // the sink keeps 7 bytes and WholeCharacters reduces them to 6, dropping the split character.
    Sink sink(capacity - 1);
    Run(sink, format, args);
    std::string& out = sink.Out();
    std::size_t n = out.size();
    // Text that fitted is left alone, even if its last byte happens to be a lone lead byte.
    if (sink.WasCut())
        n = WholeCharacters(out.data(), n);
    std::memcpy(buffer, out.data(), n);
    buffer[n] = '\0';
    return int(n);
}

char CString::GetAt(int index) const {
    assert(index >= 0 && index < GetLength() && "CString index out of range");
    return m_data[std::size_t(index)];
}

CString CString::Left(int count) const {
    if (count <= 0)
        return CString();
    // substr stops at the end of the text, so a count beyond the length returns the whole string.
    return CString(std::string_view(m_data).substr(0, std::size_t(count)));
}

CString CString::Mid(int first, int count) const {
    // Only the start moves, count stays as given: Mid(-2, 3) returns the first 3 bytes.
    if (first < 0)
        first = 0;
    if (count <= 0 || first >= GetLength())
        return CString();
    return CString(std::string_view(m_data).substr(std::size_t(first), std::size_t(count)));
}

int CString::Find(char ch, int start) const {
    if (start < 0)
        start = 0;
    // A start beyond the end is allowed and finds nothing, giving -1.
    std::size_t at = m_data.find(ch, std::size_t(start));
    return at == std::string::npos ? -1 : int(at);
}

int CString::Find(const char* sub, int start) const {
    if (start < 0)
        start = 0;
    std::size_t at = m_data.find(sub ? sub : "", std::size_t(start));
    return at == std::string::npos ? -1 : int(at);
}

int CString::Compare(const char* other) const {
    return m_data.compare(other ? other : "");
}

void CString::Replace(const char* from, const char* to) {
    std::string_view f(from ? from : "");
    std::string_view t(to ? to : "");
    // An empty pattern matches at every position without advancing pos, so the loop below would
    // never end.
    if (f.empty())
        return;
    std::string out;
    std::size_t pos = 0;
    for (;;) {
        // The search runs over the unchanged original, so inserted text is never matched again:
        // replacing "a" by "aa" in "aba" gives "aabaa".
        std::size_t at = m_data.find(f, pos);
        if (at == std::string::npos)
            break;
        out.append(m_data, pos, at - pos);
        out.append(t);
        pos = at + f.size();
    }
    // Adds the rest after the last match, or the whole string when there was none.
    out.append(m_data, pos, std::string::npos);
    m_data = std::move(out);
}
