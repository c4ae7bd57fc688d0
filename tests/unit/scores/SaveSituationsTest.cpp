// The save in the situations where replacing the file would not be the same as rewriting it in
// place: the score is saved wherever the classic rewrite would have saved it, owner, group, bits
// and links stay as they were, nothing but a regular file is ever opened or replaced, and no
// temporary file outlives the save that made it.

#include "framework/AtomicFile.h"
#include "framework/CFile.h"
#include "framework/CFileException.h"
#include "tests/support/FaultInjectingFileSystem.h"
#include "framework/PosixFileSystem.h"
#include "scores/HighScoreFile.h"
#include "tests/support/Unprivileged.h"
#include "tests/unit/scores/ScoreTestSupport.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <map>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#ifndef __EMSCRIPTEN__
#include <sys/xattr.h>
#endif

namespace {

using namespace std::string_literals;

const TableRows kOldRows = {{90, 80, 70, 60, 50},
                            {"ninety", "eighty", "seventy", "sixty", "fifty"}};
// The same length as the old table: a disk that holds the old one holds this one in place.
const TableRows kNewRows = {{91, 90, 80, 70, 60},
                            {"nine1", "ninety", "eighty", "seventy", "sixty"}};

// Saves the new table; an empty text on success, else the cause.
std::string SaveNewTable(const std::string& path) {
    HighScoreFile::Table table;
    FillTable(table, kNewRows);
    try {
        HighScoreFile::Save(path.c_str(), table);
        return std::string();
    } catch (const CFileException& e) {
        return "the save failed with cause " + std::to_string(e.m_cause) + ", error " +
               std::to_string(e.m_lOsError);
    }
}

struct stat StatOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

class SaveSituations : public ScoreFileTest {
protected:
    void SetUp() override {
        ScoreFileTest::SetUp();
        // The test's folder must be reachable by the unprivileged saver.
        ASSERT_EQ(::chmod(m_strDirectory.c_str(), 0755), 0);
    }
};

// Each replacement step that fails hands the save over to the rewrite in place, which saves
// the score: the file keeps its node (it was rewritten, not replaced), its old tail, and nothing
// else is left in the folder.
TEST_F(SaveSituations, AFailedReplacementFallsBackToTheRewriteInPlace) {
    const std::string path = PathOf("KELDOVAR.dat");
    const std::string oldBytes = TableBytes(kOldRows) + "old tail"s;
    // The operations of such a save: the save's own open (1), the open that reads the old tail
    // (2), the temporary file's open (3), its write, owner, flush and rename.
    const struct {
        const char* what;
        FileOperation kind;
        std::size_t nth;
        int error;
        bool otherOwner;
    } cases[] = {
        {"the folder refuses a new file", FileOperation::Open, 3, EACCES, false},
        {"the old tail cannot be read", FileOperation::Open, 2, EACCES, false},
        {"no room for a second copy", FileOperation::Write, 1, ENOSPC, false},
        {"the owner cannot be given back", FileOperation::SetOwner, 1, EPERM, true},
        {"the copy cannot be put on the disk", FileOperation::Sync, 1, EIO, false},
        {"the rename fails", FileOperation::Rename, 1, EIO, false},
        {"the attributes cannot be given", FileOperation::SetAttributes, 1, EPERM, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.otherOwner && !RunningAsRoot())
            continue; // only root can make a file of another owner here
        WriteBytes(path, oldBytes);
        if (c.otherOwner) {
            ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
        }
        const ino_t node = StatOf(path).st_ino;
        FaultInjectingFileSystem faults(GetPosixFileSystem());
        faults.FailOperation(c.kind, c.nth, PosixError(c.error));
        {
            ScopedFileSystem scope(faults);
            EXPECT_EQ(SaveNewTable(path), "");
        }
        EXPECT_EQ(faults.GetFailureCount(), 1u);
        EXPECT_EQ(ReadBytes(path), TableBytes(kNewRows) + "old tail"s);
        EXPECT_EQ(StatOf(path).st_ino, node) << "the file was replaced, not rewritten";
        EXPECT_EQ(ListDirectory(), std::set<std::string>{"KELDOVAR.dat"});
    }
}

// Where nothing stands in the way, the file is replaced whole (a new node), and keeps its bits.
TEST_F(SaveSituations, AnOrdinaryFileIsReplacedAtomically) {
    const std::string path = PathOf("KELDOVAR.dat");
    WriteBytes(path, TableBytes(kOldRows) + "old tail"s);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    const ino_t node = StatOf(path).st_ino;
    EXPECT_EQ(SaveNewTable(path), "");
    EXPECT_EQ(ReadBytes(path), TableBytes(kNewRows) + "old tail"s);
    EXPECT_NE(StatOf(path).st_ino, node);
    EXPECT_EQ(StatOf(path).st_mode & 07777u, 0640u);
    EXPECT_EQ(ListDirectory(), std::set<std::string>{"KELDOVAR.dat"});
}

// A tail that a replacement carries over is bounded: up to 8 KiB beyond the new table (more
// than any table a game writes) the file is replaced; beyond that, an edited or damaged file,
// it is rewritten in place, which writes only the table's bytes and reads nothing of the tail.
TEST_F(SaveSituations, ALongTailIsKeptByTheRewriteInPlace) {
    const std::string path = PathOf("KELDOVAR.dat");
    const std::size_t table = TableBytes(kNewRows).size();
    const struct {
        const char* what;
        std::size_t tail;
        bool replaced;
    } cases[] = {
        {"a tail of 8 KiB", 8 * 1024, true},
        {"a tail of 8 KiB and a byte", 8 * 1024 + 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string tail(c.tail, 't');
        WriteBytes(path, std::string(table, 'o') + tail);
        const ino_t node = StatOf(path).st_ino;
        EXPECT_EQ(SaveNewTable(path), "");
        EXPECT_EQ(ReadBytes(path), TableBytes(kNewRows) + tail);
        EXPECT_EQ(StatOf(path).st_ino != node, c.replaced);
        EXPECT_EQ(ListDirectory(), std::set<std::string>{"KELDOVAR.dat"});
    }
}

// The table and then a hole of 100 GiB: the save neither reads the hole into memory (which
// would fail for want of it, and lose the score) nor writes it out as zeros. The score is
// saved, the file keeps its length and stays sparse.
TEST_F(SaveSituations, AHugeSparseTailIsNeitherReadNorWritten) {
    const std::string path = PathOf("KELDOVAR.dat");
    const std::uintmax_t huge = std::uintmax_t(100) << 30;
    WriteBytes(path, TableBytes(kOldRows));
    std::error_code error;
    std::filesystem::resize_file(path, huge, error);
    // WebAssembly's files under node cut the length to 32 bits without an error.
    if (error || std::filesystem::file_size(path) != huge)
        GTEST_SKIP() << "the temporary folder's file system takes no file of 100 GiB: "
                     << (error ? error.message()
                               : std::to_string(std::filesystem::file_size(path)) + " bytes");
    const auto allocated = [&] { return std::uintmax_t(StatOf(path).st_blocks) * 512u; };
    const std::uintmax_t before = allocated();
    ASSERT_LT(before, std::uintmax_t(1) << 20) << "the file system does not keep holes";
    EXPECT_EQ(SaveNewTable(path), "");
    EXPECT_EQ(std::filesystem::file_size(path), huge);
    EXPECT_LE(allocated(), before + 64 * 1024);
    std::ifstream in(path, std::ios::binary);
    std::string start(TableBytes(kNewRows).size() + 16, '?');
    in.read(start.data(), std::streamsize(start.size()));
    EXPECT_EQ(start, TableBytes(kNewRows) + std::string(16, '\0'));
    EXPECT_EQ(ListDirectory(), std::set<std::string>{"KELDOVAR.dat"});
}

// WebAssembly's C library has no extended attributes.
#ifndef __EMSCRIPTEN__
// An access control list in the system's own form (what getxattr gives for
// "system.posix_acl_access"): a version, then entries of a tag, permissions and an id, the
// owner first, named users, the group, the mask, the others last.
std::string AclValue(std::initializer_list<std::array<unsigned, 3>> entries) {
    std::string value;
    const auto put = [&](unsigned v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            value.push_back(char((v >> (8 * i)) & 0xFF));
    };
    put(2, 4);
    for (const auto& e : entries) {
        put(e[0], 2);
        put(e[1], 2);
        put(e[2], 4);
    }
    return value;
}
constexpr unsigned kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kMask = 0x10, kOther = 0x20;
constexpr unsigned kNoId = 0xFFFFFFFFu;
constexpr char kAccessAcl[] = "system.posix_acl_access";
constexpr char kDefaultAcl[] = "system.posix_acl_default";

// The attributes of path by name, read with the system's calls.
std::map<std::string, std::string> AttributesOf(const std::string& path) {
    std::map<std::string, std::string> out;
    char names[4096];
    const ssize_t n = ::listxattr(path.c_str(), names, sizeof names);
    for (ssize_t at = 0; at < n; at += ssize_t(std::strlen(names + at)) + 1) {
        char value[4096];
        const ssize_t len = ::getxattr(path.c_str(), names + at, value, sizeof value);
        if (len >= 0)
            out[names + at] = std::string(value, std::size_t(len));
    }
    return out;
}

// Why the folder cannot hold what the test needs (an attribute of the user's and an access
// control list), or an empty text.
std::string WhyNoAttributes(const std::string& folder) {
    const std::string probe = folder + "/probe";
    std::ofstream(probe, std::ios::binary) << "probe";
    std::string why;
    if (::setxattr(probe.c_str(), "user.radozu.probe", "1", 1, 0) != 0)
        why = std::string("no user attributes: ") + std::strerror(errno);
    const std::string acl = AclValue({{kUserObj, 6, kNoId}, {kGroupObj, 4, kNoId},
                                      {kOther, 0, kNoId}});
    if (why.empty() && ::setxattr(probe.c_str(), kAccessAcl, acl.data(), acl.size(), 0) != 0)
        why = std::string("no access control lists: ") + std::strerror(errno);
    std::filesystem::remove(probe);
    return why;
}

// A file with an access control list or extended attributes is saved with exactly those, and
// its bits: a replacement carries them over and checks them, or the file is rewritten in
// place. A default list of the folder, which a new file would take up, never reaches it: a
// save never gives anyone more access than the file gave.
TEST_F(SaveSituations, AccessControlListsAndAttributesStayAsTheyWere) {
    std::string folder = PathOf("attributes");
    std::filesystem::create_directory(folder);
    if (std::string why = WhyNoAttributes(folder); !why.empty()) {
        // A tmpfs in a namespace of the test's own has both on recent kernels.
        if (std::string mountWhy = MountSmallFileSystem(folder, 1 << 20); !mountWhy.empty())
            GTEST_SKIP() << "the temporary folder has " << why << "; and " << mountWhy;
        if (std::string tmpfsWhy = WhyNoAttributes(folder); !tmpfsWhy.empty())
            GTEST_SKIP() << "the temporary folder has " << why << "; a tmpfs has " << tmpfsWhy;
    }
    const std::string path = folder + "/KELDOVAR.dat";
    // A second player (nobody) given write access; the owning group may only read.
    const std::string secondPlayer =
        AclValue({{kUserObj, 6, kNoId}, {kUser, 6, kNobody}, {kGroupObj, 4, kNoId},
                  {kMask, 6, kNoId}, {kOther, 0, kNoId}});
    const std::string folderDefault =
        AclValue({{kUserObj, 7, kNoId}, {kUser, 6, kNobody}, {kGroupObj, 7, kNoId},
                  {kMask, 7, kNoId}, {kOther, 0, kNoId}});
    const struct {
        const char* what;
        unsigned mode;
        std::vector<std::pair<std::string, std::string>> fileAttributes;
        bool folderDefaultAcl;
    } cases[] = {
        {"a second player given write access", 0640, {{kAccessAcl, secondPlayer}}, false},
        {"an attribute of the user's", 0644, {{"user.radozu.note", "kept as it is"}}, false},
        {"both", 0600, {{kAccessAcl, secondPlayer}, {"user.a", "1"}, {"user.b", ""}}, false},
        {"none, in a folder whose new files get a list", 0660, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::removexattr(folder.c_str(), kDefaultAcl);
        std::filesystem::remove(path);
        WriteBytes(path, TableBytes(kOldRows) + "tail"s);
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        for (const auto& [name, value] : c.fileAttributes)
            ASSERT_EQ(::setxattr(path.c_str(), name.c_str(), value.data(), value.size(), 0), 0)
                << name << ": " << std::strerror(errno);
        if (c.folderDefaultAcl) {
            ASSERT_EQ(::setxattr(folder.c_str(), kDefaultAcl, folderDefault.data(),
                                 folderDefault.size(), 0),
                      0);
        }
        const std::map<std::string, std::string> before = AttributesOf(path);
        const unsigned bits = StatOf(path).st_mode & 07777u;
        const ino_t node = StatOf(path).st_ino;
        EXPECT_EQ(SaveNewTable(path), "");
        // The saver owns the file, so it may give the new file all of them: still replaced.
        EXPECT_NE(StatOf(path).st_ino, node);
        EXPECT_EQ(ReadBytes(path), TableBytes(kNewRows) + "tail"s);
        EXPECT_EQ(AttributesOf(path), before);
        EXPECT_EQ(StatOf(path).st_mode & 07777u, bits);
        EXPECT_EQ(TemporaryDirectoryTest::ListDirectory(folder),
                  std::set<std::string>{"KELDOVAR.dat"});
        // The second player's own save is still allowed (in place: the file is not theirs).
        if (RunningAsRoot() && before.count(kAccessAcl) != 0 && before.at(kAccessAcl) == secondPlayer) {
            ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
            WriteBytes(path, TableBytes(kOldRows) + "tail"s); // as the owner, through the list's mask
            EXPECT_EQ(RunUnprivileged([&] { return SaveNewTable(path); }), "");
            EXPECT_EQ(ReadBytes(path), TableBytes(kNewRows) + "tail"s);
            EXPECT_EQ(AttributesOf(path), before);
        }
    }
    ::removexattr(folder.c_str(), kDefaultAcl);
    ::umount2(folder.c_str(), MNT_DETACH);
}
#endif

TEST_F(SaveSituations, EveryHardLinkSeesTheNewTable) {
    const std::string path = PathOf("KELDOVAR.dat");
    std::filesystem::create_directory(PathOf("elsewhere"));
    WriteBytes(path, TableBytes(kOldRows));
    ASSERT_EQ(::link(path.c_str(), PathOf("elsewhere/scores.dat").c_str()), 0);
    EXPECT_EQ(SaveNewTable(path), "");
    EXPECT_EQ(ReadBytes(path), TableBytes(kNewRows));
    EXPECT_EQ(ReadBytes(PathOf("elsewhere/scores.dat")), TableBytes(kNewRows));
    EXPECT_EQ(StatOf(path).st_nlink, 2u);
    EXPECT_EQ(StatOf(path).st_ino, StatOf(PathOf("elsewhere/scores.dat")).st_ino);
}

// The permission cases, met by an ordinary user (see Unprivileged.h): the score is saved as the
// classic rewrite would save it, and owner, group and bits stay as they were.
TEST_F(SaveSituations, AnOrdinaryUserSavesWhereverTheFileItselfIsWritable) {
    const unsigned me = RunningAsRoot() ? kNobody : ::getuid();
    const unsigned myGroup = RunningAsRoot() ? kNobody : ::getgid();
    const struct {
        const char* what;
        unsigned folderMode;
        bool fileOfRoot; // else of the saver
        unsigned fileMode;
        std::string old;
    } cases[] = {
        {"folder not writable, file writable", 0555, false, 0644, TableBytes(kOldRows)},
        {"file writable but not readable, with an old tail", 0777, false, 0200,
         TableBytes(kOldRows) + "old tail"s},
        {"file writable but not readable, same length", 0777, false, 0200, TableBytes(kOldRows)},
        {"file of root, writable by everyone", 0777, true, 0666, TableBytes(kOldRows) + "tail"s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.fileOfRoot && !RunningAsRoot())
            continue; // an ordinary user cannot make a file of another owner
        const std::string folder = PathOf("case");
        std::filesystem::remove_all(folder);
        std::filesystem::create_directory(folder);
        const std::string file = folder + "/KELDOVAR.dat";
        WriteBytes(file, c.old);
        const unsigned owner = c.fileOfRoot ? 0 : me;
        const unsigned group = c.fileOfRoot ? 0 : myGroup;
        ASSERT_EQ(::chown(file.c_str(), owner, group), 0);
        ASSERT_EQ(::chmod(file.c_str(), c.fileMode), 0);
        ASSERT_EQ(::chown(folder.c_str(), me, myGroup), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);

        EXPECT_EQ(RunUnprivileged([&] { return SaveNewTable(file); }), "");

        ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
        const struct stat st = StatOf(file);
        EXPECT_EQ(st.st_uid, owner);
        EXPECT_EQ(st.st_gid, group);
        EXPECT_EQ(st.st_mode & 07777u, c.fileMode);
        ASSERT_EQ(::chmod(file.c_str(), c.fileMode | 0400), 0); // so that the check may read it
        EXPECT_EQ(ReadBytes(file), TableBytes(kNewRows) + c.old.substr(TableBytes(kNewRows).size()));
        EXPECT_EQ(TemporaryDirectoryTest::ListDirectory(folder),
                  std::set<std::string>{"KELDOVAR.dat"});
    }
}

// A save by root of another user's file gives it back its owner and group: with mode 600 the
// real owner could not even start the game otherwise.
TEST_F(SaveSituations, ASaveByRootKeepsTheOwnerAndGroup) {
    if (!RunningAsRoot())
        GTEST_SKIP() << "only root can save a file of another owner here";
    const std::string path = PathOf("KELDOVAR.dat");
    WriteBytes(path, TableBytes(kOldRows));
    ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    EXPECT_EQ(SaveNewTable(path), "");
    const struct stat st = StatOf(path);
    EXPECT_EQ(st.st_uid, kNobody);
    EXPECT_EQ(st.st_gid, kNobody);
    EXPECT_EQ(st.st_mode & 07777u, 0600u);
    EXPECT_EQ(ReadBytes(path), TableBytes(kNewRows));
    // And the owner can read it again.
    HighScoreFile::Table table;
    EXPECT_EQ(RunUnprivileged([&] {
                  try {
                      HighScoreFile::Load(path.c_str(), table);
                      return table[0].lScore == 91 ? std::string() : std::string("wrong table");
                  } catch (const CFileException& e) {
                      return "the owner cannot load: cause " + std::to_string(e.m_cause);
                  }
              }),
              "");
}

// A real full disk (a small file system of its own, filled up): a table of the old one's length
// is saved in place, a longer one is refused as a full disk with the old table intact.
TEST_F(SaveSituations, AFullDiskStillTakesATableThatFitsInPlace) {
    const std::string small = PathOf("small");
    std::filesystem::create_directory(small);
    if (std::string why = MountSmallFileSystem(small, 64 * 1024); !why.empty())
        GTEST_SKIP() << why << " (the fault-injected full disk above stands for it)";
    const std::string path = small + "/KELDOVAR.dat";
    WriteBytes(path, TableBytes(kOldRows));
    FillFileSystem(small, "filler");
    EXPECT_EQ(SaveNewTable(path), "");
    EXPECT_EQ(ReadBytes(path), TableBytes(kNewRows));
    EXPECT_EQ(TemporaryDirectoryTest::ListDirectory(small),
              (std::set<std::string>{"KELDOVAR.dat", "filler"}));

    // Needs more room than the disk has (a block beyond the old file's): refused, old intact.
    HighScoreFile::Table longer;
    FillTable(longer, {{1, 2, 3, 4, 5}, {std::string(5000, 'L').c_str(), "", "", "", ""}});
    try {
        HighScoreFile::Save(path.c_str(), longer);
        ADD_FAILURE() << "no exception";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::diskFull);
    }
    EXPECT_EQ(ReadBytes(path), TableBytes(kNewRows));
    EXPECT_EQ(TemporaryDirectoryTest::ListDirectory(small),
              (std::set<std::string>{"KELDOVAR.dat", "filler"}));
    ::umount2(small.c_str(), MNT_DETACH);
}

// Nothing but a regular file is opened, and the open never waits: a FIFO (which would block an
// open for ever) and a link to a device (which a save would read without end, or replace) are
// refused at once, at the start and at a save, and stay what they were.
TEST_F(SaveSituations, WhatIsNotARegularFileIsRefusedAndNeverReplaced) {
    const std::string path = PathOf("KELDOVAR.dat");
    std::string device = "/dev/zero";
    if (RunningAsRoot()) {
        // A device node of the test's own, so that nothing outside the test could be touched.
        device = PathOf("zero");
        // makedev is a macro in some C libraries, so it is not named with ::.
        ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 5)), 0);
    }
    const struct {
        const char* what;
        std::function<void()> make;
        bool (*stillThere)(const struct stat&);
    } cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0); },
         [](const struct stat& st) { return S_ISFIFO(st.st_mode); }},
        {"a link to a character device", [&] { std::filesystem::create_symlink(device, path); },
         [](const struct stat& st) { return S_ISLNK(st.st_mode); }},
        {"a folder", [&] { std::filesystem::create_directory(path); },
         [](const struct stat& st) { return S_ISDIR(st.st_mode); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(path);
        c.make();
        HighScoreFile::Table table;
        EXPECT_THROW(HighScoreFile::Load(path.c_str(), table), CFileException);
        EXPECT_NE(SaveNewTable(path), "");
        EXPECT_TRUE(c.stillThere(StatOf(path)));
        if (RunningAsRoot()) {
            EXPECT_TRUE(S_ISCHR(StatOf(device).st_mode)) << "the device node was replaced";
        }
    }
}

// Temporary files of saves that died go at the next start or save; those of a save still
// running, and every other name, stay.
TEST_F(SaveSituations, LeftoversOfDeadSavesAreRemovedAndOnlyThose) {
    const std::string path = PathOf("KELDOVAR.dat");
    const std::set<std::string> kept = {
        "KELDOVAR.dat",
        "KELDOVAR.dat.4242-1f.tmp", // held by a running save
        "KELDOVAR.dat.backup.tmp",
        "KELDOVAR.dat.12-ab.tmp.old",
        "KELDOVAR.dat.x12-ab.tmp",
        "OTHER.dat.12-ab.tmp",
        "KELDOVAR.dat.13-cd.tmp", // a folder
    };
    const std::set<std::string> dead = {"KELDOVAR.dat.12-ab.tmp", "KELDOVAR.dat.999999-0.tmp"};
    for (const char* via : {"start", "save"}) {
        SCOPED_TRACE(via);
        for (const std::string& name : kept)
            if (name != "KELDOVAR.dat.13-cd.tmp") {
                WriteBytes(PathOf(name), name == "KELDOVAR.dat" ? TableBytes(kOldRows) : "x");
            }
        std::filesystem::create_directory(PathOf("KELDOVAR.dat.13-cd.tmp"));
        for (const std::string& name : dead)
            WriteBytes(PathOf(name), "half a table");
        CFile running(PathOf("KELDOVAR.dat.4242-1f.tmp").c_str(),
                      CFile::modeWrite | CFile::shareExclusive);
        if (std::string(via) == "start") {
            HighScoreFile::Table table;
            HighScoreFile::Load(path.c_str(), table);
        } else {
            EXPECT_EQ(SaveNewTable(path), "");
        }
        EXPECT_EQ(ListDirectory(), kept);
        running.Close();
        for (const std::string& name : kept)
            std::filesystem::remove_all(PathOf(name));
    }
}

} // namespace
