// Copy and move through the kernel under host faults: whatever fails, the
// source stays whole, an existing target stays as it was, no partial or
// temporary file is left, and the DOS error says what went wrong.
#include "tests/unit/dos_fixture.h"

#include "pc/dos/copy.h"

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

namespace {

using pc::dos::DosError;
using Op = pc::dos::FaultFs::Op;

std::string content(std::size_t n) {
    std::string s(n, 0);
    for (std::size_t i = 0; i < n; ++i)
        s[i] = char('a' + i * 7 % 26);
    return s;
}

struct Files : dos_test::Rig {
    Files() {
        c.file("src.txt", content(50'000)).file("ro.txt", "read only").dir("sub");
        c.file("sub/old.txt", "old target").dosattrib("src.txt", "0x22");
        ::chmod(c.path("ro.txt").c_str(), 0444);
        d.file("old.txt", "old target");
        settings.dos.mounts.push_back(mount('D', d));
    }
    bool leftovers(const testing_support::Tree& t) {
        for (auto& e : std::filesystem::recursive_directory_iterator(t.root()))
            if (e.path().filename().string().rfind("~mir", 0) == 0) return true;
        return false;
    }
};

class CopyFaults : public ::testing::Test, public Files {};

TEST(CopyFaultTable, SourceTargetAndErrorTogether) {
    enum class Kind { copy, move };
    struct Case {
        const char* what;
        Kind kind;
        const char* from;
        const char* to;
        bool replace;
        std::function<void(Files&)> fault;
        std::optional<DosError> err;
        bool source_stays;
        const char* target;         // host path below its tree's root, or nullptr
        std::string target_content; // what the target holds afterwards ("" absent)
    };
    const std::string src = content(50'000);
    const Case cases[] = {
        {"copy", Kind::copy, "C:\\SRC.TXT", "D:\\NEW.TXT", false, {}, {}, true, "new.txt", src},
        {"disk full after 1000 bytes", Kind::copy, "C:\\SRC.TXT", "D:\\NEW.TXT", false,
         [](Files& t) { t.fs->space_for(1000); }, DosError::disk_full, true, "new.txt", ""},
        {"quota of the drive", Kind::copy, "C:\\SRC.TXT", "D:\\NEW.TXT", false,
         [](Files& t) { t.dos().set_quota(3, 10); }, DosError::disk_full, true, "new.txt", ""},
        {"read error in the source", Kind::copy, "C:\\SRC.TXT", "D:\\NEW.TXT", false,
         [](Files& t) { t.fs->fail(Op::read, EIO, "src.txt"); }, DosError::read_fault, true,
         "new.txt", ""},
        {"source medium gone on the host", Kind::copy, "C:\\SRC.TXT", "D:\\NEW.TXT", false,
         [](Files& t) { t.fs->fail(Op::read, ENOMEDIUM, "src.txt"); }, DosError::not_ready, true,
         "new.txt", ""},
        {"close of the copy fails", Kind::copy, "C:\\SRC.TXT", "D:\\NEW.TXT", false,
         [](Files& t) { t.fs->fail(Op::close, EIO, "~mir"); }, DosError::write_fault, true,
         "new.txt", ""},
        {"target directory refuses", Kind::copy, "C:\\SRC.TXT", "D:\\NEW.TXT", false,
         [](Files& t) { t.fs->fail(Op::open, EACCES, t.d.root()); }, DosError::access_denied, true,
         "new.txt", ""},
        {"target not ready", Kind::copy, "C:\\SRC.TXT", "D:\\NEW.TXT", false,
         [](Files& t) { t.dos().set_drive_state(3, pc::dos::DriveState::not_ready); },
         DosError::not_ready, true, "new.txt", ""},
        {"existing target kept",
         Kind::copy,
         "C:\\SRC.TXT",
         "D:\\OLD.TXT",
         false,
         {},
         DosError::access_denied,
         true,
         "old.txt",
         "old target"},
        {"replace, disk full: old target kept", Kind::copy, "C:\\SRC.TXT", "D:\\OLD.TXT", true,
         [](Files& t) { t.fs->space_for(1000); }, DosError::disk_full, true, "old.txt",
         "old target"},
        {"replace", Kind::copy, "C:\\SRC.TXT", "D:\\OLD.TXT", true, {}, {}, true, "old.txt", src},
        {"onto itself",
         Kind::copy,
         "C:\\SRC.TXT",
         "C:\\src.txt",
         true,
         {},
         DosError::access_denied,
         true,
         nullptr,
         ""},
        {"move across drives",
         Kind::move,
         "C:\\SRC.TXT",
         "D:\\NEW.TXT",
         false,
         {},
         {},
         false,
         "new.txt",
         src},
        {"move across drives, disk full", Kind::move, "C:\\SRC.TXT", "D:\\NEW.TXT", false,
         [](Files& t) { t.fs->space_for(1000); }, DosError::disk_full, true, "new.txt", ""},
        {"move of a read-only file: copied, kept",
         Kind::move,
         "C:\\RO.TXT",
         "D:\\RO.TXT",
         false,
         {},
         DosError::access_denied,
         true,
         "ro.txt",
         "read only"},
        {"move within the drive",
         Kind::move,
         "C:\\SRC.TXT",
         "C:\\SUB\\NEW.TXT",
         false,
         {},
         {},
         false,
         "sub/new.txt",
         src},
        {"move within the drive, rename fails", Kind::move, "C:\\SRC.TXT", "C:\\SUB\\NEW.TXT",
         false, [](Files& t) { t.fs->fail(Op::rename, EIO); }, DosError::general_failure, true,
         "sub/new.txt", ""},
        {"move within the drive across host filesystems", Kind::move, "C:\\SRC.TXT",
         "C:\\SUB\\NEW.TXT", false, [](Files& t) { t.fs->fail(Op::rename, EXDEV, "", 1); }, {},
         false, "sub/new.txt", src},
        {"move within the drive, replacing",
         Kind::move,
         "C:\\SRC.TXT",
         "C:\\SUB\\OLD.TXT",
         true,
         {},
         {},
         false,
         "sub/old.txt",
         src},
    };
    for (const Case& k : cases) {
        Files t;
        t.boot();
        if (k.fault) k.fault(t);
        const auto r = k.kind == Kind::copy
                           ? pc::dos::copy_file(t.dos(), k.from, k.to, {k.replace})
                           : pc::dos::move_file(t.dos(), k.from, k.to, {k.replace});
        t.fs->clear();
        if (k.err) {
            EXPECT_FALSE(r) << k.what;
            if (!r) {
                EXPECT_EQ(int(r.error()), int(*k.err)) << k.what;
            }
        } else {
            EXPECT_TRUE(r) << k.what << ": error " << (r ? 0 : int(r.error()));
        }
        const std::string src_rel = std::string(k.from).substr(3);
        std::string lower = src_rel;
        for (char& ch : lower)
            ch = char(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(t.c.exists(lower), k.source_stays) << k.what;
        if (k.source_stays && lower == "src.txt") {
            EXPECT_EQ(t.c.read("src.txt"), src) << k.what;
        }
        if (k.target) {
            const auto& tree = k.to[0] == 'D' ? t.d : t.c;
            if (k.target_content.empty()) {
                EXPECT_FALSE(tree.exists(k.target)) << k.what;
            } else {
                EXPECT_EQ(tree.read(k.target), k.target_content) << k.what;
            }
        }
        EXPECT_FALSE(t.leftovers(t.c) || t.leftovers(t.d)) << k.what;
    }
}

TEST_F(CopyFaults, ACopyKeepsTheStampAndTheAttributes) {
    boot();
    ASSERT_TRUE(pc::dos::copy_file(dos(), "C:\\SRC.TXT", "D:\\COPY.TXT"));
    EXPECT_EQ(rt->_chmod("D:\\COPY.TXT", 0), 0x22);
    struct stat a, b;
    ::stat(c.path("src.txt").c_str(), &a);
    ::stat(d.path("copy.txt").c_str(), &b);
    EXPECT_EQ(a.st_mtime / 2, b.st_mtime / 2);
}

// A run killed mid-copy leaves what the host holds at that moment: the old
// target whole under its name, and the part written under a name that is
// plainly not the target's.
TEST_F(CopyFaults, MidCopyTheTargetStandsWholeBesideAPlainlyTemporaryFile) {
    boot();
    int reads = 0;
    pc::dos::CopyOptions o;
    o.replace = true;
    o.block = 8192;
    o.progress = [&](std::size_t) {
        if (++reads != 3) return;
        EXPECT_EQ(d.read("old.txt"), "old target");
        std::vector<std::string> others;
        for (auto& e : std::filesystem::directory_iterator(d.root()))
            if (e.path().filename() != "old.txt") others.push_back(e.path().filename());
        ASSERT_EQ(others.size(), 1u);
        EXPECT_EQ(others[0].substr(0, 4), "~mir");
        EXPECT_EQ(others[0].substr(others[0].size() - 4), ".$$$");
    };
    ASSERT_TRUE(pc::dos::copy_file(dos(), "C:\\SRC.TXT", "D:\\OLD.TXT", o));
    EXPECT_EQ(reads, 7); // six blocks and the short read that ends the file
    EXPECT_EQ(d.read("old.txt"), content(50'000));
    EXPECT_FALSE(leftovers(d));
}

} // namespace
