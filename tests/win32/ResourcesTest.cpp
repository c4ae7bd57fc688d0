// The resources Windows itself reads from the built radozu.exe (Explorer's icon, the Properties
// box, the loader's manifest), read back through the system's own calls. Windows only: the
// resource section exists only in the Windows program.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// The resource types by number (the system's RT_ names follow the UNICODE setting).
const LPCWSTR kCursorType = MAKEINTRESOURCEW(1);
const LPCWSTR kIconType = MAKEINTRESOURCEW(3);
const LPCWSTR kCursorGroupType = MAKEINTRESOURCEW(12);
const LPCWSTR kIconGroupType = MAKEINTRESOURCEW(14);
const LPCWSTR kManifestType = MAKEINTRESOURCEW(24);

struct Module {
    HMODULE handle = LoadLibraryExW(RADOZU_EXE_PATH, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ~Module() {
        if (handle != nullptr)
            FreeLibrary(handle);
    }
};

std::vector<BYTE> ResourceBytes(HMODULE module, LPCWSTR type, LPCWSTR name) {
    HRSRC found = FindResourceW(module, name, type);
    if (found == nullptr)
        return {};
    HGLOBAL loaded = LoadResource(module, found);
    const auto* bytes = static_cast<const BYTE*>(LockResource(loaded));
    return {bytes, bytes + SizeofResource(module, found)};
}

WORD Word(const std::vector<BYTE>& b, std::size_t at) {
    return WORD(b[at] | b[at + 1] << 8);
}

#pragma pack(push, 2)
struct GroupEntry { // one image of an icon group as the resource holds it
    BYTE width, height, colours, reserved;
    WORD planes, bits;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

// Icon group 128 holds the frame icon at every size the system asks for, 32 bits each, and
// every image is there and makes an icon of its size; group 129 is the document page.
TEST(Resources, IconGroupsHoldEverySize) {
    Module exe;
    ASSERT_NE(exe.handle, nullptr) << GetLastError();
    struct Case {
        int id;
        std::set<int> sizes;
    };
    for (const Case& c : {Case{128, {16, 24, 32, 48, 64, 256}}, Case{129, {32}}}) {
        SCOPED_TRACE(testing::Message() << "icon " << c.id);
        const std::vector<BYTE> group = ResourceBytes(exe.handle, kIconGroupType, MAKEINTRESOURCEW(c.id));
        ASSERT_GE(group.size(), 6u);
        EXPECT_EQ(Word(group, 2), 1); // icons
        const WORD count = Word(group, 4);
        ASSERT_EQ(group.size(), 6u + count * sizeof(GroupEntry));
        std::set<int> sizes;
        for (WORD k = 0; k < count; ++k) {
            GroupEntry entry;
            std::memcpy(&entry, group.data() + 6 + k * sizeof(GroupEntry), sizeof entry);
            const int size = entry.width == 0 ? 256 : entry.width;
            sizes.insert(size);
            EXPECT_EQ(entry.bits, 32) << size;
            std::vector<BYTE> image = ResourceBytes(exe.handle, kIconType, MAKEINTRESOURCEW(entry.id));
            ASSERT_EQ(image.size(), entry.bytes) << size;
            if (c.id == 128 && size < 256) {
                // A 32-bit bitmap after its 40-byte header: the sizes drawn at their size have
                // smooth, partly transparent edges; the pixel art (16 and 32) has none.
                ASSERT_GE(image.size(), 40u + std::size_t(size * size * 4));
                int partial = 0;
                for (int k = 0; k < size * size; ++k) {
                    const BYTE alpha = image[40 + std::size_t(k) * 4 + 3];
                    partial += alpha > 0 && alpha < 255;
                }
                if (size == 16 || size == 32)
                    EXPECT_EQ(partial, 0) << size;
                else
                    EXPECT_GE(partial, size) << size << " px is not drawn at its size";
            }
            HICON icon = CreateIconFromResourceEx(image.data(), DWORD(image.size()), TRUE,
                                                  0x00030000, size, size, LR_DEFAULTCOLOR);
            ASSERT_NE(icon, nullptr) << size;
            ICONINFO info{};
            ASSERT_TRUE(GetIconInfo(icon, &info));
            BITMAP bitmap{};
            GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
            EXPECT_EQ(bitmap.bmWidth, size);
            DeleteObject(info.hbmColor);
            DeleteObject(info.hbmMask);
            DestroyIcon(icon);
        }
        EXPECT_EQ(sizes, c.sizes);
    }
}

// Cursor 141: one 32 x 32 monochrome image with its hot spot on the arrow's tip.
TEST(Resources, CursorHasItsHotSpot) {
    Module exe;
    ASSERT_NE(exe.handle, nullptr);
    const std::vector<BYTE> group = ResourceBytes(exe.handle, kCursorGroupType, MAKEINTRESOURCEW(141));
    ASSERT_EQ(group.size(), 6u + 14u);
    EXPECT_EQ(Word(group, 2), 2); // cursors
    EXPECT_EQ(Word(group, 4), 1);
    EXPECT_EQ(Word(group, 6), 32);     // width
    EXPECT_EQ(Word(group, 8), 64);     // height of picture and mask
    EXPECT_EQ(Word(group, 12), 1);     // bits per pixel
    const std::vector<BYTE> image = ResourceBytes(exe.handle, kCursorType, MAKEINTRESOURCEW(Word(group, 18)));
    ASSERT_GE(image.size(), 4u);
    EXPECT_EQ(Word(image, 0), 0); // hot spot x
    EXPECT_EQ(Word(image, 2), 0); // hot spot y
    EXPECT_NE(LoadCursorW(exe.handle, MAKEINTRESOURCEW(141)), nullptr);
}

std::wstring VersionText(const std::vector<BYTE>& block, const wchar_t* name) {
    void* value = nullptr;
    UINT length = 0;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\041104b0\\") + name;
    if (!VerQueryValueW(block.data(), path.c_str(), &value, &length) || length == 0)
        return L"(none)";
    return std::wstring(static_cast<const wchar_t*>(value), length - 1);
}

// The version block as the Properties box shows it.
TEST(Resources, VersionBlockNamesTheVersions) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(RADOZU_EXE_PATH, &ignored);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(RADOZU_EXE_PATH, 0, size, block.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00030002u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010002u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0u);
    EXPECT_EQ(fixed->dwFileType, DWORD(VFT_APP));
    WORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &length));
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(translation[0], 0x0411);
    EXPECT_EQ(translation[1], 1200);
    EXPECT_EQ(VersionText(block, L"FileDescription"), L"\x30b2\x30fc\x30e0"); // ゲーム
    EXPECT_EQ(VersionText(block, L"FileVersion"), L"3.2");
    EXPECT_EQ(VersionText(block, L"ProductVersion"), L"1.02");
    EXPECT_EQ(VersionText(block, L"ProductName"), L"radozu");
}

// The manifest asks for the common controls of version 6 and for per-monitor DPI awareness.
TEST(Resources, ManifestAsksForCommonControlsAndDpiAwareness) {
    Module exe;
    ASSERT_NE(exe.handle, nullptr);
    const std::vector<BYTE> bytes = ResourceBytes(exe.handle, kManifestType, MAKEINTRESOURCEW(1));
    const std::string manifest(bytes.begin(), bytes.end());
    ASSERT_FALSE(manifest.empty());
    EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
              std::string::npos);
    EXPECT_NE(manifest.find(">PerMonitorV2</dpiAwareness>"), std::string::npos);
    EXPECT_NE(manifest.find(">true/pm</dpiAware>"), std::string::npos);
}

} // namespace
