// What a save does to a catalogue file that is more than a plain file of the saving user, and
// what a load does with a catalogue file that is no plain file at all: owners, modes, links,
// extended attributes, FIFOs and devices.

#include "storage/catalogue_files.h"
#include "storage/profile_file.h"
#include "storage/whole_file.h"

#include "support/file_helpers.h"
#include "support/file_identity_fixture.h"
#include "support/sanitizers.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>

namespace {

std::string Native(const QString &path) { return QFile::encodeName(path).toStdString(); }

struct stat StatOf(const QString &path, bool follow = true)
{
    struct stat st {};
    const std::string name = Native(path);
    if ((follow ? ::stat(name.c_str(), &st) : ::lstat(name.c_str(), &st)) != 0)
        st.st_mode = 0;
    return st;
}

std::string Attribute(const QString &path, const char *name)
{
    char value[256];
    const ssize_t size = ::getxattr(Native(path).c_str(), name, value, sizeof value);
    return size < 0 ? "<none>" : std::string(value, static_cast<std::size_t>(size));
}

// An access ACL as Linux keeps it in system.posix_acl_access: the owner rw, user 1234 r, the
// group r, the mask r, others nothing.
std::string AccessAcl()
{
    std::string acl;
    const auto put = [&acl](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            acl += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put(2, 4); // version
    const std::uint32_t entries[][3] = {{0x01, 6, 0xFFFFFFFF}, {0x02, 4, 1234}, {0x04, 4, 0xFFFFFFFF},
                                        {0x10, 4, 0xFFFFFFFF}, {0x20, 0, 0xFFFFFFFF}};
    for (const auto &e : entries) {
        put(e[0], 2);
        put(e[1], 2);
        put(e[2], 4);
    }
    return acl;
}

class FileIdentityTest : public TFileIdentityFixture {
protected:
    // Gives the file to `uid` and `gid` (run as another user than root: leaves it ours).
    void Own(const QString &path, uid_t uid, gid_t gid, mode_t mode)
    {
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(Native(path).c_str(), uid, gid), 0) << path.toStdString();
        }
        ASSERT_EQ(::chmod(Native(path).c_str(), mode), 0) << path.toStdString();
    }
};

// ---- Saves that must keep what the file is ---------------------------------------------------

enum class TShape { OtherOwnerWithAttributes, GroupShared, HardLink, ReadOnlyFolder, StickyFolder, Symlink };

struct TKeepCase {
    const char *Name;
    TShape Shape;
    bool NeedsRoot;    // to give files to another user, or to save as one
    TChildUser Saver;  // who saves
    mode_t FileMode;
    uid_t Owner;
    gid_t Group;
};

// What the user sees in every case: Save succeeds, the catalogue reads back as saved through
// every name of the file, and the file keeps its owner, group, mode, links and attributes.
const TKeepCase KeepCases[] = {
    {"another user's file with attributes, saved by root", TShape::OtherOwnerWithAttributes, true,
     TChildUser::Same, 0640, Nobody, NoGroup},
    {"group-shared file in a group folder, saved by a member", TShape::GroupShared, true,
     TChildUser::Unprivileged, 0664, 0, NoGroup},
    {"file with a second hard link", TShape::HardLink, false, TChildUser::Same, 0644, 0, 0},
    {"writable file in a read-only folder", TShape::ReadOnlyFolder, false, TChildUser::Unprivileged, 0666, 0, 0},
    {"writable file of another user in a sticky folder", TShape::StickyFolder, true, TChildUser::Unprivileged,
     0666, 0, 0},
    {"link to a file in another folder", TShape::Symlink, false, TChildUser::Same, 0644, 0, 0},
};

TEST_F(FileIdentityTest, SavesKeepWhatTheFileIs)
{
    for (const TKeepCase &c : KeepCases) {
        SCOPED_TRACE(c.Name);
        if (c.NeedsRoot && ::geteuid() != 0) {
            std::cout << "[ skipped  ] " << c.Name << ": needs root to set up another user's file\n";
            continue;
        }
        QTemporaryDir dir;
        const QString folder = dir.path();
        const QString corps = dir.filePath("corps.cfg");
        QString file = corps; // the file that holds the catalogue
        if (c.Shape == TShape::Symlink) {
            ASSERT_TRUE(QDir(folder).mkdir("real"));
            file = dir.filePath("real/crops.cfg");
            ASSERT_EQ(::symlink("real/crops.cfg", Native(corps).c_str()), 0);
        }
        WriteBytes(file, CorpsBefore);
        WriteBytes(dir.filePath("rewards.cfg"), RewardsBefore);
        const QString other = dir.filePath("other name.cfg");
        if (c.Shape == TShape::HardLink) {
            ASSERT_EQ(::link(Native(file).c_str(), Native(other).c_str()), 0);
        }
        if (c.Shape == TShape::OtherOwnerWithAttributes) {
            ASSERT_EQ(::setxattr(Native(file).c_str(), "user.origin", "harvest", 7, 0), 0);
            const std::string acl = AccessAcl();
            ASSERT_EQ(::setxattr(Native(file).c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0), 0);
        }
        for (const QString &path : {file, dir.filePath("rewards.cfg")})
            Own(path, c.Owner, c.Group, c.FileMode);
        const std::string attributeBefore = Attribute(file, "user.origin");
        const std::string aclBefore = Attribute(file, "system.posix_acl_access");
        // The folder: shared with the group, read-only, or open to all with the sticky bit.
        const mode_t folderMode = c.Shape == TShape::GroupShared    ? 02775
                                  : c.Shape == TShape::ReadOnlyFolder ? 0555
                                  : c.Shape == TShape::StickyFolder   ? 01777
                                                                      : 0755;
        Own(folder, 0, c.Shape == TShape::GroupShared ? NoGroup : 0, folderMode);
        const struct stat before = StatOf(file);

        const TCatalogue edited = Edited();
        const int code = RunInChild(
            [&] {
                TNoProgress quiet;
                SaveCatalogue(edited, folder, quiet);
                return 0;
            },
            c.Saver);
        ::chmod(Native(folder).c_str(), 0755);
        EXPECT_EQ(code, 0) << "the save failed (103: an error was raised)";

        TCatalogue read;
        TNoProgress quiet;
        LoadCatalogue(read, folder, quiet);
        EXPECT_EQ(read, edited);
        const struct stat after = StatOf(file);
        EXPECT_TRUE(S_ISREG(after.st_mode));
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
        EXPECT_EQ(after.st_nlink, before.st_nlink);
        EXPECT_EQ(Attribute(file, "user.origin"), attributeBefore);
        EXPECT_EQ(Attribute(file, "system.posix_acl_access"), aclBefore);
        if (c.Shape == TShape::HardLink) {
            EXPECT_EQ(ReadBytes(other), ReadBytes(file));
        }
        if (c.Shape == TShape::Symlink) {
            EXPECT_TRUE(S_ISLNK(StatOf(corps, false).st_mode)) << "the link was replaced by a file";
        }
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(),
                  c.Shape == TShape::HardLink ? 3 : 2) << "a temporary file stayed";
    }
}

// ---- Catalogue files that are not read, and so never written ---------------------------------

enum class TUnread { WriteOnly, TooLarge, Fifo, NullDevice, ZeroDevice, Folder, DanglingLink };

struct TUnreadCase {
    const char *Name;
    TUnread Kind;
    TChildUser User;
};

// What the user sees in every case: the program starts at once with an empty crop list, as if
// corps.cfg were missing; Save, with crops added since, writes the reward file and then says that
// corps.cfg could not be read when the catalogue was loaded, and corps.cfg, and whatever it
// leads to, is as it was.
const TUnreadCase UnreadCases[] = {
    {"write-only file", TUnread::WriteOnly, TChildUser::Unprivileged},
    {"file larger than the bound", TUnread::TooLarge, TChildUser::Same},
    {"FIFO", TUnread::Fifo, TChildUser::Same},
    {"link to a null device", TUnread::NullDevice, TChildUser::Same},
    {"link to a zero device", TUnread::ZeroDevice, TChildUser::Same},
    {"folder", TUnread::Folder, TChildUser::Same},
    {"link that leads nowhere", TUnread::DanglingLink, TChildUser::Same},
};

// What a file is, as far as a save could change it.
struct TSnapshot {
    mode_t Mode = 0, LinkMode = 0;
    ino_t Inode = 0;
    off_t Size = 0;
    dev_t Device = 0;
    long long Modified = 0;
    bool operator==(const TSnapshot &) const = default;
};

TSnapshot SnapshotOf(const QString &path)
{
    const struct stat st = StatOf(path), link = StatOf(path, false);
    return {st.st_mode, link.st_mode, st.st_ino, st.st_size, st.st_rdev,
            static_cast<long long>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

TEST_F(FileIdentityTest, FilesNotReadAreNeverWritten)
{
    for (const TUnreadCase &c : UnreadCases) {
        SCOPED_TRACE(c.Name);
        QTemporaryDir dir;
        const QString folder = dir.path(), corps = dir.filePath("corps.cfg");
        WriteBytes(dir.filePath("rewards.cfg"), RewardsBefore);
        TChildUser user = c.User;
        switch (c.Kind) {
        case TUnread::WriteOnly:
            WriteBytes(corps, CorpsBefore);
            if (::geteuid() == 0) {
                Own(folder, Nobody, NoGroup, 0755);
                for (const QString &path : {corps, dir.filePath("rewards.cfg")})
                    Own(path, Nobody, NoGroup, 0644);
            }
            ASSERT_EQ(::chmod(Native(corps).c_str(), 0200), 0);
            break;
        case TUnread::TooLarge:
            // Sections first, then a hole up to one byte past the bound.
            WriteBytes(corps, CorpsBefore);
            ASSERT_EQ(::truncate(Native(corps).c_str(), static_cast<off_t>(MaxFileSize) + 1), 0);
            break;
        case TUnread::Fifo:
            ASSERT_EQ(::mkfifo(Native(corps).c_str(), 0644), 0);
            break;
        case TUnread::NullDevice:
        case TUnread::ZeroDevice: {
            // A device node of our own, so that a save that went wrong replaces no system file.
            // Without the right to make one, the system's node, with a save that cannot replace it.
            const QString node = dir.filePath(c.Kind == TUnread::NullDevice ? "null" : "zero");
            const dev_t device = makedev(1, c.Kind == TUnread::NullDevice ? 3 : 5);
            const bool made = ::mknod(Native(node).c_str(), S_IFCHR | 0666, device) == 0;
            const std::string target = made ? "./" + QFileInfo(node).fileName().toStdString()
                                            : c.Kind == TUnread::NullDevice ? "/dev/null" : "/dev/zero";
            if (!made) {
                std::cout << "[ note     ] " << c.Name << ": no device node could be made; the system's is used, "
                          << "by an unprivileged save\n";
                user = TChildUser::Unprivileged;
                if (::geteuid() == 0)
                    Own(folder, Nobody, NoGroup, 0755);
            }
            ASSERT_EQ(::symlink(target.c_str(), Native(corps).c_str()), 0);
            break;
        }
        case TUnread::Folder:
            ASSERT_TRUE(QDir(folder).mkdir("corps.cfg"));
            break;
        case TUnread::DanglingLink:
            ASSERT_EQ(::symlink("missing.cfg", Native(corps).c_str()), 0);
            break;
        }
        const TSnapshot before = SnapshotOf(corps);
        const QStringList namesBefore = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);

        const TCatalogue edited = Edited();
        const int code = RunInChild(
            [&] {
                // A read that blocks or eats all memory ends the child, not the test.
                ::alarm(30);
#ifndef SOWTALLY_SHADOW_MEMORY
                const rlimit memory{rlim_t{1} << 31, rlim_t{1} << 31};
                ::setrlimit(RLIMIT_AS, &memory);
#endif
                TCatalogue loaded;
                TNoProgress quiet;
                const std::vector<std::string> names = LoadCatalogue(loaded, folder, quiet);
                if (!names.empty() || !loaded.CorpsData.empty() || loaded.RewardData.size() != 1)
                    return 4;
                try {
                    SaveCatalogue(edited, folder, quiet);
                } catch (const ECatalogueNotRead &e) {
                    return e.FileNames() == QStringList{QFileInfo(corps).absoluteFilePath()} ? 0 : 1;
                }
                return 2;
            },
            user);
        EXPECT_EQ(code, 0) << "1: other files named, 2: no error, 4: the file was read, 103: another error, "
                              "142: the read blocked";
        EXPECT_TRUE(SnapshotOf(corps) == before) << "corps.cfg changed";
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), namesBefore);
        // The reward file, written before the crop file, holds the edited rewards (read on its
        // own: reading corps.cfg here could hang this test, should its reading regress).
        const TProfileFile rewards(dir.filePath("rewards.cfg"));
        EXPECT_EQ(rewards.ListSections(), std::vector<std::string>{"Iron"});
        EXPECT_EQ(rewards.ReadInteger("Iron", "Cost", -1), 900);
        EXPECT_EQ(rewards.ReadText("Iron", "Icon", "none"), "iron");
    }
}

// A FIFO is not opened by a read, whatever bound the caller gives.
TEST_F(FileIdentityTest, ReadsNeverAFifo)
{
    std::string content;
    const QString fifo = FDir.filePath("icon.png");
    ASSERT_EQ(::mkfifo(Native(fifo).c_str(), 0644), 0);
    EXPECT_EQ(ReadWholeFile(fifo, content, 100), TFileRead::NotRead);
}

} // namespace
