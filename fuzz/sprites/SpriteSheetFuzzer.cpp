// Fuzz target for the sprite-sheet loader: any bytes at all as KELDOVAR.DIB, served from memory
// through the file seam. A sheet the loader accepts must let the paint read everything it reads
// (the header, the colour table, the pixel rows of the fixed frames and of the header's own
// size) inside the buffer; a sheet it refuses must leave with a file exception and nothing else.
// Every sheet it accepts is then painted by the play view of a running program (headless), with
// and without the arrow hint, at the client size (250 x 333 or 97 x 410), pose, command and paint
// kind the input's first two bytes choose, so that the painting of odd sheets is fuzzed too. The
// loader's line on standard error for a refused sheet is taken away, so nothing is printed per
// input.
//
// The first four bytes of an input are not part of the file: their little-endian value, modulo
// 1 MiB, is a number of zero bytes appended to the rest. A valid sheet needs some 417,000 bytes
// of pixel rows, and this lets a seed of a thousand bytes stand for one. The first of them also
// picks the pose (1 to 5), the command (1 to 9) and the kind of paint, the second the size.

#include "app/AppResources.h"
#include "app/CTobrell01App.h"
#include "framework/CFileException.h"
#include "framework/Diagnostics.h"
#include "framework/FileSystem.h"
#include "framework/gdi/CPaletteObject.h"
#include "framework/gdi/Dib.h"
#include "game/CTobrell01View.h"
#include "platform/headless/HeadlessBackend.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

// KELDOVAR.DIB in memory, and an empty KELDOVAR.dat for the program's start; every other name
// is missing.
class MemoryFileSystem : public FileSystem {
public:
    explicit MemoryFileSystem(const std::vector<BYTE>& bytes) : m_bytes(bytes) {}

    FileResult Open(const char* path, FileAccess, FileCreation, FileHandle& fd) override {
        if (std::strcmp(path, "KELDOVAR.dat") == 0) {
            fd = kScoreFd;
            return FileResult();
        }
        if (std::strcmp(path, "KELDOVAR.DIB") != 0)
            return FileResult(FileError::NotFound);
        fd = kFd;
        m_position = 0;
        return FileResult();
    }
    FileResult Read(FileHandle fd, void* buffer, std::size_t count, std::size_t& done) override {
        if (fd == kScoreFd) {
            done = 0;
            return FileResult();
        }
        Check(fd == kFd);
        done = m_position < m_bytes.size() ? std::min(count, m_bytes.size() - m_position) : 0;
        if (done != 0)
            std::memcpy(buffer, m_bytes.data() + m_position, done);
        m_position += done;
        return FileResult();
    }
    FileResult Write(FileHandle, const void*, std::size_t, std::size_t&) override {
        return Refused();
    }
    FileResult Seek(FileHandle, std::uint64_t offset) override {
        m_position = std::size_t(offset);
        return FileResult();
    }
    FileResult Close(FileHandle) override { return FileResult(); }
    FileResult GetInfo(FileHandle fd, FileInfo& info) override {
        info = FileInfo();
        info.kind = FileKind::Regular;
        info.size = fd == kFd ? m_bytes.size() : 0;
        return FileResult();
    }
    FileResult GetPathInfo(const char*, FileInfo&) override {
        return FileResult(FileError::NotFound);
    }
    FileResult Lock(FileHandle, FileLockKind) override { return FileResult(); }
    FileResult Truncate(FileHandle, std::uint64_t) override { return Refused(); }
    FileResult Sync(FileHandle) override { return FileResult(); }
    FileResult SetMode(FileHandle, unsigned) override { return Refused(); }
    FileResult SetOwner(FileHandle, std::uint32_t, std::uint32_t) override { return Refused(); }
    FileResult Rename(const char*, const char*) override { return Refused(); }
    FileResult Unlink(const char*) override { return Refused(); }
    FileResult ResolvePath(const char*, std::string&) override {
        return FileResult(FileError::NotFound);
    }
    FileResult SyncDirectory(const char*) override { return FileResult(); }
    FileResult ListDirectory(const char*, std::vector<std::string>& names) override {
        names.clear();
        return FileResult(FileError::NotFound);
    }
    FileResult GetAttributes(const char*, std::vector<FileAttribute>& attributes) override {
        attributes.clear();
        return FileResult();
    }
    FileResult SetAttributes(FileHandle, const std::vector<FileAttribute>&) override {
        return Refused();
    }
    std::uint32_t GetProcessId() override { return 1; }
    std::string GetProfileDirectory() override { return std::string(); }
    std::string DescribeError(const FileResult&) override { return "fuzzed"; }

private:
    static FileResult Refused() { return FileResult(FileError::AccessDenied); }

    static constexpr FileHandle kFd = 3;
    static constexpr FileHandle kScoreFd = 4;
    const std::vector<BYTE>& m_bytes;
    std::size_t m_position = 0;
};

// The smallest sheet the loader takes: the headers, a grey colour table and 333 rows of 1252
// bytes, for the program's own start.
std::vector<BYTE> MakeStartSheet() {
    std::vector<BYTE> sheet(14 + 40 + 1024 + 333 * 1252, 0);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            sheet[at + std::size_t(i)] = BYTE(v >> (8 * i));
    };
    sheet[0] = 'B';
    sheet[1] = 'M';
    put32(2, std::uint32_t(sheet.size()));
    put32(10, 14 + 40 + 1024);
    put32(14, 40);
    put32(18, 1250);
    put32(22, 333);
    sheet[26] = 1;
    sheet[28] = 8;
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c)
            sheet[54 + 4 * std::size_t(i) + std::size_t(c)] = BYTE(i);
    return sheet;
}

// One running program for the whole fuzzing run: its view paints every accepted sheet.
struct Program {
    HeadlessBackend backend{1};
    CTobrell01App app;
    CTobrell01View* view = nullptr;
};

Program* g_pProgram = nullptr;

// Reads every byte of [p, p + n) so that the address sanitizer sees each one.
unsigned Touch(const BYTE* p, std::size_t n) {
    unsigned sum = 0;
    for (std::size_t i = 0; i < n; ++i)
        sum += p[i];
    return sum;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The loader's line for each refused sheet goes nowhere.
    static ScopedDiagnosticSink s_silence([](const std::string&) {});
    static const std::vector<BYTE> s_startSheet = MakeStartSheet();
    MemoryFileSystem fileSystem(s_startSheet);
    ScopedFileSystem scope(fileSystem);
    g_pProgram = new Program;
    Check(g_pProgram->app.Start(g_pProgram->backend, GetAppResources(), {"radozu"}) != FALSE);
    g_pProgram->view = dynamic_cast<CTobrell01View*>(
        g_pProgram->backend.GetWnd(g_pProgram->backend.FindWindow(WindowKind::View)));
    Check(g_pProgram->view != nullptr);
    g_pProgram->backend.RunFor(0);
    return 0;
}

// Paints the accepted sheet as a game in progress would show it, with and without the arrow
// hint, at one of two client sizes (the input chooses which; painting is most of a run's time,
// so one size per input keeps the loader's share of the fuzzing large).
void PaintWithTheSheet(CTobrell01View& view, BYTE choice, BYTE more) {
    HeadlessBackend& backend = g_pProgram->backend;
    view.m_nGameState = GAME_PLAYING;
    view.m_nPose = 1 + choice % 5;
    view.m_nCommand = 1 + (choice / 5) % 9;
    const CSize size = (more & 1) != 0 ? CSize(97, 410) : CSize(250, 333);
    backend.ResizeClient(view.m_hWnd, size.cx, size.cy);
    for (BOOL arrows : {FALSE, TRUE}) {
        view.m_bShowArrows = arrows;
        view.m_bPartialPaint = (choice & 0x80) != 0;
        view.Invalidate(choice & 0x40 ? FALSE : TRUE);
        backend.RunFor(0);
    }
    view.m_nGameState = GAME_IDLE;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4)
        return 0;
    const std::size_t padding = ReadUInt32LE(data) % (1u << 20);
    std::vector<BYTE> file(data + 4, data + size);
    file.resize(file.size() + padding, 0);

    MemoryFileSystem fileSystem(file);
    ScopedFileSystem scope(fileSystem);
    CTobrell01View& view = *g_pProgram->view;
    // The view loads the sheet anew, as its creation would; the previous one goes first.
    if (view.m_hPalette != nullptr)
        DeleteObject(view.m_hPalette);
    view.m_hPalette = nullptr;
    view.m_pSpriteFile.Reset();
    view.m_pSpriteInfo = nullptr;
    view.m_nSpriteFileLen = 0;
    try {
        view.LoadSpriteSheet();
    } catch (const CFileException& e) {
        Check(e.m_cause == CFileException::invalidFile);
        // Nothing is painted from a refused sheet; the next input replaces it.
        return 0;
    }

    // Accepted: what the paint and the palette read lies inside the buffer.
    Check(view.m_nSpriteFileLen == file.size());
    Check(view.m_pSpriteInfo == view.m_pSpriteFile.Get() + 14);
    Check(view.m_hPalette != nullptr && view.m_hPalette->GetEntryCount() == 256);
    const BYTE* bytes = view.m_pSpriteFile.Get();
    const BITMAPINFO* info = GetDibInfo(view.m_pSpriteInfo);
    Check(IsDrawableDib(info));
    unsigned sum = Touch(bytes, 14 + GetDibHeaderBytes(info));
    sum += Touch(view.m_pSpriteInfo + (GetDibInfoSize(info) & 0xFFFF), 1024);
    const BYTE* pixels = bytes + ReadUInt32LE(bytes + 10);
    sum += Touch(pixels, std::max<std::size_t>(333 * 1252, GetDibPixelBytes(info)));
    PaintWithTheSheet(view, data[0], data[1]);
    return int(sum & 0);
}
