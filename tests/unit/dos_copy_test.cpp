// Copy and move through the kernel under host faults: whatever fails, the
// source stays whole, an existing target stays as it was, no partial or
// temporary file is left, and the DOS error says what went wrong.
#include "tests/unit/dos_fixture.h"

#include "pc/dos/copy.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
        {"no room to name the finished copy", Kind::copy, "C:\\SRC.TXT", "D:\\NEW.TXT", false,
         [](Files& t) { t.fs->fail(Op::link, ENOSPC); }, DosError::disk_full, true, "new.txt", ""},
        {"replace, no room to name the finished copy: old target kept", Kind::copy, "C:\\SRC.TXT",
         "D:\\OLD.TXT", true, [](Files& t) { t.fs->fail(Op::link, ENOSPC); }, DosError::disk_full,
         true, "old.txt", "old target"},
        {"named work file, replace, disk full: old target kept", Kind::copy, "C:\\SRC.TXT",
         "D:\\OLD.TXT", true,
         [](Files& t) {
             t.fs->without_unnamed();
             t.fs->space_for(1000);
         },
         DosError::disk_full, true, "old.txt", "old target"},
        {"named work file, close fails", Kind::copy, "C:\\SRC.TXT", "D:\\NEW.TXT", false,
         [](Files& t) {
             t.fs->without_unnamed();
             t.fs->fail(Op::close, EIO, "~mir");
         },
         DosError::write_fault, true, "new.txt", ""},
        {"named work file, replace",
         Kind::copy,
         "C:\\SRC.TXT",
         "D:\\OLD.TXT",
         true,
         [](Files& t) { t.fs->without_unnamed(); },
         {},
         true,
         "old.txt",
         src},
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
        {"move within the drive across host filesystems",
         Kind::move,
         "C:\\SRC.TXT",
         "C:\\SUB\\NEW.TXT",
         false,
         [](Files& t) { t.fs->fail(Op::rename, EXDEV, "", 1); },
         {},
         false,
         "sub/new.txt",
         src},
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

// Mid-copy the old target stands whole under its name. Beside it there
// is nothing while the copy is an unnamed host file, and a file plainly
// not the target (~MIRnnnn.$$$) where the filesystem has no unnamed files.
TEST_F(CopyFaults, MidCopyTheTargetStandsWholeAndTheCopyIsUnnamedOrPlainlyTemporary) {
    for (const bool unnamed : {true, false}) {
        Files t;
        if (!unnamed) t.fs->without_unnamed();
        t.boot();
        int reads = 0;
        pc::dos::CopyOptions o;
        o.replace = true;
        o.block = 8192;
        o.progress = [&](std::size_t) {
            if (++reads != 3) return;
            EXPECT_EQ(t.d.read("old.txt"), "old target");
            std::vector<std::string> others;
            for (auto& e : std::filesystem::directory_iterator(t.d.root()))
                if (e.path().filename() != "old.txt") others.push_back(e.path().filename());
            if (unnamed) {
                EXPECT_TRUE(others.empty()) << others.front();
                return;
            }
            ASSERT_EQ(others.size(), 1u);
            EXPECT_EQ(others[0].substr(0, 4), "~mir");
            EXPECT_EQ(others[0].substr(others[0].size() - 4), ".$$$");
        };
        ASSERT_TRUE(pc::dos::copy_file(t.dos(), "C:\\SRC.TXT", "D:\\OLD.TXT", o));
        EXPECT_EQ(reads, 7); // six blocks and the short read that ends the file
        EXPECT_EQ(t.d.read("old.txt"), content(50'000));
        EXPECT_FALSE(t.leftovers(t.d));
    }
}

// The host kernel copies many steps a call, the bytes going by read and
// write after a short call: the steps told are those of a copy by read and
// write, whatever the size and wherever the kernel's part ends.
TEST(CopySteps, TheKernelsCopyTellsTheStepsOfAReadAndWriteCopy) {
    constexpr std::size_t step = 20'480;
    for (const std::size_t size : {std::size_t(0), std::size_t(1), step, step + 1, 64 * step,
                                   64 * step + 5, 130 * step - 1}) {
        std::vector<std::size_t> seen[2];
        for (const bool kernel : {true, false}) {
            Files t;
            t.c.file("big.bin", content(size));
            if (!kernel) t.fs->without_copy_range();
            t.boot();
            pc::dos::CopyOptions o;
            o.block = step;
            o.progress = [&](std::size_t n) { seen[kernel].push_back(n); };
            ASSERT_TRUE(pc::dos::copy_file(t.dos(), "C:\\BIG.BIN", "D:\\BIG.BIN", o)) << size;
            EXPECT_EQ(t.d.read("big.bin"), content(size)) << size;
            EXPECT_EQ(t.fs->copy_ranges() > 0, kernel && size > 0) << size;
        }
        std::vector<std::size_t> want(size / step, step);
        want.push_back(size % step);
        EXPECT_EQ(seen[true], want) << size;
        EXPECT_EQ(seen[false], want) << size;
    }
}

// Work files left by a killed run go at the first copy into their
// directory; one that a running copy holds, and the user's files of like
// names, stay.
TEST(CopySweep, OnlyWorkFilesNoneHoldsAreRemoved) {
    Files t;
    t.d.file("~mir1000.$$$", "left by a killed run")
        .file("~MIR1042.$$$", "left too")
        .file("~mir1001.$$$", "held by a running copy")
        .file("~mir10.$$$", "the user's")
        .file("~mirabcd.$$$", "the user's")
        .file("~mir1002.txt", "the user's")
        .file("sub/~mir1003.$$$", "another directory");
    const int held = ::open(t.d.path("~mir1001.$$$").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    t.boot();
    ASSERT_TRUE(pc::dos::copy_file(t.dos(), "C:\\SRC.TXT", "D:\\NEW.TXT"));
    EXPECT_FALSE(t.d.exists("~mir1000.$$$"));
    EXPECT_FALSE(t.d.exists("~MIR1042.$$$"));
    for (const char* stays :
         {"~mir1001.$$$", "~mir10.$$$", "~mirabcd.$$$", "~mir1002.txt", "sub/~mir1003.$$$"})
        EXPECT_TRUE(t.d.exists(stays)) << stays;
    // The next copy into the directory does not look again.
    ::close(held);
    ASSERT_TRUE(pc::dos::copy_file(t.dos(), "C:\\SRC.TXT", "D:\\NEW2.TXT"));
    EXPECT_TRUE(t.d.exists("~mir1001.$$$"));
    EXPECT_EQ(t.d.read("new.txt"), content(50'000));
}

// A run killed outright in the middle of a copy through the run time: the
// old target whole, the source whole, and no file left behind, at once
// where the copy had no name, else from the next copy into the directory
// on (which leaves alone a work file a running copy holds).
TEST(CopyKilled, LeavesTheFilesWholeAndNothingBehind) {
    constexpr std::size_t step = 20'480;
    const std::string big = content(400 * step + 123);
    for (const bool unnamed : {true, false}) {
        Files t;
        t.c.file("big.bin", big);
        if (!unnamed) t.fs->without_unnamed();
        auto work_files = [&] {
            std::vector<std::string> w;
            for (auto& e : std::filesystem::directory_iterator(t.d.root()))
                if (e.path().filename() != "old.txt") w.push_back(e.path().filename());
            return w;
        };
        int pipe_fds[2];
        ASSERT_EQ(::pipe(pipe_fds), 0);
        // Killed and waited for on every way out of the test.
        struct Child {
            pid_t pid = -1;
            int kill() {
                int status = 0;
                if (pid > 0 && ::kill(pid, SIGKILL) == 0) ::waitpid(pid, &status, 0);
                pid = -1;
                return status;
            }
            ~Child() { kill(); }
        } child{::fork()};
        ASSERT_GE(child.pid, 0);
        if (child.pid == 0) {
            // Stops for good after some steps, the copy half written; never
            // goes back into the test runner.
            try {
                t.boot();
                int steps = 0;
                pc::crt::runtime::copy_opts o;
                o.replace = true;
                o.block = unsigned(step);
                o.progress = [&](unsigned) {
                    if (++steps != 100) return;
                    (void)!::write(pipe_fds[1], "x", 1);
                    for (;;)
                        ::pause();
                };
                (void)t.rt->copyfile("C:\\BIG.BIN", "D:\\OLD.TXT", o);
            } catch (...) {
            }
            ::_exit(0);
        }
        ::close(pipe_fds[1]);
        char x = 0;
        ASSERT_EQ(::read(pipe_fds[0], &x, 1), 1) << "the child ended before its copy was midway";
        ::close(pipe_fds[0]);
        const auto during = work_files();
        if (unnamed) {
            EXPECT_TRUE(during.empty()) << during.front();
        } else {
            ASSERT_EQ(during.size(), 1u);
            EXPECT_GE(std::filesystem::file_size(t.d.path(during[0])), 64 * step);
            // Another run's copy into the directory meanwhile leaves it.
            t.boot();
            ASSERT_TRUE(pc::dos::copy_file(t.dos(), "C:\\SRC.TXT", "D:\\OTHER.TXT"));
            EXPECT_TRUE(t.d.exists(during[0]));
            ASSERT_TRUE(t.d.exists("other.txt"));
            std::filesystem::remove(t.d.path("other.txt"));
        }
        const int status = child.kill();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        EXPECT_EQ(t.d.read("old.txt"), "old target");
        EXPECT_EQ(t.c.read("big.bin"), big);
        if (unnamed) {
            EXPECT_TRUE(work_files().empty()) << work_files().front();
        } else {
            EXPECT_EQ(work_files(), during); // until the next start copies here
            t.boot();
            ASSERT_TRUE(pc::dos::copy_file(t.dos(), "C:\\SRC.TXT", "D:\\OTHER.TXT"));
            EXPECT_EQ(work_files(), std::vector<std::string>{"other.txt"});
        }
        EXPECT_EQ(t.d.read("old.txt"), "old target");
    }
}

} // namespace
