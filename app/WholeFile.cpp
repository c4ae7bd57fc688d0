/*
 * Reads a file to its end in 64 KiB pieces, or replaces one by renaming a finished new file over
 * it. A FileResult tests true when it holds an error, and the first error is what the caller gets.
 */
#include "app/WholeFile.h"

#include <array>

FileResult ReadWholeFile(const std::string& path, std::string& bytes) {
    FileSystem& files = GetFileSystem();
    FileHandle in = kNoFile;
    if (FileResult result =
            files.Open(path.c_str(), FileAccess::Read, FileCreation::OpenExisting, in))
        return result;
    // A failed open leaves bytes as it was; a failed read leaves the part read so far.
    bytes.clear();
    FileResult result;
    std::array<char, 1 << 16> buffer;
    for (;;) {
        std::size_t got = 0;
        if ((result = files.Read(in, buffer.data(), buffer.size(), got)) || got == 0)
            break;
        bytes.append(buffer.data(), got);
    }
    files.Close(in);
    return result;
}

FileResult ReplaceWholeFile(const std::string& path, const std::string& bytes, unsigned mode) {
    FileSystem& files = GetFileSystem();
    const std::string temporary = path + "." + std::to_string(files.GetProcessId()) + ".tmp";
    FileHandle out = kNoFile;
    // Returning here skips the Unlink below, so a file this call did not create stays.
    if (FileResult result =
            files.Open(temporary.c_str(), FileAccess::Write, FileCreation::CreateNew, out))
        return result;
    FileResult result;
    // A write may take only part: if 4 of 10 bytes go, the next starts at 4 with 6 left.
    for (std::size_t written = 0; !result && written < bytes.size();) {
        std::size_t done = 0;
        result = files.Write(out, bytes.data() + written, bytes.size() - written, done);
        if (!result && done == 0)
            result = FileResult(FileError::DiskFull); // a write that takes nothing would never end
        written += done;
    }
    if (!result)
        result = files.SetMode(out, mode);
    if (!result)
        result = files.Sync(out);
    // Closed even after an error, so the handle is not leaked.
    const FileResult closed = files.Close(out);
    if (!result)
        result = closed;
    if (!result)
        result = files.Rename(temporary.c_str(), path.c_str());
    if (result)
        files.Unlink(temporary.c_str());
    return result;
}
