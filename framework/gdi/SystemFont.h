#pragma once
// SystemFont: the device contexts' default font, the system font of the classic desktop: 16
// pixels high, every single-byte character of code page 932 8 pixels wide and every double-byte
// character 16, drawn crisp (one bit per pixel). The shapes come from GNU Unifont, found through
// fontconfig and rendered with FreeType at 16 pixels; glyphs are rendered once and kept.
// Without Unifont the font says so once on stderr and draws nothing; no call ever fails harder.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

class SystemFont {
public:
    static constexpr int CellHeight = 16;
    static constexpr int ByteWidth = 8; // cell width per byte of a code page 932 character

    // One character's shape: the mask's pixels relative to the top-left corner of its cell.
    struct Glyph {
        int left = 0;
        int top = 0;
        int width = 0;
        int rows = 0;
        int cellWidth = ByteWidth;
        std::vector<std::uint8_t> mask; // rows * width, 1 where ink
    };

    // Loads the family through fontconfig; the default font uses "Unifont".
    explicit SystemFont(const char* family);
    ~SystemFont();
    SystemFont(const SystemFont&) = delete;
    SystemFont& operator=(const SystemFont&) = delete;

    bool IsAvailable() const { return m_face != nullptr; }
    // Why the font is not available (empty when it is).
    const std::string& GetError() const { return m_strError; }
    const std::string& GetFilePath() const { return m_strPath; }

    // The glyph of one code page 932 character (one or two bytes), rendered on first use. Its
    // cell is 8 pixels wide per byte; a shape narrower than its cell is centred in it. Without a
    // font, an empty glyph of the right cell width.
    const Glyph& GetCharGlyph(std::string_view character);

    // The process's default font, loaded on first use.
    static SystemFont& GetDefault();

private:
    Glyph RenderGlyph(char32_t codePoint, int cellWidth);

    FT_LibraryRec_* m_library = nullptr;
    FT_FaceRec_* m_face = nullptr;
    int m_nAscent = 14;
    std::string m_strError;
    std::string m_strPath;
    std::unordered_map<std::uint32_t, Glyph> m_glyphs; // by the character's bytes
};
