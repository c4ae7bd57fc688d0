// Fuzz target for the sprite-sheet loader: any bytes at all as KELDOVAR.DIB, served from memory
// through the file seam. A sheet the loader accepts must let the paint read everything it reads
// (the header, the colour table, the pixel rows of the fixed frames and of the header's own
// size) inside the buffer; a sheet it refuses must leave with a file exception and nothing else.
//
// The first four bytes of an input are not part of the file: their little-endian value, modulo
// 1 MiB, is a number of zero bytes appended to the rest. A valid sheet needs some 417,000 bytes
// of pixel rows, and this lets a seed of a thousand bytes stand for one.

#include "framework/CFileException.h"
#include "framework/FileSystem.h"
#include "framework/gdi/CPaletteObject.h"
#include "framework/gdi/Dib.h"
#include "game/CTobrell01View.h"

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

// One file, KELDOVAR.DIB, in memory; every other name is missing.
class MemoryFileSystem : public FileSystem {
public:
    explicit MemoryFileSystem(const std::vector<BYTE>& bytes) : m_bytes(bytes) {}

    FileResult Open(const char* path, FileAccess, FileCreation, FileHandle& fd) override {
        if (std::strcmp(path, "KELDOVAR.DIB") != 0)
            return FileResult(FileError::NotFound);
        fd = kFd;
        m_position = 0;
        return FileResult();
    }
    FileResult Read(FileHandle fd, void* buffer, std::size_t count, std::size_t& done) override {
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
    FileResult GetInfo(FileHandle, FileInfo& info) override {
        info = FileInfo();
        info.kind = FileKind::Regular;
        info.size = m_bytes.size();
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
    std::uint32_t GetProcessId() override { return 1; }
    std::string GetProfileDirectory() override { return std::string(); }
    std::string DescribeError(const FileResult&) override { return "fuzzed"; }

private:
    static FileResult Refused() { return FileResult(FileError::AccessDenied); }

    static constexpr FileHandle kFd = 3;
    const std::vector<BYTE>& m_bytes;
    std::size_t m_position = 0;
};

// Reads every byte of [p, p + n) so that the address sanitizer sees each one.
unsigned Touch(const BYTE* p, std::size_t n) {
    unsigned sum = 0;
    for (std::size_t i = 0; i < n; ++i)
        sum += p[i];
    return sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4)
        return 0;
    const std::size_t padding = ReadUInt32LE(data) % (1u << 20);
    std::vector<BYTE> file(data + 4, data + size);
    file.resize(file.size() + padding, 0);

    MemoryFileSystem fileSystem(file);
    ScopedFileSystem scope(fileSystem);
    CTobrell01View view;
    try {
        view.LoadSpriteSheet();
    } catch (const CFileException& e) {
        Check(e.m_cause == CFileException::invalidFile);
        return 0;
    }

    // Accepted: what the paint and the palette read lies inside the buffer.
    Check(view.m_nSpriteFileLen == file.size());
    Check(view.m_pSpriteInfo == view.m_pSpriteFile.get() + 14);
    Check(view.m_hPalette != nullptr && view.m_hPalette->GetEntryCount() == 256);
    const BYTE* bytes = view.m_pSpriteFile.get();
    const BITMAPINFO* info = GetDibInfo(view.m_pSpriteInfo);
    Check(IsDrawableDib(info));
    unsigned sum = Touch(bytes, 14 + GetDibHeaderBytes(info));
    sum += Touch(view.m_pSpriteInfo + (GetDibInfoSize(info) & 0xFFFF), 1024);
    const BYTE* pixels = bytes + ReadUInt32LE(bytes + 10);
    sum += Touch(pixels, std::max<std::size_t>(333 * 1252, GetDibPixelBytes(info)));
    return int(sum & 0);
}
