/*
 * Turns the portable file calls into native Win32 ones and keeps a table of open files, keyed by
 * the handle numbers that Open gives out. Each entry holds the native file, its absolute path,
 * access, share mode and position, enough to close the file and open it again behind an unchanged
 * handle. Lock and Rename depend on that, since a share mode is fixed at the open and an open
 * handle can block a move. The methods that use the table hold m_mutex for their whole length,
 * native call included. A FileStatus tests true when the call failed, so "if (status)" is the
 * error path throughout.
 */
#include "platform/win32/Win32FileSystem.h"

#include "platform/win32/Win32Text.h"

using Win32Native::FileFailure;
using Win32Native::FileSharing;
using Win32Native::FileStatus;

namespace {

// The system's own number travels beside the portable kind, so DescribeError can still word a
// failure that has only the kind Other. Success gives a default FileResult and drops the code.
FileResult ResultOf(const FileStatus& status) {
    FileError error = FileError::None;
    switch (status.failure) {
    case FileFailure::None:
        return FileResult();
    case FileFailure::NotFound:
        error = FileError::NotFound;
        break;
    case FileFailure::AccessDenied:
        error = FileError::AccessDenied;
        break;
    case FileFailure::SharingViolation:
        error = FileError::SharingViolation;
        break;
    case FileFailure::DiskFull:
        error = FileError::DiskFull;
        break;
    case FileFailure::TooManyOpenFiles:
        error = FileError::TooManyOpenFiles;
        break;
    case FileFailure::AlreadyExists:
        error = FileError::AlreadyExists;
        break;
    case FileFailure::NotRegularFile:
        error = FileError::NotRegularFile;
        break;
    case FileFailure::Other:
        error = FileError::Other;
        break;
    }
    return FileResult(error, std::int32_t(status.code));
}

// ERROR_DIRECTORY: the code the native half gives a folder opened as a file.
constexpr std::int32_t kErrorDirectory = 267;

// ERROR_INVALID_HANDLE, for a handle this file system never gave out.
FileResult BadHandle() {
    return FileResult(FileError::Other, 6);
}

// What a handle of a file that was replaced by a rename can still do: nothing but close.
FileResult FileGone() {
    return FileResult(FileError::NotFound, 2);
}

// The numbers are those OpenNativeFile expects. Open also compares them, with 0 meaning a handle
// that cannot write.
int AccessOf(FileAccess access) {
    switch (access) {
    case FileAccess::Read:
        return 0;
    case FileAccess::Write:
        return 1;
    case FileAccess::ReadWrite:
        return 2;
    }
    return 0;
}

// Open passes these to OpenNativeFile. The reopenings in Lock and Rename pass a plain 0, open
// existing, so that they neither create a file nor empty one.
int CreationOf(FileCreation creation) {
    switch (creation) {
    case FileCreation::OpenExisting:
        return 0;
    case FileCreation::OpenOrCreate:
        return 1;
    case FileCreation::CreateAlways:
        return 2;
    case FileCreation::CreateNew:
        return 3;
    }
    return 0;
}

// Entries need an absolute path because Lock and Rename open the file again later, when the
// current folder may be another one. Links are left unresolved, as resolving them would require
// the file to exist and Open may be about to create it. If the system cannot make the path
// absolute, the widened text is used as it is and the following native call reports the error.
std::wstring FullPathOf(const char* path) {
    std::wstring wide = WidenText(std::string_view(path));
    std::wstring full;
    if (Win32Native::GetFullNativePath(wide, false, full))
        return wide;
    return full;
}

// The directory flag is tested first, so it wins over the regular one. The mode has only two
// possible values: a file set to 0644 reads back as 0666.
FileInfo InfoOf(const Win32Native::NativeFileInfo& native) {
    FileInfo info;
    info.kind = native.directory ? FileKind::Directory
                : native.regular ? FileKind::Regular
                                 : FileKind::Other;
    info.size = native.size;
    info.linkCount = native.links;
    // The system knows only the read-only attribute; owners do not exist in this sense.
    info.mode = native.readOnly ? 0444u : 0666u;
    info.device = native.volume;
    info.node = native.index;
    return info;
}

} // namespace

// Closes what callers left open. Entries whose file is null have nothing to close. The mutex is
// not taken, so no other thread may still be inside a call.
Win32FileSystem::~Win32FileSystem() {
    for (auto& [handle, entry] : m_entries)
        if (entry.file != nullptr)
            Win32Native::CloseNativeFile(entry.file);
}

// The pointer is good only while the caller holds m_mutex, because Close erases entries.
Win32FileSystem::Entry* Win32FileSystem::Find(FileHandle handle) {
    auto it = m_entries.find(handle);
    return it == m_entries.end() ? nullptr : &it->second;
}

// An entry with sharing All holds no lock of its own and is passed over, as is one without a
// native file.
Win32FileSystem::Entry* Win32FileSystem::FindLockHolder(const std::wstring& path) {
    for (auto& [handle, entry] : m_entries)
        if (entry.file != nullptr && entry.sharing != FileSharing::All &&
            Win32Native::IsSameNativePath(entry.path, path))
            return &entry;
    return nullptr;
}

FileResult Win32FileSystem::Open(const char* path, FileAccess access, FileCreation creation,
                                 FileHandle& handle) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Set first, so that every failing return leaves the caller with kNoFile.
    handle = kNoFile;
    Entry entry;
    entry.path = FullPathOf(path);
    entry.access = AccessOf(access);
    FileStatus status = Win32Native::OpenNativeFile(entry.path, entry.access, CreationOf(creation),
                                                    FileSharing::All, entry.file);
    // CreateNew is left out because it promises a file that did not exist before, which a second
    // handle to a locked file can never be.
    if (status.failure == FileFailure::SharingViolation && creation != FileCreation::CreateNew) {
        // Refused because this process holds the file locked: another handle of that file.
        if (Entry* holder = FindLockHolder(entry.path);
            holder != nullptr && (entry.access == 0 || holder->access != 0)) {
            // A duplicate has the holder's access, not the requested one, hence the test above.
            // Asking to write (1 or 2) when the holder only reads (0) leaves the sharing violation
            // standing as the result.
            status = Win32Native::DuplicateNativeFile(holder->file, entry.file);
            // The new entry claims no lock, so FindLockHolder keeps finding the handle that took
            // it.
            entry.sharing = FileSharing::All;
        }
    }
    if (status)
        return ResultOf(status);
    // A number is used up only by a successful open and is not given out again after Close, so a
    // stale handle is answered with BadHandle instead of reaching another file.
    handle = m_nextHandle++;
    m_entries.emplace(handle, std::move(entry));
    return FileResult();
}

FileResult Win32FileSystem::Read(FileHandle handle, void* buffer, std::size_t count,
                                 std::size_t& done) {
    std::lock_guard<std::mutex> lock(m_mutex);
    done = 0;
    Entry* entry = Find(handle);
    if (entry == nullptr)
        return BadHandle();
    if (entry->file == nullptr)
        return FileGone();
    FileStatus status =
        Win32Native::ReadNativeFile(entry->file, entry->position, buffer, count, done);
    // The position moves by what was really read, even when the call reports a failure. From
    // position 100, a request for 50 bytes that yields 20 leaves it at 120.
    entry->position += done;
    return ResultOf(status);
}

FileResult Win32FileSystem::Write(FileHandle handle, const void* buffer, std::size_t count,
                                  std::size_t& done) {
    std::lock_guard<std::mutex> lock(m_mutex);
    done = 0;
    Entry* entry = Find(handle);
    if (entry == nullptr)
        return BadHandle();
    if (entry->file == nullptr)
        return FileGone();
    FileStatus status =
        Win32Native::WriteNativeFile(entry->file, entry->position, buffer, count, done);
    // As in Read, a partial write advances the position by the bytes written, so a retry must pass
    // only the rest of the buffer.
    entry->position += done;
    return ResultOf(status);
}

// Only the stored position changes; the system is not asked. The offset counts from the start of
// the file and is not checked against its size.
FileResult Win32FileSystem::Seek(FileHandle handle, std::uint64_t offset) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Entry* entry = Find(handle);
    if (entry == nullptr)
        return BadHandle();
    entry->position = offset;
    return FileResult();
}

FileResult Win32FileSystem::Close(FileHandle handle) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_entries.find(handle);
    if (it == m_entries.end())
        return BadHandle();
    // Copied out before the erase destroys the entry. The handle is gone even if the native close
    // then fails, so a second Close gets BadHandle.
    Win32Native::NativeFile file = it->second.file;
    m_entries.erase(it);
    return file != nullptr ? ResultOf(Win32Native::CloseNativeFile(file)) : FileResult();
}

FileResult Win32FileSystem::GetInfo(FileHandle handle, FileInfo& info) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Entry* entry = Find(handle);
    if (entry == nullptr)
        return BadHandle();
    if (entry->file == nullptr)
        return FileGone();
    Win32Native::NativeFileInfo native;
    // On failure info is left as the caller had it.
    if (FileStatus status = Win32Native::GetNativeFileInfo(entry->file, native))
        return ResultOf(status);
    info = InfoOf(native);
    return FileResult();
}

// Needs no mutex, as it works on the path alone and touches no entry.
FileResult Win32FileSystem::GetPathInfo(const char* path, FileInfo& info) {
    Win32Native::NativeFileInfo native;
    if (FileStatus status =
            Win32Native::GetNativePathInfo(WidenText(std::string_view(path)), native))
        return ResultOf(status);
    info = InfoOf(native);
    return FileResult();
}

// Takes a lock or changes its kind; neither kind maps to sharing All, so a lock ends with Close.
// The handle number and position survive the reopening because they live in the table, not in the
// native file.
FileResult Win32FileSystem::Lock(FileHandle handle, FileLockKind kind) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Entry* entry = Find(handle);
    if (entry == nullptr)
        return BadHandle();
    if (entry->file == nullptr)
        return FileGone();
    const FileSharing wanted =
        kind == FileLockKind::Exclusive ? FileSharing::None : FileSharing::ReadOnly;
    // The lock is already held, so the file is not closed and reopened for nothing.
    if (entry->sharing == wanted)
        return FileResult();
    // A share mode is given at the open: the file is opened again with the one the lock needs.
    // Until then this process's own handle would be in its way.
    Win32Native::CloseNativeFile(entry->file);
    // Cleared at once, so the entry never keeps a closed native handle that a later call or the
    // destructor would use again.
    entry->file = nullptr;
    Win32Native::NativeFile locked = nullptr;
    FileStatus status = Win32Native::OpenNativeFile(entry->path, entry->access, 0, wanted, locked);
    if (!status) {
        entry->file = locked;
        entry->sharing = wanted;
        return FileResult();
    }
    // Refused: the handle stays what it was, without a lock.
    Win32Native::OpenNativeFile(entry->path, entry->access, 0, entry->sharing, entry->file);
    return ResultOf(status);
}

// The position stays where it was. After writing 500 bytes and truncating to 0, the next Write
// still starts at 500 unless Seek comes first.
FileResult Win32FileSystem::Truncate(FileHandle handle, std::uint64_t length) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Entry* entry = Find(handle);
    if (entry == nullptr)
        return BadHandle();
    if (entry->file == nullptr)
        return FileGone();
    return ResultOf(Win32Native::SetNativeFileLength(entry->file, length));
}

FileResult Win32FileSystem::Sync(FileHandle handle) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Entry* entry = Find(handle);
    if (entry == nullptr)
        return BadHandle();
    if (entry->file == nullptr)
        return FileGone();
    return ResultOf(Win32Native::FlushNativeFile(entry->file));
}

// Mode 0444 has no 0200 bit and makes the file read-only; 0644 has it and clears the attribute.
// The other bits are ignored.
FileResult Win32FileSystem::SetMode(FileHandle handle, unsigned mode) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Entry* entry = Find(handle);
    if (entry == nullptr)
        return BadHandle();
    if (entry->file == nullptr)
        return FileGone();
    // Only the owner's write bit has a counterpart: the read-only attribute.
    return ResultOf(Win32Native::SetNativeReadOnly(entry->file, (mode & 0200u) == 0));
}

FileResult Win32FileSystem::SetOwner(FileHandle handle, std::uint32_t, std::uint32_t) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Every file reports the saver as its owner, so there is never an owner to give.
    return Find(handle) != nullptr ? FileResult() : BadHandle();
}

// Tries the plain move first and touches this process's handles only if that is refused in a way
// an open handle can cause. Then it closes those on either path, moves again and reopens what
// still has a file.
FileResult Win32FileSystem::Rename(const char* from, const char* to) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::wstring source = FullPathOf(from);
    const std::wstring target = FullPathOf(to);
    FileStatus status = Win32Native::MoveNativeFile(source, target);
    if (!status || (status.failure != FileFailure::AccessDenied &&
                    status.failure != FileFailure::SharingViolation))
        return ResultOf(status);
    // This process's own handles may be what is in the way.
    std::vector<Entry*> moved;
    // Pointers into the map stay valid here: the mutex is held and nothing is inserted or erased
    // before the end.
    std::vector<Entry*> replaced;
    for (auto& [handle, entry] : m_entries) {
        if (entry.file == nullptr)
            continue;
        if (Win32Native::IsSameNativePath(entry.path, source))
            moved.push_back(&entry);
        else if (Win32Native::IsSameNativePath(entry.path, target))
            replaced.push_back(&entry);
    }
    // None of our handles is involved, so a second try would change nothing and the first refusal
    // stands.
    if (moved.empty() && replaced.empty())
        return ResultOf(status);
    for (Entry* entry : moved) {
        Win32Native::CloseNativeFile(entry->file);
        entry->file = nullptr;
    }
    for (Entry* entry : replaced) {
        Win32Native::CloseNativeFile(entry->file);
        entry->file = nullptr;
    }
    // Both groups must be closed before this call, since one remaining handle could refuse the
    // move again.
    status = Win32Native::MoveNativeFile(source, target);
    // A true status means the move failed, so the handles go back to the old name. Otherwise they
    // follow the file to the new one, and the replaced entries keep their null file, which later
    // calls answer with FileGone.
    const std::wstring& movedPath = status ? source : target;
    for (Entry* entry : moved) {
        entry->path = movedPath;
        Win32Native::OpenNativeFile(entry->path, entry->access, 0, entry->sharing, entry->file);
    }
    if (status) {
        // Nothing moved: the old file is there again for its handles.
        for (Entry* entry : replaced)
            Win32Native::OpenNativeFile(entry->path, entry->access, 0, entry->sharing, entry->file);
    }
    return ResultOf(status);
}

// Open handles of the file are not looked at or closed; whether it can be deleted is the system's
// answer.
FileResult Win32FileSystem::Unlink(const char* path) {
    return ResultOf(Win32Native::DeleteNativeFile(WidenText(std::string_view(path))));
}

// Unlike FullPathOf, this resolves links, so the file must exist. A failure is returned and
// resolved stays unchanged.
FileResult Win32FileSystem::ResolvePath(const char* path, std::string& resolved) {
    std::wstring full;
    if (FileStatus status =
            Win32Native::GetFullNativePath(WidenText(std::string_view(path)), true, full))
        return ResultOf(status);
    resolved = std::string(NarrowText(full).View());
    return FileResult();
}

FileResult Win32FileSystem::SyncDirectory(const char*) {
    // The system puts a folder's entries on the disk with the rename itself
    // (MOVEFILE_WRITE_THROUGH); a folder cannot be flushed on its own.
    return FileResult();
}

FileResult Win32FileSystem::ListDirectory(const char* path, std::vector<std::string>& names) {
    std::vector<std::wstring> wide;
    if (FileStatus status =
            Win32Native::ListNativeDirectory(WidenText(std::string_view(path)), wide))
        return ResultOf(status);
    // Cleared only after the listing succeeded, so a failure leaves the caller's names alone.
    names.clear();
    for (const std::wstring& name : wide)
        names.push_back(std::string(NarrowText(name).View()));
    return FileResult();
}

// Succeeds with an empty list without looking at the path. Handing that list on to SetAttributes
// succeeds too, so copying attributes from one file to another works as a step that does nothing.
FileResult Win32FileSystem::GetAttributes(const char*, std::vector<FileAttribute>& attributes) {
    attributes.clear();
    return FileResult();
}

FileResult Win32FileSystem::SetAttributes(FileHandle handle,
                                          const std::vector<FileAttribute>& attributes) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (Find(handle) == nullptr)
        return BadHandle();
    // ERROR_NOT_SUPPORTED
    return attributes.empty() ? FileResult() : FileResult(FileError::Other, 50);
}

std::uint32_t Win32FileSystem::GetProcessId() {
    return Win32Native::GetNativeProcessId();
}

// The Windows folder, where an INI file named without a folder lives.
std::string Win32FileSystem::GetProfileDirectory() {
    return std::string(NarrowText(Win32Native::GetWindowsFolder()).View());
}

// The folder wording needs both the kind and code 267. Something else that is not a regular file
// gets the system's text for its own code.
std::string Win32FileSystem::DescribeError(const FileResult& result) {
    // The same words as on the other systems for the two causes a player meets first.
    if (result.error == FileError::NotRegularFile && result.osError == kErrorDirectory)
        return kFolderInsteadOfFile;
    if (result.error == FileError::SharingViolation)
        return kHeldByAnotherProgram;
    return Win32Native::DescribeNativeError(std::uint32_t(result.osError));
}

// Built on the first call, which C++ makes safe between threads. Every caller shares this one
// object, so handles and locks are known across the whole program.
FileSystem& GetSystemFileSystem() {
    static Win32FileSystem fileSystem;
    return fileSystem;
}

// Makes the file-local mapping available to other code that calls the native functions directly.
FileResult ResultOfNativeStatus(const Win32Native::FileStatus& status) {
    return ResultOf(status);
}
