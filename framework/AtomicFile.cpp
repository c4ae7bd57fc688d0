#include "framework/AtomicFile.h"

#include "framework/CFile.h"
#include "framework/CFileException.h"
#include "framework/FileSystem.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <new>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr char kTemporarySuffix[] = ".tmp";

std::string DirectoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsDigits(std::string_view text, bool hexadecimal) {
    if (text.empty())
        return false;
    for (char c : text) {
        const bool digit = c >= '0' && c <= '9';
        const bool hex = (c >= 'a' && c <= 'f');
        if (!digit && !(hexadecimal && hex))
            return false;
    }
    return true;
}

// Whether name is one that CreateTemporaryFile gives for the file named base:
// "<base>.<process id in decimal>-<hexadecimal>.tmp".
bool IsTemporaryNameFor(const std::string& name, const std::string& base) {
    const std::size_t suffix = sizeof kTemporarySuffix - 1;
    if (name.size() <= base.size() + 1 + suffix || name.compare(0, base.size(), base) != 0 ||
        name[base.size()] != '.' || name.compare(name.size() - suffix, suffix, kTemporarySuffix))
        return false;
    const std::string_view middle =
        std::string_view(name).substr(base.size() + 1, name.size() - base.size() - 1 - suffix);
    const std::size_t dash = middle.find('-');
    return dash != std::string_view::npos && IsDigits(middle.substr(0, dash), false) &&
           IsDigits(middle.substr(dash + 1), true);
}

// Creates a new file with a name not in use beside target and locks it; stores its name and
// handle. The lock is what tells a later start that this file belongs to a save in progress.
FileResult CreateTemporaryFile(FileSystem& fileSystem, const std::string& target, std::string& name,
                               FileHandle& handle) {
    static unsigned s_nSequence = 0;
    const std::uint64_t seed =
        std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    FileResult rc(FileError::AlreadyExists);
    for (int attempt = 0; attempt < 100 && rc.error == FileError::AlreadyExists; ++attempt) {
        char middle[48];
        std::snprintf(middle, sizeof middle, ".%u-%llx", unsigned(fileSystem.GetProcessId()),
                      (unsigned long long)(((seed & 0xFFFFFFFFFFull) << 16) ^ ++s_nSequence));
        name = target + middle + kTemporarySuffix;
        // Only the owner may read the half-written file; it gets the target's bits at the end.
        rc = fileSystem.Open(name.c_str(), FileAccess::Write, FileCreation::CreateNew, handle);
    }
    if (rc)
        return rc;
    if (FileResult locked = fileSystem.Lock(handle, FileLockKind::Exclusive)) {
        fileSystem.Close(handle);
        fileSystem.Unlink(name.c_str());
        handle = kNoFile;
        return locked;
    }
    return FileResult();
}

FileResult WriteAll(FileSystem& fileSystem, FileHandle handle, std::span<const BYTE> bytes) {
    std::size_t total = 0;
    while (total < bytes.size()) {
        std::size_t done = 0;
        if (FileResult rc =
                fileSystem.Write(handle, bytes.data() + total, bytes.size() - total, done))
            return rc;
        if (done == 0)
            return FileResult(FileError::DiskFull);
        total += done;
    }
    return FileResult();
}

// Whether the new file at temporary (open as handle) has the old file's permission bits and
// exactly its extended attributes; a failure (Other) when it does not.
FileResult CheckSameAccess(FileSystem& fileSystem, FileHandle handle, const std::string& temporary,
                           const FileInfo& targetInfo, const std::vector<FileAttribute>& attributes) {
    FileInfo made;
    if (FileResult rc = fileSystem.GetInfo(handle, made))
        return rc;
    std::vector<FileAttribute> madeAttributes;
    if (FileResult rc = fileSystem.GetAttributes(temporary.c_str(), madeAttributes))
        return rc;
    if (made.mode != targetInfo.mode || madeAttributes != attributes)
        return FileResult(FileError::Other);
    return FileResult();
}

// How far a replacement got: replaced is set once the new content has the target's name, after
// which the old content is gone whatever else fails.
struct ReplaceOutcome {
    FileResult result;
    bool replaced = false;
};

// The replacement of the file target (a resolved path) whose present state is targetInfo.
ReplaceOutcome TryReplace(FileSystem& fileSystem, const std::string& target,
                          const FileInfo& targetInfo, std::span<const BYTE> bytes) {
    ReplaceOutcome outcome;
    // Extended attributes: an access control list (a second player given write access, say),
    // security labels, the user's own. The new file gets exactly the old one's, or the file is
    // not replaced at all.
    std::vector<FileAttribute> attributes;
    if ((outcome.result = fileSystem.GetAttributes(target.c_str(), attributes)))
        return outcome;
    std::string temporary;
    FileHandle handle = kNoFile;
    if ((outcome.result = CreateTemporaryFile(fileSystem, target, temporary, handle)))
        return outcome;

    FileResult rc = WriteAll(fileSystem, handle, bytes);
    // The new file is made by this process, so it has this process's owner and group; it gets
    // the old file's, so that a save by another user (root, say) takes the file from no one.
    // Where that is not allowed the replacement is given up, before the name is touched.
    FileInfo made;
    if (!rc)
        rc = fileSystem.GetInfo(handle, made);
    if (!rc && (made.owner != targetInfo.owner || made.group != targetInfo.group))
        rc = fileSystem.SetOwner(handle, targetInfo.owner, targetInfo.group);
    // After the owner, since a change of owner clears the set-user-id and set-group-id bits.
    if (!rc)
        rc = fileSystem.SetMode(handle, targetInfo.mode);
    // After the bits, since setting them changes an access control list's mask, and setting a
    // list changes the group's bits. This also removes what the new file took from its folder
    // (a default access control list) and the old one did not have.
    if (!rc)
        rc = fileSystem.SetAttributes(handle, attributes);
    // The replacement must give no one more (or less) access than the file gave: only an exact
    // match of bits and attributes, read back from the new file, lets it take the name.
    if (!rc)
        rc = CheckSameAccess(fileSystem, handle, temporary, targetInfo, attributes);
    if (!rc)
        rc = fileSystem.Sync(handle);
    if (!rc)
        rc = fileSystem.Rename(temporary.c_str(), target.c_str());
    if (rc) {
        fileSystem.Close(handle);
        fileSystem.Unlink(temporary.c_str());
        outcome.result = rc;
        return outcome;
    }
    outcome.replaced = true;

    // The new content is in place now. Without the directory flush the rename itself might not
    // survive a crash, so a failure here is still reported. The temporary file's handle (and its
    // lock, which now guards the target) is let go only at the end; a close can report a failed
    // write of its own (on a network file system, say), so its result counts too.
    rc = fileSystem.SyncDirectory(DirectoryOf(target).c_str());
    FileResult closeResult = fileSystem.Close(handle);
    outcome.result = rc ? rc : closeResult;
    return outcome;
}

// Reads the bytes of the open file from offset to length; false when any step fails.
bool ReadRange(FileSystem& fileSystem, FileHandle handle, std::uint64_t offset,
               std::uint64_t length, std::vector<BYTE>& out) {
    if (offset >= length)
        return true;
    if (fileSystem.Seek(handle, offset))
        return false;
    const std::size_t start = out.size();
    out.resize(start + std::size_t(length - offset));
    std::size_t total = 0;
    while (start + total < out.size()) {
        std::size_t done = 0;
        if (fileSystem.Read(handle, out.data() + start + total, out.size() - start - total, done))
            return false;
        if (done == 0)
            break;
        total += done;
    }
    // A file that shrank meanwhile is what it now is; one that grew is read no further than the
    // length it had, so a file that never ends cannot make the save read without limit.
    out.resize(start + total);
    return true;
}

// The most old bytes beyond the new ones that a replacement carries over. Every table a game
// writes is well under 1 KiB, so only an edited or damaged file has more; for such a file the
// in-place rewrite gives the same result without copying (or reading) its tail: it writes the
// table's bytes only, and a sparse file stays sparse.
constexpr std::uint64_t kMaxCarriedTail = 8 * 1024;

// The content an in-place rewrite would leave: bytes, then the file's old bytes beyond them.
// False when they cannot be read (a file its saver may write but not read, say), when the name
// no longer leads to the file held open, when the tail is longer than a replacement carries,
// or when there is no memory for it.
bool ReadRewrittenContent(FileSystem& fileSystem, const std::string& target, const FileInfo& held,
                          std::span<const BYTE> bytes, std::vector<BYTE>& content) {
    if (held.size > bytes.size() && held.size - bytes.size() > kMaxCarriedTail)
        return false;
    try {
        content.reserve(std::size_t(std::max<std::uint64_t>(held.size, bytes.size())));
    } catch (const std::bad_alloc&) {
        return false;
    }
    content.assign(bytes.begin(), bytes.end());
    if (held.size <= bytes.size())
        return true;
    FileHandle handle = kNoFile;
    if (fileSystem.Open(target.c_str(), FileAccess::Read, FileCreation::OpenExisting, handle))
        return false;
    FileInfo info;
    bool ok = !fileSystem.GetInfo(handle, info) && info.device == held.device &&
              info.node == held.node &&
              ReadRange(fileSystem, handle, bytes.size(), held.size, content);
    // Nothing was written through this handle, so a failing close loses nothing.
    fileSystem.Close(handle);
    return ok;
}

// The classic rewrite through the held file: the new bytes over the old ones from the start,
// the old bytes beyond them left as they are, then everything put on the disk. The part that
// lengthens the file is written first, so that a disk too full for it fails the save before
// any old byte has changed (and the file gets its old length back).
void RewriteInPlace(CFile& file, std::uint64_t oldSize, std::span<const BYTE> bytes) {
    const std::size_t kept = std::size_t(std::min<std::uint64_t>(oldSize, bytes.size()));
    if (bytes.size() > kept) {
        file.Seek(kept, CFile::begin);
        try {
            file.Write(bytes.data() + kept, UINT(bytes.size() - kept));
        } catch (const CFileException&) {
            try {
                file.SetLength(oldSize);
            } catch (const CFileException&) {
                // The first failure is the one to report; the old bytes are intact either way.
            }
            throw;
        }
    }
    file.Seek(0, CFile::begin);
    file.Write(bytes.data(), UINT(kept));
    file.Flush();
    file.Close();
}

// How often a save opens the file at its name again because another saver had replaced it
// between the open and the lock. Each time means another save completed in that moment, so a
// few are plenty; a name that keeps changing is reported as held by another program.
constexpr int kMaxReopens = 8;

// Whether the name path leads to the file held open: the same device and node, still linked.
// False also when the file cannot be looked at, which the reopen then reports by its cause.
bool HeldFileIsAtName(FileSystem& fileSystem, const FileInfo& held, const char* path) {
    FileInfo atName;
    return held.linkCount > 0 && !fileSystem.GetPathInfo(path, atName) &&
           atName.device == held.device && atName.node == held.node;
}

// The lock is taken after the open, so another saver may have renamed a new file over the name
// in between: the lock then guards a file that has no name any more, and a rewrite of it would
// be a save nobody can read. Once locked, the file at the name cannot be replaced by another
// saver (each holds the lock until its new content has the name), so the check after the lock
// settles it; if it fails, the file at the name is opened and locked afresh. Returns what the
// system knows of the file finally held.
FileInfo HoldFileAtName(CFile& file, const char* path) {
    FileSystem& fileSystem = GetFileSystem();
    for (int reopens = 0;; ++reopens) {
        FileInfo held;
        bool gone = false;
        try {
            held = file.GetFileInfo();
        } catch (const CFileException&) {
            gone = true; // a system whose handle of a replaced file can do nothing but close
        }
        if (!gone && HeldFileIsAtName(fileSystem, held, path))
            return held;
        file.Abort();
        if (reopens == kMaxReopens)
            CFileException::ThrowFileError(FileResult(FileError::SharingViolation), path);
        CFileException error;
        if (!file.Open(path, CFile::modeWrite | CFile::shareExclusive, &error))
            throw error;
    }
}

} // namespace

void ReplaceFileContents(const char* path, std::span<const BYTE> bytes) {
    assert(path != nullptr && "ReplaceFileContents needs a file name");
    FileSystem& fileSystem = GetFileSystem();

    // The temporary file must lie in the target's own directory, since rename cannot cross
    // file systems; a link is therefore resolved first, and the link itself stays as it is.
    std::string target;
    if (FileResult rc = fileSystem.ResolvePath(path, target))
        CFileException::ThrowFileError(rc, path);
    FileInfo info;
    if (FileResult rc = fileSystem.GetPathInfo(target.c_str(), info))
        CFileException::ThrowFileError(rc, path);
    if (info.kind != FileKind::Regular)
        CFileException::ThrowFileError(FileResult(FileError::NotRegularFile), path);

    const ReplaceOutcome outcome = TryReplace(fileSystem, target, info, bytes);
    if (outcome.result)
        CFileException::ThrowFileError(outcome.result, path);
}

void RewriteFileStart(CFile& file, const char* path, std::span<const BYTE> bytes) {
    assert(path != nullptr && "RewriteFileStart needs a file name");
    assert(file.IsOpen() && "RewriteFileStart needs the file open for writing");
    FileSystem& fileSystem = GetFileSystem();
    const FileInfo held = HoldFileAtName(file, path);
    RemoveLeftoverTemporaries(path);

    // The replacement must be indistinguishable from the rewrite: the name still leads to the
    // file held open, no other name shares its content, and its old bytes can be carried over.
    std::string target;
    FileInfo atName;
    std::vector<BYTE> content;
    if (held.kind == FileKind::Regular && held.linkCount == 1 &&
        !fileSystem.ResolvePath(path, target) && !fileSystem.GetPathInfo(target.c_str(), atName) &&
        atName.device == held.device && atName.node == held.node &&
        ReadRewrittenContent(fileSystem, target, held, bytes, content)) {
        const ReplaceOutcome outcome = TryReplace(fileSystem, target, held, content);
        if (outcome.replaced) {
            // Nothing was written through the held file, which only kept the lock: a close
            // cannot lose anything.
            file.Abort();
            if (outcome.result)
                CFileException::ThrowFileError(outcome.result, path);
            return;
        }
        // Nothing was touched: the rewrite in place below still saves the bytes.
    }
    RewriteInPlace(file, held.size, bytes);
}

void RemoveLeftoverTemporaries(const char* path) {
    assert(path != nullptr && "RemoveLeftoverTemporaries needs a file name");
    FileSystem& fileSystem = GetFileSystem();
    std::string target;
    if (fileSystem.ResolvePath(path, target))
        return;
    const std::string directory = DirectoryOf(target);
    const std::string base = NameOf(target);
    std::vector<std::string> names;
    if (fileSystem.ListDirectory(directory.c_str(), names))
        return;
    for (const std::string& name : names) {
        if (!IsTemporaryNameFor(name, base))
            continue;
        const std::string full = directory + "/" + name;
        FileHandle handle = kNoFile;
        if (fileSystem.Open(full.c_str(), FileAccess::Read, FileCreation::OpenExisting, handle))
            continue;
        // A save in progress holds its temporary file's lock until the file has its final name;
        // a file whose lock can be taken belongs to a save that died. It is removed while the
        // lock is held, so that no save can take it up in between.
        if (!fileSystem.Lock(handle, FileLockKind::Exclusive))
            fileSystem.Unlink(full.c_str());
        fileSystem.Close(handle);
    }
}
