// The DOS kernel over fixture trees: find first/next, confinement, current
// directories, operations by name, attributes, time stamps and free space,
// through the run-time calls programs make.
#include "tests/unit/dos_fixture.h"

#include "pc/dos/attrib.h"
#include "pc/dos/names.h"
#include "tests/support/setup.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>

namespace {

using dos_test::DosTest;
using pc::crt::ffblk;
using testing_support::local;
using testing_support::set_mtime;
namespace attr = pc::dos::attrib;

std::time_t mtime_of(const std::string& path) {
    struct stat st;
    ::stat(path.c_str(), &st);
    return st.st_mtime;
}

std::string xattr_of(const std::string& path) {
    char buf[64];
    const ssize_t n = ::getxattr(path.c_str(), "user.DOSATTRIB", buf, sizeof buf);
    return n < 0 ? std::string("<none>") : std::string(buf, std::size_t(n));
}

class Find : public DosTest {
  protected:
    Find() {
        c.file("plain.txt", "p").file("ro.txt", "r").file("hidden.txt").file("system.txt");
        c.file("hidsys.txt").dir("subdir").dir("hiddir").file("subdir/a.txt", "aaa");
        c.dosattrib("hidden.txt", "0x22").dosattrib("system.txt", "0x24");
        c.dosattrib("hidsys.txt", "0x26").dosattrib("hiddir", "0x12");
        ::chmod(c.path("ro.txt").c_str(), 0444);
        settings.dos.mounts[0].label = "MIRTEL DISK";
    }
    std::vector<std::string> all(const char* pattern, int mask) {
        std::vector<std::string> out;
        ffblk f;
        for (int r = rt->findfirst(pattern, &f, mask); r == 0; r = rt->findnext(&f))
            out.push_back(f.ff_name);
        return out;
    }
};

TEST_F(Find, AttributeMasksSelectAsDosDoes) {
    boot();
    struct Case {
        int mask;
        std::vector<std::string> names;
    };
    const std::vector<std::string> normal = {"PLAIN.TXT", "RO.TXT"};
    auto with = [&](std::vector<std::string> more) {
        more.insert(more.end(), normal.begin(), normal.end());
        return more;
    };
    const Case cases[] = {
        {0x00, normal},
        {0x01, normal},
        {0x20, normal},
        {0x02, with({"HIDDEN.TXT"})},
        {0x04, with({"SYSTEM.TXT"})},
        {0x05, with({"SYSTEM.TXT"})},
        {0x07, with({"HIDDEN.TXT", "SYSTEM.TXT", "HIDSYS.TXT"})},
        {0x10, with({"SUBDIR"})},
        {0x12, with({"SUBDIR", "HIDDIR", "HIDDEN.TXT"})},
        {0x17, with({"SUBDIR", "HIDDIR", "HIDDEN.TXT", "SYSTEM.TXT", "HIDSYS.TXT"})},
        {0x08, {"MIRTEL D.ISK"}},
    };
    for (const Case& k : cases) {
        std::vector<std::string> want = k.names;
        if (k.mask != 0x08) std::sort(want.begin(), want.end()); // DOS name order
        EXPECT_EQ(all("C:\\*.*", k.mask), want) << "mask " << k.mask;
    }
}

TEST_F(Find, EntriesCarryTheirAttributesSizeAndName) {
    boot();
    ffblk f;
    ASSERT_EQ(rt->findfirst("ro.*", &f, 0), 0);
    EXPECT_STREQ(f.ff_name, "RO.TXT");
    EXPECT_EQ(f.ff_attrib, 0x21);
    EXPECT_EQ(f.ff_fsize, 1);
    ASSERT_EQ(rt->findfirst("C:\\SUBDIR", &f, 0x10), 0);
    EXPECT_EQ(f.ff_attrib, 0x10);
    EXPECT_EQ(f.ff_fsize, 0);
    EXPECT_EQ(rt->findfirst("*.DOC", &f, 0x37), -1);
    EXPECT_EQ(rt->_doserrno, 0x12);
    EXPECT_EQ(rt->findfirst("C:\\NOWHERE\\*.*", &f, 0), -1);
    EXPECT_EQ(rt->_doserrno, 0x03);
}

TEST_F(Find, SubdirectoriesListDotAndDotDotFirst) {
    boot();
    EXPECT_EQ(all("C:\\SUBDIR\\*.*", 0x10), (std::vector<std::string>{".", "..", "A.TXT"}));
    EXPECT_EQ(all("C:\\SUBDIR\\*.*", 0x00), (std::vector<std::string>{"A.TXT"}));
    ASSERT_EQ(rt->chdir("SUBDIR"), 0);
    EXPECT_EQ(all("*.*", 0x16), (std::vector<std::string>{".", "..", "A.TXT"}));
    // The label belongs to the drive: found from a subdirectory too.
    EXPECT_EQ(all("*.*", 0x08), (std::vector<std::string>{"MIRTEL D.ISK"}));
}

TEST_F(Find, EveryFindLooksAtTheDirectoryAsItIsNow) {
    boot();
    ffblk f;
    ASSERT_EQ(rt->findfirst("*.TXT", &f, 0), 0);
    EXPECT_STREQ(f.ff_name, "PLAIN.TXT");
    std::filesystem::remove(c.path("ro.txt")); // deleted behind the program's back
    EXPECT_EQ(rt->findnext(&f), -1);
    c.file("new.txt", "12345");
    EXPECT_EQ(all("*.TXT", 0), (std::vector<std::string>{"NEW.TXT", "PLAIN.TXT"}));
    c.file("new.txt", "1234567");
    ASSERT_EQ(rt->findfirst("NEW.TXT", &f, 0), 0);
    EXPECT_EQ(f.ff_fsize, 7);
}

// More names than one read of the host directory returns (about 32 KiB of
// entries), listed again after some went: each exactly once.
TEST_F(Find, LargeDirectoriesListEveryNameOnce) {
    c.dir("big");
    for (int i = 0; i < 1500; ++i)
        c.file("big/f" + std::to_string(i) + std::string(40, 'n') + ".txt");
    boot();
    auto count = [&] {
        std::set<std::string> seen;
        ffblk f;
        int n = 0;
        for (int r = rt->findfirst("BIG\\*.TXT", &f, 0); r == 0; r = rt->findnext(&f), ++n)
            seen.insert(f.ff_name);
        EXPECT_EQ(seen.size(), std::size_t(n));
        return n;
    };
    EXPECT_EQ(count(), 1500);
    for (int i = 0; i < 1500; i += 3)
        std::filesystem::remove(c.path("big/f" + std::to_string(i) + std::string(40, 'n') + ".txt"));
    EXPECT_EQ(count(), 1000);
}

// More entries than the 16 bits of the place in the find record count:
// each is handed out once, and a program that goes on from a copy of the
// record it kept goes on from there.
TEST_F(Find, DirectoriesOfMoreThan65536EntriesListEachOnce) {
    constexpr int files = 65'540;
    // Links to two files (a file takes some 65,000 at most): quicker to make.
    c.dir("huge").file("huge/f00000").file("huge/f00001");
    const std::string two[] = {c.path("huge/f00000"), c.path("huge/f00001")};
    for (int i = 2; i < files; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "huge/f%05d", i);
        ASSERT_EQ(::link(two[i % 2].c_str(), c.path(name).c_str()), 0);
    }
    boot();
    ffblk f, kept{};
    int n = 0;
    std::string last;
    for (int r = rt->findfirst("HUGE\\*.*", &f, 0); r == 0; r = rt->findnext(&f)) {
        ASSERT_LT(last, f.ff_name); // DOS name order, none twice
        last = f.ff_name;
        if (++n == 65'530) kept = f;
        ASSERT_LE(n, files);
    }
    EXPECT_EQ(n, files);
    // The search is used up; a fresh one, and a copy kept before the 65,536th.
    n = 0;
    for (int r = rt->findfirst("HUGE\\*.*", &f, 0); r == 0 && n < 65'530; r = rt->findnext(&f))
        if (++n == 65'530) kept = f;
    for (int k = 0; k < 8; ++k) // past the 65,536th
        ASSERT_EQ(rt->findnext(&f), 0);
    ASSERT_EQ(rt->findnext(&kept), 0);
    EXPECT_STREQ(kept.ff_name, "F65530");
}

TEST_F(Find, LongHostNamesListUnderTheirAliases) {
    c.file("A Long Name.html", "x");
    boot();
    const auto names = all("*.HTM", 0);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], pc::dos::names::alias("A Long Name.html"));
    const int h = rt->_open(("C:\\" + names[0]).c_str(), 0);
    ASSERT_GE(h, 0);
    char b = 0;
    EXPECT_EQ(rt->_read(h, &b, 1), 1);
    EXPECT_EQ(b, 'x');
    rt->_close(h);
}

// A long name whose every alias a file that fits already has is listed
// under its second alias, and a program that types that name reaches it:
// from the directory read afresh and from the names kept of it.
TEST_F(Find, ANameWithoutAFreeAliasIsReachedByItsSecondAlias) {
    using Op = pc::dos::FaultFs::Op;
    namespace names = pc::dos::names;
    const std::string host = "IMG_20240101_000001.jpg";
    c.file("photos/" + host, "photo");
    std::set<std::string> taken;
    for (unsigned salt = 0; salt < names::alias_salts; ++salt)
        taken.insert(names::alias(host, salt));
    for (const std::string& a : taken)
        c.file("photos/" + names::new_host_name(a), "fits");
    const std::string second = "C:\\PHOTOS\\" + names::second_alias(host);
    const auto read_all = [&](const std::string& dos) {
        const int h = rt->_open(dos.c_str(), 0);
        if (h < 0) return std::string("<not opened>");
        char b[16];
        const int n = rt->_read(h, b, sizeof b);
        rt->_close(h);
        return std::string(b, std::size_t(std::max(n, 0)));
    };
    std::this_thread::sleep_for(std::chrono::milliseconds(60)); // past the grain
    boot();
    EXPECT_EQ(read_all(second), "photo");
    EXPECT_EQ(all("PHOTOS\\*.JPG", 0).size(), taken.size() + 1);
    EXPECT_EQ(all("PHOTOS\\IM~*.JPG", 0), std::vector<std::string>{names::second_alias(host)});
    all("*.*", 0x10);        // the root's names kept too
    fs->fail(Op::list, EIO); // the names kept of the directories serve
    EXPECT_EQ(read_all(second), "photo");
    fs->clear();
    EXPECT_EQ(rt->rename(second.c_str(), "C:\\PHOTOS\\PHOTO.JPG"), 0);
    EXPECT_EQ(c.read("photos/photo.jpg"), "photo");
    EXPECT_FALSE(c.exists("photos/" + host));
}

TEST_F(Find, AttributesChangedOnTheHostShowAtTheNextFind) {
    c.file("plain2.txt").file("renamed.txt", "same").file("remade.txt", "same");
    c.dosattrib("renamed.txt", "0x22").dosattrib("remade.txt", "0x24");
    // Attributes read are reused only once the host's change time has
    // passed its grain; let the fixture get that old so reuse is in play.
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    boot();
    auto attribs = [&] {
        std::map<std::string, int> out;
        ffblk f;
        for (int r = rt->findfirst("*.TXT", &f, 0x07); r == 0; r = rt->findnext(&f))
            out[f.ff_name] = f.ff_attrib;
        return out;
    };
    const auto before = attribs();
    EXPECT_EQ(before, attribs()); // nothing changed: the same listing again
    c.dosattrib("plain.txt", "0x22");
    ::removexattr(c.path("hidden.txt").c_str(), "user.DOSATTRIB");
    ::chmod(c.path("ro.txt").c_str(), 0644);
    ::chmod(c.path("plain2.txt").c_str(), 0444);
    // Replaced by another file of the same name and size, without the
    // extended attribute: once by a rename over it, once deleted and made.
    c.file("tmp.new", "same");
    std::filesystem::rename(c.path("tmp.new"), c.path("renamed.txt"));
    std::filesystem::remove(c.path("remade.txt"));
    c.file("remade.txt", "same");
    const std::map<std::string, int> want = {
        {"PLAIN.TXT", 0x22},   {"HIDDEN.TXT", 0x20}, {"RO.TXT", 0x20},     {"PLAIN2.TXT", 0x21},
        {"RENAMED.TXT", 0x20}, {"REMADE.TXT", 0x20}, {"SYSTEM.TXT", 0x24}, {"HIDSYS.TXT", 0x26},
    };
    EXPECT_EQ(before.at("PLAIN.TXT"), 0x20);
    EXPECT_EQ(before.at("RENAMED.TXT"), 0x22);
    EXPECT_EQ(before.at("REMADE.TXT"), 0x24);
    EXPECT_EQ(attribs(), want);
}

// A directory that has not changed is not read again: its names are kept
// while its change time, settled when they were read, stays as it was. Any
// change in it moves that time, so the next find or path reads it afresh.
TEST_F(Find, NamesKeptForAnUnchangedDirectoryFollowEveryChangeInIt) {
    using Op = pc::dos::FaultFs::Op;
    c.file("subdir/b.txt", "b");
    boot();
    auto names = [&](dos_test::probe& p, const char* pattern) {
        std::vector<std::string> out;
        ffblk f;
        for (int r = p.findfirst(pattern, &f, 0x10); r == 0; r = p.findnext(&f))
            out.push_back(f.ff_name);
        return out;
    };
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a file made", [&] { c.file("new.txt"); }},
        {"a file deleted", [&] { std::filesystem::remove(c.path("new.txt")); }},
        {"a file renamed", [&] { std::filesystem::rename(c.path("plain.txt"), c.path("plain2.txt")); }},
        {"a file made in the subdirectory", [&] { c.file("subdir/new.txt", "12"); }},
        {"the subdirectory replaced",
         [&] {
             std::filesystem::rename(c.path("subdir"), c.path("old"));
             c.dir("subdir").file("subdir/z.txt");
         }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        std::this_thread::sleep_for(std::chrono::milliseconds(60)); // past the grain
        const auto root = names(*rt, "*.*"), sub = names(*rt, "SUBDIR\\*.*");
        fs->fail(Op::list, EIO); // reads would fail now: the kept names serve
        EXPECT_EQ(names(*rt, "*.*"), root);
        EXPECT_EQ(names(*rt, "SUBDIR\\*.*"), sub);
        fs->clear();
        change();
        pc::Machine fresh_m(settings);
        dos_test::probe fresh(fresh_m);
        EXPECT_EQ(names(*rt, "*.*"), names(fresh, "*.*"));
        EXPECT_EQ(names(*rt, "SUBDIR\\*.*"), names(fresh, "SUBDIR\\*.*"));
    }
    const int h = rt->_open("C:\\SUBDIR\\Z.TXT", 0);
    EXPECT_GE(h, 0);
    rt->_close(h);
    EXPECT_EQ(rt->_open("C:\\SUBDIR\\NEW.TXT", 0), -1); // went with the old directory
}

// A folder seen through a FUSE mount (bindfs) and changed through its own
// path: the host kernel keeps what the FUSE filesystem said of the folder
// for a while, so its change time stands still while names come and go.
// Nothing read through such a mount is kept: every find reads it again.
TEST_F(Find, NamesOnAFuseMountAreReadAgainAtEveryFind) {
    if (::access("/dev/fuse", R_OK | W_OK) != 0) GTEST_SKIP() << "no /dev/fuse here";
    if (std::system("bindfs --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "bindfs is not installed (tools/deps.sh installs it)";
    testing_support::Tree mnt;
    d.file("one.txt", "1").file("two.txt", "2").file("three.txt", "3").file("probe.dat", "small");
    const std::string bind = "bindfs '" + d.root() + "' '" + mnt.root() + "' 2>/dev/null";
    if (std::system(bind.c_str()) != 0) GTEST_SKIP() << "bindfs cannot mount here";
    struct Unmount { // before the mount point's tree goes
        std::string at;
        ~Unmount() {
            const std::string cmd =
                "fusermount3 -u '" + at + "' 2>/dev/null || umount '" + at + "'";
            if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "could not unmount " << at;
        }
    } unmount{mnt.root()};
    EXPECT_FALSE(pc::dos::posix_fs()->keeps_change_times(-1, mnt.root()));

    settings.dos.mounts.push_back(mount('E', mnt));
    boot();
    auto names = [](dos_test::probe& p) {
        std::set<std::string> out;
        ffblk f;
        for (int r = p.findfirst("E:\\*.*", &f, 0); r == 0; r = p.findnext(&f))
            out.insert(f.ff_name + std::string(":") + std::to_string(f.ff_fsize));
        return out;
    };
    EXPECT_EQ(names(*rt),
              (std::set<std::string>{"ONE.TXT:1", "PROBE.DAT:5", "THREE.TXT:1", "TWO.TXT:1"}));
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a file made", [&] { d.file("late.txt", "late"); }},
        {"a file renamed", [&] { std::filesystem::rename(d.path("two.txt"), d.path("new2.txt")); }},
        {"a file renamed over another",
         [&] { std::filesystem::rename(d.path("one.txt"), d.path("three.txt")); }},
        {"a file grown", [&] { d.file("probe.dat", "not small any more"); }},
    };
    // What a host program sees through the mount (sizes too are as the
    // host kernel keeps them for a while).
    auto through_mount = [&] {
        std::set<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(mnt.root())) {
            std::string n = e.path().filename().string();
            std::transform(n.begin(), n.end(), n.begin(), ::toupper);
            out.insert(n + ":" + std::to_string(e.file_size()));
        }
        return out;
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        // Read when the folder's time has settled (on a local disk the
        // names would be kept from here) and once more, which leaves the
        // folder's attributes in the host kernel's cache (a read of the
        // folder itself makes the kernel ask again); changed; read again.
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
        names(*rt);
        names(*rt);
        change();
        const auto seen = names(*rt);
        EXPECT_EQ(seen, through_mount());
    }
    std::set<std::string> last;
    for (const std::string& n : names(*rt))
        last.insert(n.substr(0, n.find(':')));
    EXPECT_EQ(last, (std::set<std::string>{"LATE.TXT", "NEW2.TXT", "PROBE.DAT", "THREE.TXT"}));
}

TEST_F(Find, EntriesGoneOrChangedBetweenFirstAndNextAreSeenAsTheyAreNow) {
    c.file("subdir/b.txt", "b").file("subdir/c.txt", "c");
    for (bool dir_fds : {true, false}) {
        SCOPED_TRACE(dir_fds ? "directory held open" : "by path");
        if (!dir_fds) fs->without_dir_fds();
        boot();
        ffblk f;
        ASSERT_EQ(rt->findfirst("C:\\SUBDIR\\*.TXT", &f, 0), 0);
        EXPECT_STREQ(f.ff_name, "A.TXT");
        std::filesystem::remove(c.path("subdir/b.txt"));
        c.file("subdir/c.txt", "longer");
        ASSERT_EQ(rt->findnext(&f), 0);
        EXPECT_STREQ(f.ff_name, "C.TXT");
        EXPECT_EQ(f.ff_fsize, 6);
        EXPECT_EQ(rt->findnext(&f), -1);
        c.file("subdir/b.txt", "b").file("subdir/c.txt", "c");
    }
}

class Confinement : public DosTest {
  protected:
    Confinement() {
        c.dir("inner").file("inner/x.txt", "inside");
        d.file("secret.txt", "outside");
        std::filesystem::create_directory_symlink(d.root(), c.path("inner/up"));
        std::filesystem::create_symlink(d.path("secret.txt"), c.path("out.txt"));
        std::filesystem::create_directory_symlink(c.path("inner"), c.path("in"));
    }
};

TEST_F(Confinement, DotDotAtTheRootStaysThere) {
    boot();
    ASSERT_EQ(rt->chdir("C:\\..\\..\\INNER\\..\\.."), 0);
    char buf[100];
    EXPECT_STREQ(rt->getcwd(buf, 100), "C:\\");
    const int h = rt->_open("..\\..\\INNER\\X.TXT", 0);
    EXPECT_GE(h, 0);
}

TEST_F(Confinement, LinksLeadingOutOfTheDriveAreRefused) {
    boot();
    EXPECT_EQ(rt->_open("C:\\OUT.TXT", 0), -1);
    EXPECT_EQ(rt->_doserrno, 5);
    EXPECT_EQ(rt->chdir("C:\\INNER\\UP"), -1);
    EXPECT_EQ(rt->_open("C:\\INNER\\UP\\SECRET.TXT", 0), -1);
    EXPECT_EQ(rt->mkdir("C:\\INNER\\UP\\NEW"), -1);
    EXPECT_EQ(rt->_creat("C:\\INNER\\UP\\NEW.TXT", 0), -1);
    EXPECT_EQ(rt->_creat("C:\\OUT.TXT", 0), -1);
    EXPECT_EQ(d.read("secret.txt"), "outside");
    EXPECT_FALSE(d.exists("new") || d.exists("new.txt"));
    ffblk f;
    std::vector<std::string> seen;
    for (int r = rt->findfirst("C:\\*.*", &f, 0x16); r == 0; r = rt->findnext(&f))
        seen.push_back(f.ff_name);
    EXPECT_EQ(seen, (std::vector<std::string>{"IN", "INNER"}));
    EXPECT_EQ(rt->findfirst("C:\\INNER\\UP", &f, 0x16), -1);
}

TEST_F(Confinement, LinksInsideTheDriveAreFollowed) {
    boot();
    ASSERT_EQ(rt->chdir("C:\\IN"), 0);
    char buf[100];
    EXPECT_STREQ(rt->getcwd(buf, 100), "C:\\IN");
    EXPECT_GE(rt->_open("X.TXT", 0), 0);
}

TEST_F(Confinement, OverLongPathsAreRefused) {
    boot();
    std::string deep = "C:";
    while (deep.size() < 60)
        deep += "\\ABCDEFGH";
    EXPECT_EQ(rt->mkdir(deep.c_str()), -1);
    EXPECT_EQ(rt->_doserrno, 3);
    const std::string huge(5000, 'A');
    EXPECT_EQ(rt->chdir(huge.c_str()), -1);
    EXPECT_EQ(rt->_creat(huge.c_str(), 0), -1);
}

class Dirs : public DosTest {
  protected:
    Dirs() {
        c.dir("dos").dir("work/dos").dir("work/sub");
        d.dir("games");
        settings.dos.mounts.push_back(mount('D', d, "\\GAMES"));
    }
};

TEST_F(Dirs, DriveLetterChangesThatDrivesDirectoryNotTheCurrentDrive) {
    boot();
    char buf[100];
    ASSERT_EQ(rt->chdir("D:\\"), 0);
    EXPECT_EQ(rt->getdisk(), 2);
    EXPECT_STREQ(rt->getcwd(buf, 100), "C:\\");
    rt->setdisk(3);
    EXPECT_STREQ(rt->getcwd(buf, 100), "D:\\");
    // "C:WORK" is relative to C:'s own directory, wherever the program is.
    ASSERT_EQ(rt->chdir("C:WORK"), 0);
    ASSERT_EQ(rt->chdir("C:DOS"), 0);
    rt->setdisk(2);
    EXPECT_STREQ(rt->getcwd(buf, 100), "C:\\WORK\\DOS");
    ASSERT_EQ(rt->chdir("..\\SUB"), 0);
    EXPECT_STREQ(rt->getcwd(buf, 100), "C:\\WORK\\SUB");
    EXPECT_EQ(rt->chdir("C:NOPE"), -1);
    EXPECT_STREQ(rt->getcwd(buf, 100), "C:\\WORK\\SUB");
}

TEST_F(Dirs, SetdiskToADriveDosLacksChangesNothing) {
    boot();
    EXPECT_EQ(rt->setdisk(7), 5); // LASTDRIVE=E
    EXPECT_EQ(rt->getdisk(), 2);
    EXPECT_EQ(rt->setdisk(0), 5); // A: is a letter without a drive
    EXPECT_EQ(rt->getdisk(), 2);
    EXPECT_EQ(rt->chdir("Q:\\"), -1);
}

TEST_F(Dirs, GetcwdNeedsRoomForTheWholePath) {
    settings.dos.mounts[0].cwd = "\\WORK\\DOS";
    boot();
    char buf[100];
    EXPECT_EQ(rt->getcwd(buf, 11), nullptr);
    EXPECT_STREQ(rt->getcwd(buf, 12), "C:\\WORK\\DOS");
}

TEST_F(Dirs, MakeAndRemoveDirectories) {
    boot();
    ASSERT_EQ(rt->mkdir("C:\\NEWDIR"), 0);
    EXPECT_TRUE(c.exists("newdir"));
    EXPECT_EQ(rt->mkdir("C:\\newdir"), -1); // exists
    EXPECT_EQ(rt->_doserrno, 5);
    EXPECT_EQ(rt->mkdir("C:\\NO\\SUCH"), -1);
    EXPECT_EQ(rt->_doserrno, 3);
    EXPECT_EQ(rt->rmdir("C:\\WORK"), -1); // not empty
    EXPECT_EQ(rt->_doserrno, 5);
    ASSERT_EQ(rt->chdir("C:\\WORK\\SUB"), 0);
    EXPECT_EQ(rt->rmdir("C:\\WORK\\SUB"), -1);
    EXPECT_EQ(rt->_doserrno, 0x10);
    EXPECT_EQ(rt->rmdir("C:\\NEWDIR"), 0);
    EXPECT_FALSE(c.exists("newdir"));
}

class ByName : public DosTest {
  protected:
    ByName() {
        c.file("a.txt", "A").file("b.txt", "B").file("ro.txt", "R").file("hid.txt", "H");
        c.dir("sub").dir("other").dosattrib("hid.txt", "0x22");
        ::chmod(c.path("ro.txt").c_str(), 0444);
        d.file("x.txt");
        settings.dos.mounts.push_back(mount('D', d));
    }
};

TEST_F(ByName, RenameNeverReplacesAndDeleteRefusesReadOnlyFiles) {
    boot();
    struct Case {
        const char* from;
        const char* to; // nullptr: remove
        int err;        // 0: done
    };
    const Case cases[] = {
        {"A.TXT", "B.TXT", 5},        {"A.TXT", "A.TXT", 5},    {"A.TXT", "a.txt", 5},
        {"A.TXT", "D:\\A.TXT", 0x11}, {"GONE.TXT", "G.TXT", 2}, {"A.TXT", "NODIR\\A.TXT", 3},
        {"A.TXT", "*.TXT", 3},        {"SUB", "OTHER\\SUB", 5}, {"A.TXT", "SUB", 5},
        {"RO.TXT", nullptr, 5},       {"SUB", nullptr, 5},      {"GONE.TXT", nullptr, 2},
        {"*.TXT", nullptr, 2},
    };
    // The second pass on a host whose renames replace: the kernel's own
    // check is what keeps the targets.
    for (bool host_replaces : {false, true}) {
        if (host_replaces) fs->replacing_renames();
        for (const Case& k : cases) {
            const int r = k.to ? rt->rename(k.from, k.to) : rt->remove(k.from);
            EXPECT_EQ(r, k.err ? -1 : 0) << k.from << " -> " << (k.to ? k.to : "(delete)");
            if (k.err) {
                EXPECT_EQ(rt->_doserrno, k.err) << k.from << " -> " << (k.to ? k.to : "(delete)");
            }
        }
    }
    EXPECT_EQ(c.read("a.txt"), "A");
    EXPECT_EQ(c.read("b.txt"), "B");
    EXPECT_EQ(c.read("ro.txt"), "R");
    EXPECT_TRUE(c.exists("sub"));
}

TEST_F(ByName, RenameMovesFilesWithinADriveAndRenamesDirectories) {
    boot();
    ASSERT_EQ(rt->rename("A.TXT", "SUB\\MOVED.TXT"), 0);
    EXPECT_EQ(c.read("sub/moved.txt"), "A");
    EXPECT_FALSE(c.exists("a.txt"));
    ASSERT_EQ(rt->rename("RO.TXT", "RO2.TXT"), 0); // DOS renames read-only files
    EXPECT_EQ(rt->_chmod("RO2.TXT", 0), 0x21);
    ASSERT_EQ(rt->rename("C:\\OTHER", "C:\\OTHER2"), 0);
    EXPECT_TRUE(c.exists("other2"));
    ASSERT_EQ(rt->remove("HID.TXT"), 0); // hidden files go like others
    EXPECT_FALSE(c.exists("hid.txt"));
}

// One host file under many names: a link, a second drive letter on the
// same folder, a hard link. Case twins are two files.
TEST_F(ByName, SamefileAsksTheHostFileNotTheName) {
    c.file("README.TXT", "upper").file("readme.txt", "lower");
    std::filesystem::create_directory_symlink("sub", c.path("alias"));
    c.file("sub/s.txt", "S");
    ::link(c.path("a.txt").c_str(), c.path("sub/hard.txt").c_str());
    settings.dos.mounts.push_back(mount('E', c));
    settings.dos.mounts.back().host_dir = c.path("sub");
    boot();
    const struct {
        const char *a, *b;
        int same;
    } cases[] = {
        {"C:\\SUB\\S.TXT", "C:\\ALIAS\\S.TXT", 1}, {"C:\\SUB\\S.TXT", "E:\\S.TXT", 1},
        {"C:\\A.TXT", "C:\\SUB\\HARD.TXT", 1},     {"C:\\A.TXT", "c:\\a.txt", 1},
        {"C:\\A.TXT", "C:\\B.TXT", 0},               {"C:\\A.TXT", "C:\\GONE.TXT", 0},
        {"C:\\CON", "C:\\SUB\\CON.TXT", 0},
    };
    for (const auto& k : cases)
        EXPECT_EQ(rt->samefile(k.a, k.b), k.same) << k.a << " " << k.b;
    const std::string twin = pc::dos::names::alias("readme.txt");
    EXPECT_EQ(rt->samefile("README.TXT", twin.c_str()), 0);
}

// DOS's devices are found under their names in every directory and with any
// extension; host files of those names are reached only by their aliases.
TEST_F(ByName, DeviceNamesAreTheDevices) {
    for (const char* f : {"con", "nul.txt", "PRN", "aux", "com1", "sub/lpt2.doc", "Clock$"})
        c.file(f, f);
    boot();
    for (const char* dev : {"CON", "NUL.TXT", "prn", "C:\\SUB\\AUX.X", "COM1", "LPT2.DOC",
                            "SUB\\CLOCK$", "COM4", "LPT3"}) {
        const int h = rt->_open(dev, 2);
        ASSERT_GE(h, 0) << dev;
        EXPECT_EQ(m->dos().device_info(pc::u16(h)).value() & 0x80, 0x80) << dev;
        rt->_close(h);
        EXPECT_EQ(rt->remove(dev), -1) << dev;
        EXPECT_EQ(rt->_doserrno, 5) << dev;
        EXPECT_EQ(rt->rename(dev, "X.TXT"), -1) << dev;
        EXPECT_EQ(rt->rename("A.TXT", dev), -1) << dev;
    }
    // "Console" and COM5 are plain names.
    EXPECT_EQ(rt->rename("A.TXT", "COM5"), 0);
    EXPECT_EQ(c.read("com5"), "A");
    for (const char* f : {"con", "nul.txt", "PRN", "aux", "com1", "sub/lpt2.doc", "Clock$"})
        EXPECT_EQ(c.read(f), f) << f;
    const std::string con = pc::dos::names::alias("con");
    EXPECT_EQ(con.substr(0, 4), "CON~");
    EXPECT_EQ(rt->remove(con.c_str()), 0);
    EXPECT_FALSE(c.exists("con"));
}

// Replacing keeps the host name the DOS name resolved to and refuses what
// would lose a file.
TEST_F(ByName, ReplaceTakesTheResolvedHostNameInOneStep) {
    c.file("README.TXT", "upper").file("readme.txt", "lower").file("My Long Document.text", "long");
    c.file("n1.txt", "new 1").file("n2.txt", "new 2").file("n3.txt", "new 3");
    std::filesystem::create_directory_symlink("sub", c.path("alias"));
    c.file("sub/s.txt", "S");
    boot();
    auto& k = m->dos();
    ASSERT_TRUE(k.replace("N1.TXT", "README.TXT"));
    const std::string alias = pc::dos::names::alias("My Long Document.text");
    ASSERT_TRUE(k.replace("N2.TXT", alias));
    EXPECT_EQ(c.read("README.TXT"), "new 1");
    EXPECT_EQ(c.read("readme.txt"), "lower");
    EXPECT_EQ(c.read("My Long Document.text"), "new 2");
    EXPECT_FALSE(c.exists("n1.txt") || c.exists("n2.txt") || c.exists(pc::dos::names::new_host_name(alias)));
    const struct {
        const char *from, *to;
        pc::dos::DosError err;
    } refused[] = {
        {"N3.TXT", "RO.TXT", pc::dos::DosError::access_denied},
        {"N3.TXT", "GONE.TXT", pc::dos::DosError::file_not_found},
        {"SUB\\S.TXT", "ALIAS\\S.TXT", pc::dos::DosError::access_denied}, // one file
        {"N3.TXT", "D:\\X.TXT", pc::dos::DosError::not_same_device},
        {"N3.TXT", "SUB", pc::dos::DosError::access_denied},
        {"N3.TXT", "PRN", pc::dos::DosError::access_denied},
    };
    for (const auto& r : refused) {
        auto res = k.replace(r.from, r.to);
        ASSERT_FALSE(res) << r.to;
        EXPECT_EQ(int(res.error()), int(r.err)) << r.to;
    }
    EXPECT_EQ(c.read("n3.txt"), "new 3");
    EXPECT_EQ(c.read("ro.txt"), "R");
    EXPECT_EQ(c.read("sub/s.txt"), "S");
}

TEST_F(ByName, CreateWithAttributesTruncatesAndFailsOnReadOnlyFiles) {
    boot();
    int h = rt->_creat("C:\\NEW.TXT", pc::crt::FA_HIDDEN);
    ASSERT_GE(h, 0);
    EXPECT_EQ(rt->_write(h, "hello", 5), 5);
    ASSERT_EQ(rt->_close(h), 0);
    EXPECT_EQ(c.read("new.txt"), "hello"); // the host name is in lower case
    EXPECT_EQ(rt->_chmod("NEW.TXT", 0), 0x22);
    EXPECT_EQ(xattr_of(c.path("new.txt")), "0x22");

    h = rt->_creat("B.TXT", 0);
    ASSERT_GE(h, 0);
    rt->_close(h);
    EXPECT_EQ(c.read("b.txt"), "");
    EXPECT_EQ(rt->_chmod("B.TXT", 0), 0x20);

    EXPECT_EQ(rt->_creat("RO.TXT", 0), -1);
    EXPECT_EQ(rt->_doserrno, 5);
    EXPECT_EQ(c.read("ro.txt"), "R");
    EXPECT_EQ(rt->_open("RO.TXT", 2), -1);
    EXPECT_EQ(rt->_doserrno, 5);
    EXPECT_GE(rt->_open("RO.TXT", 0), 0); // read-only files can still be read
    EXPECT_EQ(rt->_creat("SUB", 0), -1);
}

TEST_F(ByName, AttributesRoundTripThroughTheExtendedAttribute) {
    boot();
    ASSERT_EQ(rt->_chmod("A.TXT", 1, 0x26), 0x26);
    EXPECT_EQ(xattr_of(c.path("a.txt")), "0x26");
    EXPECT_EQ(rt->_chmod("A.TXT", 0), 0x26);
    ASSERT_EQ(rt->_chmod("A.TXT", 1, 0x21), 0x21);
    EXPECT_EQ(xattr_of(c.path("a.txt")), "<none>"); // archive only: nothing to keep
    EXPECT_EQ(std::filesystem::status(c.path("a.txt")).permissions() &
                  std::filesystem::perms::owner_write,
              std::filesystem::perms::none);
    // A read-only file that gets more bits stays read-only.
    ASSERT_EQ(rt->_chmod("A.TXT", 1, 0x23), 0x23);
    EXPECT_EQ(rt->_chmod("A.TXT", 0), 0x23);
    EXPECT_EQ(std::filesystem::status(c.path("a.txt")).permissions() &
                  std::filesystem::perms::owner_write,
              std::filesystem::perms::none);
    ASSERT_EQ(rt->_chmod("A.TXT", 1, 0x00), 0x00);
    EXPECT_EQ(xattr_of(c.path("a.txt")), "0x0");
    EXPECT_EQ(rt->_chmod("A.TXT", 0), 0x00);
    EXPECT_EQ(rt->_chmod("A.TXT", 1, 0x08), -1);
    EXPECT_EQ(rt->_chmod("A.TXT", 1, 0x10), -1);
}

TEST_F(ByName, SambaBinaryAttributesAreRead) {
    // Version 3: the hex text comes first. Version 4: an empty text, the
    // version twice, flags, then the attribute.
    const std::string v3("0x21\0\0\3\0\3\0\0\0\x11\0\0\0\x21\0\0\0", 20);
    const std::string v4("\0\0\4\0\4\0\0\0\x11\0\0\0\x06\0\0\0", 16);
    c.file("v3.txt").file("v4.txt").dosattrib("v3.txt", v3).dosattrib("v4.txt", v4);
    boot();
    EXPECT_EQ(rt->_chmod("V3.TXT", 0), 0x20); // read-only comes from the host write bit
    EXPECT_EQ(rt->_chmod("V4.TXT", 0), 0x06);
    EXPECT_EQ(pc::dos::attrib::parse("garbage"), std::nullopt);
}

TEST_F(ByName, ReadOnlyDirectoryKeepsItsHostPermissions) {
    boot();
    const auto before = std::filesystem::status(c.path("sub")).permissions();
    ASSERT_EQ(rt->_chmod("SUB", 1, 0x01), 0x01);
    EXPECT_EQ(rt->_chmod("SUB", 0), 0x11);
    EXPECT_EQ(std::filesystem::status(c.path("sub")).permissions(), before);
    const int h = rt->_creat("SUB\\IN.TXT", 0); // DOS lets files be made in it
    EXPECT_GE(h, 0);
}

TEST_F(ByName, WithoutExtendedAttributesTheDriveKeepsThem) {
    fs->without_xattrs();
    boot();
    ASSERT_EQ(rt->_chmod("A.TXT", 1, 0x02), 0x02);
    EXPECT_EQ(rt->_chmod("A.TXT", 0), 0x02);
    ffblk f;
    EXPECT_EQ(rt->findfirst("A.TXT", &f, 0), -1);
    ASSERT_EQ(rt->findfirst("A.TXT", &f, 0x02), 0);
    ASSERT_EQ(rt->rename("A.TXT", "C.TXT"), 0); // the attributes go with the file
    EXPECT_EQ(rt->_chmod("C.TXT", 0), 0x02);
    EXPECT_EQ(rt->_chmod("HID.TXT", 0), 0x20); // what the host holds is not seen
}

TEST_F(ByName, ReadOnlyDrivesRefuseEveryWrite) {
    settings.dos.mounts[1].read_only = true;
    boot();
    EXPECT_EQ(rt->_creat("D:\\NEW.TXT", 0), -1);
    EXPECT_EQ(rt->_doserrno, 5);
    EXPECT_EQ(rt->_open("D:\\X.TXT", 1), -1);
    EXPECT_EQ(rt->remove("D:\\X.TXT"), -1);
    EXPECT_EQ(rt->mkdir("D:\\DIR"), -1);
    EXPECT_EQ(rt->_chmod("D:\\X.TXT", 1, 0x20), -1);
    EXPECT_GE(rt->_open("D:\\X.TXT", 0), 0);
    EXPECT_FALSE(d.exists("new.txt"));
    EXPECT_TRUE(d.exists("x.txt"));
}

class Stamps : public DosTest {};

TEST_F(Stamps, HostTimesBecomeTwoSecondDosStampsClampedTo1980Through2107) {
    c.file("old.txt").file("future.txt").file("odd.txt");
    set_mtime(c.path("old.txt"), local(1970, 6, 1, 12, 0, 0));
    set_mtime(c.path("future.txt"), local(2200, 1, 1, 0, 0, 0));
    set_mtime(c.path("odd.txt"), local(1997, 12, 25, 13, 45, 31));
    boot();
    ffblk f;
    ASSERT_EQ(rt->findfirst("OLD.TXT", &f, 0), 0);
    EXPECT_EQ(f.ff_fdate, (0 << 9) | (1 << 5) | 1);
    EXPECT_EQ(f.ff_ftime, 0);
    ASSERT_EQ(rt->findfirst("FUTURE.TXT", &f, 0), 0);
    EXPECT_EQ(f.ff_fdate, (127 << 9) | (12 << 5) | 31);
    EXPECT_EQ(f.ff_ftime, (23 << 11) | (59 << 5) | 29);
    ASSERT_EQ(rt->findfirst("ODD.TXT", &f, 0), 0);
    EXPECT_EQ(f.ff_fdate, (17 << 9) | (12 << 5) | 25);
    EXPECT_EQ(f.ff_ftime, (13 << 11) | (45 << 5) | 15);
}

// More distinct times than the cache has room for, asked for again in
// another order, so that times sharing a place in it take turns there.
TEST(StampCache, GivesWhatTheConversionGivesForEveryTime) {
    pc::dos::StampCache cache;
    std::vector<std::int64_t> times;
    for (std::int64_t t = 315'532'800; times.size() < 5000; t += 7'919) // from 1980, odd steps
        times.push_back(t);
    times.push_back(0);
    times.push_back(std::int64_t(1) << 40);
    for (int pass = 0; pass < 2; ++pass) {
        for (const std::int64_t t : times)
            ASSERT_EQ(cache(t), pc::dos::stamp_from_host(t)) << t;
        std::reverse(times.begin(), times.end());
    }
}

TEST_F(Stamps, NewAndChangedFilesTakeTheMachinesClock) {
    c.file("old.txt", "x");
    set_mtime(c.path("old.txt"), local(1990, 1, 1, 0, 0, 0));
    boot(); // the clock stands at 1997-12-25 10:00:00
    const int h = rt->_creat("NEW.TXT", 0);
    rt->_close(h);
    EXPECT_EQ(mtime_of(c.path("new.txt")), local(1997, 12, 25, 10, 0, 0));
    pc::crt::date dt{2024, 29, 2};
    ASSERT_EQ(rt->setdate(&dt), 0);
    const int o = rt->_open("OLD.TXT", 2);
    rt->_write(o, "y", 1);
    rt->_close(o);
    ffblk f;
    ASSERT_EQ(rt->findfirst("OLD.TXT", &f, 0), 0);
    EXPECT_EQ(f.ff_fdate, (44 << 9) | (2 << 5) | 29);
}

TEST_F(Stamps, SetftimeReachesTheHostAndReportsFailure) {
    c.file("a.txt", "abc");
    boot();
    int h = rt->_open("A.TXT", 2);
    pc::crt::ftime t{};
    t.ft_year = 12;
    t.ft_month = 3;
    t.ft_day = 4;
    t.ft_hour = 5;
    t.ft_min = 6;
    t.ft_tsec = 7;
    ASSERT_EQ(rt->setftime(h, &t), 0);
    pc::crt::ftime back{};
    ASSERT_EQ(rt->getftime(h, &back), 0);
    EXPECT_EQ(back.ft_year, 12u);
    EXPECT_EQ(back.ft_tsec, 7u);
    ASSERT_EQ(rt->_close(h), 0);
    EXPECT_EQ(mtime_of(c.path("a.txt")), local(1992, 3, 4, 5, 6, 14));

    fs->fail(pc::dos::FaultFs::Op::utime, EPERM);
    h = rt->_open("A.TXT", 2);
    EXPECT_EQ(rt->setftime(h, &t), -1);
    EXPECT_EQ(rt->_doserrno, 5);
}

// Puts and erases in a mixed order over more inodes than the table first
// holds, checked against an ordered map: an erase must never hide an entry
// that was placed past it, nor keep one that was erased.
TEST(AttribCache, KeepsWhatWasPutUntilErased) {
    pc::dos::AttribCache cache;
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::int64_t> model;
    std::uint32_t r = 12345;
    auto next = [&] { return r = r * 1103515245u + 12345u, r >> 8; };
    for (int step = 0; step < 40000; ++step) {
        const std::uint64_t dev = next() % 3, ino = next() % 3000;
        if (next() % 3 == 0) {
            cache.erase({dev, ino});
            model.erase({dev, ino});
        } else {
            cache.put({dev, ino}, {step, 0, std::nullopt});
            model[{dev, ino}] = step;
        }
        if (step % 5000 == 4999) {
            ASSERT_EQ(cache.size(), model.size());
            for (std::uint64_t d = 0; d < 3; ++d)
                for (std::uint64_t i = 0; i < 3000; ++i) {
                    const auto* seen = cache.find({d, i});
                    const auto it = model.find({d, i});
                    ASSERT_EQ(seen != nullptr, it != model.end()) << d << ' ' << i;
                    if (seen) {
                        ASSERT_EQ(seen->ctime_ns, it->second);
                    }
                }
        }
    }
    cache.clear();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.find({0, 1}), nullptr);
}

TEST(DosGeometry, FitsSixteenBitCallers) {
    struct Case {
        std::uint64_t total, free;
        unsigned spc, clusters, free_clusters;
    };
    const Case cases[] = {
        {1457664, 730112, 1, 2847, 1426},                         // a 1.44 MB floppy
        {362496, 0, 1, 708, 0},                                   // 360 KB, full
        {100'000'000, 50'000'000, 4, 48828, 24414},               // 100 MB
        {2'000'000'000'000, 1'000'000'000'000, 64, 65535, 65535}, // 2 TB: capped at 2 GB
        {0, 0, 1, 1, 0},                                          // never a total of 0
        {1000, 5000, 1, 1, 1},                                    // free never above total
    };
    for (const Case& k : cases) {
        const auto g = pc::dos::geometry(k.total, k.free);
        EXPECT_EQ(g.bytes_per_sector, 512);
        EXPECT_EQ(g.sectors_per_cluster, k.spc) << k.total;
        EXPECT_EQ(g.total_clusters, k.clusters) << k.total;
        EXPECT_EQ(g.free_clusters, k.free_clusters) << k.total;
        EXPECT_LE(unsigned(g.sectors_per_cluster) * g.bytes_per_sector, 32768u);
    }
}

class Space : public DosTest {};

TEST_F(Space, GetdfreeReportsTheDriveInDosGeometry) {
    settings.dos.mounts[0].total_bytes = 40'000'000;
    settings.dos.mounts[0].free_bytes = 10'000'000;
    settings.dos.mounts.push_back(mount('D', d));
    boot();
    pc::crt::dfree f;
    rt->getdfree(0, &f);
    EXPECT_EQ(f.df_bsec, 512u);
    EXPECT_EQ(f.df_sclus, 2u);
    EXPECT_EQ(f.df_total, 39062u);
    EXPECT_EQ(f.df_avail, 9765u);
    rt->getdfree(4, &f); // D: is the host's filesystem
    EXPECT_GE(f.df_total, 1u);
    EXPECT_LE(f.df_avail, f.df_total);
    rt->getdfree(6, &f); // F: does not exist
    EXPECT_EQ(f.df_sclus, 0xFFFFu);
}

TEST_F(Space, AFullDriveTakesOnlyItsQuota) {
    c.file("a.txt", "0123456789");
    boot();
    dos().set_quota(2, 4);
    pc::crt::dfree f;
    rt->getdfree(3, &f);
    EXPECT_EQ(f.df_avail, 0u);
    const int h = rt->_open("A.TXT", 2);
    EXPECT_EQ(rt->_write(h, "abcdefgh", 8), 8); // overwriting takes no space
    EXPECT_EQ(rt->_write(h, "wxyz+", 5), 5);    // 3 of the 4 new bytes
    EXPECT_EQ(rt->_write(h, "!!", 2), 1);       // the last one: the write is cut short
    EXPECT_EQ(rt->_write(h, "?", 1), 0);
    rt->_close(h);
    EXPECT_EQ(c.read("a.txt"), "abcdefghwxyz+!");
}

} // namespace
