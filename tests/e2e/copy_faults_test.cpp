// What a copy, move, rename or delete does to the user's files when things go
// wrong, end to end: the file manager's OverWrite, Newer, All, Rename and
// move and the interpreter's COPY, DEL and REN, against full disks (at
// several sizes, mid-file too), write protection, drives not ready (and
// ready after some tries), read-only mounts, read-only and hidden targets,
// the source met under its own name, through a link and through a second
// drive letter, case twins, aliases and device names. Each row compares the
// contents of every host file before and after with what the row allows to
// change (so a lost file, a partial copy or a stray temporary file shows),
// and looks for the message on the screen.
#include "host/boot.h"
#include "pc/crt/program_file.h"
#include "pc/dos/dos.h"
#include "pc/dos/names.h"
#include "tests/e2e/harness.h"
#include "tests/support/host_tree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::Tree;
using pc::dos::DriveState;

std::string bytes(std::size_t n, int seed) {
    std::string s(n, 0);
    for (std::size_t i = 0; i < n; ++i)
        s[i] = char('a' + (i * 7 + std::size_t(seed)) % 26);
    return s;
}
const std::string source = bytes(100'000, 1); // C:\WORK\A.DAT
const std::string old = bytes(60'000, 2);     // the target that is there

// C: holds the file manager, the tree program and the source in C:\WORK; D:
// an empty DST with the tree program at its root.
struct Rig {
    Tree c, d, p; // p: the printer's output
    pc::dos::DosSettings drives;
    Rig() {
        c.file("work/q.exe", pc::image::make("quor", ""));
        c.file("work/r.exe", pc::image::make("r", ""));
        c.file("work/a.dat", source);
        d.dir("dst").file("r.exe", pc::image::make("r", ""));
        drives.mounts.push_back({'C', c.root(), "\\WORK"});
        drives.mounts.push_back({'D', d.root(), "\\"});
        if (auto e = host::prepare_drive_c(c.root()); !e.empty()) ADD_FAILURE() << e;
    }
    // Every host file of both trees ("C/work/a.dat") with its contents.
    std::map<std::string, std::string> files() const {
        std::map<std::string, std::string> m;
        for (const auto* t : {&c, &d})
            for (auto& e : fs::recursive_directory_iterator(t->root()))
                if (fs::is_regular_file(e.symlink_status()))
                    m[(t == &c ? "C/" : "D/") + e.path().lexically_relative(t->root()).string()] =
                        t->read(e.path().lexically_relative(t->root()).string());
        return m;
    }
};

enum class Program { quor, shell };
// What becomes of a host file: it takes the source's bytes, it is gone, or
// it holds this text.
struct Becomes {
    std::string file;
    enum { copy, gone, text } what;
    std::string content{};
};

struct Row {
    const char* what;
    Program program;
    std::function<void(Rig&)> setup; // the trees and mounts
    std::function<void(pc::Machine&)> state;
    std::string keys; // quor: after its title box; shell: the command line(s)
    std::vector<Becomes> changes;
    const char* message; // on the screen afterwards ("" none looked for)
};

// In quor: the cursor to A.DAT, Alt-C or Alt-M, a drive in the picker
// (rows: C, D, then further drives) and a directory in the tree program by
// its first letter ("" the root).
std::string to(const char* alt, int drive_row, const char* dir) {
    std::string k = "<Down><+Alt>" + std::string(alt) + "<-Alt>";
    for (int i = 0; i < drive_row; ++i) k += "<Down>";
    return k + "<Enter>" + dir + "<Enter>";
}
const std::string copy_to_dst = to("c", 1, "d"), move_to_dst = to("m", 1, "d");

void old_target(Rig& r) {
    r.d.file("dst/a.dat", old);
}
void old_target_older(Rig& r) {
    old_target(r);
    fs::last_write_time(r.d.path("dst/a.dat"), fs::file_time_type::clock::now() - std::chrono::hours(24 * 400));
}
void link_to_work(Rig& r) {
    fs::create_directory_symlink("work", r.c.path("alias"));
}
void work_as_e(Rig& r) {
    r.drives.mounts.push_back({'E', r.c.path("work"), "\\"});
}
auto quota(std::uint64_t n) {
    return [n](pc::Machine& m) { m.dos().set_quota(3, n); };
}
auto drive_d(DriveState s, int tries = 0) {
    return [s, tries](pc::Machine& m) { m.dos().set_drive_state(3, s, tries); };
}

const std::string alias_name = pc::dos::names::alias("My Long Document.text");

const Row rows[] = {
    // --- the file manager ---
    {"OverWrite", Program::quor, old_target, {}, copy_to_dst + "o<Enter>",
     {{"D/dst/a.dat", Becomes::copy}}, ""},
    {"OverWrite, room for nothing", Program::quor, old_target, quota(0), copy_to_dst + "o<Enter>",
     {}, "Target  Disk  Full"},
    {"OverWrite, full after one block", Program::quor, old_target, quota(20'480),
     copy_to_dst + "o<Enter>", {}, "Target  Disk  Full"},
    {"OverWrite, full mid-file", Program::quor, old_target, quota(50'000), copy_to_dst + "o<Enter>",
     {}, "Target  Disk  Full"},
    {"OverWrite, full one byte short", Program::quor, old_target, quota(99'999),
     copy_to_dst + "o<Enter>", {}, "Target  Disk  Full"},
    {"All, full mid-file", Program::quor, old_target, quota(50'000), copy_to_dst + "a<Enter>", {},
     "Target  Disk  Full"},
    {"Newer, older target", Program::quor, old_target_older, {}, copy_to_dst + "n<Enter>",
     {{"D/dst/a.dat", Becomes::copy}}, ""},
    {"Newer, older target, full mid-file", Program::quor, old_target_older, quota(50'000),
     copy_to_dst + "n<Enter>", {}, "Target  Disk  Full"},
    {"Newer, newer target", Program::quor,
     [](Rig& r) {
         old_target(r);
         fs::last_write_time(r.c.path("work/a.dat"),
                             fs::file_time_type::clock::now() - std::chrono::hours(24 * 400));
     },
     {}, copy_to_dst + "n<Enter>", {}, ""},
    {"move, OverWrite", Program::quor, old_target, {}, move_to_dst + "o<Enter>",
     {{"D/dst/a.dat", Becomes::copy}, {"C/work/a.dat", Becomes::gone}}, ""},
    {"move, OverWrite, full mid-file", Program::quor, old_target, quota(50'000),
     move_to_dst + "o<Enter>", {}, "Target  Disk  Full"},
    {"move, Newer, full mid-file", Program::quor, old_target_older, quota(50'000),
     move_to_dst + "n<Enter>", {}, "Target  Disk  Full"},
    {"OverWrite, write-protected, not retried", Program::quor, old_target,
     drive_d(DriveState::write_protected), copy_to_dst + "o<Enter>n<Enter>", {},
     "Unable  To  Copy"},
    {"OverWrite, not ready, given up", Program::quor, old_target, drive_d(DriveState::not_ready),
     "<Down><+Alt>c<-Alt><Down><Enter>n<Enter>", {}, ""},
    {"OverWrite, ready after a retry", Program::quor, old_target,
     drive_d(DriveState::not_ready, 1), "<Down><+Alt>c<-Alt><Down><Enter>y<Enter>d<Enter>o<Enter>",
     {{"D/dst/a.dat", Becomes::copy}}, ""},
    {"OverWrite, read-only mount", Program::quor,
     [](Rig& r) {
         old_target(r);
         r.drives.mounts[1].read_only = true;
     },
     {}, copy_to_dst + "o<Enter>", {}, "Unable  To  Copy"},
    {"OverWrite, read-only target", Program::quor,
     [](Rig& r) {
         old_target(r);
         fs::permissions(r.d.path("dst/a.dat"), fs::perms::owner_read);
     },
     {}, copy_to_dst + "o<Enter>", {}, "Unable  To  Copy"},
    {"OverWrite, hidden target", Program::quor,
     [](Rig& r) {
         old_target(r);
         r.d.dosattrib("dst/a.dat", "0x22");
     },
     {}, copy_to_dst + "o<Enter>", {{"D/dst/a.dat", Becomes::copy}}, ""},
    {"Rename onto a name that is taken", Program::quor,
     [](Rig& r) {
         old_target(r);
         r.d.file("dst/b.dat", "bee");
     },
     {}, copy_to_dst + "r<Enter><Del>b<Enter>", {}, "Name  Already  Exists"},
    {"Rename, full mid-file", Program::quor, old_target, quota(50'000),
     copy_to_dst + "r<Enter><Del>b<Enter>", {}, "Target  Disk  Full"},
    {"Rename", Program::quor, old_target, {}, copy_to_dst + "r<Enter><Del>b<Enter>",
     {{"D/dst/b.dat", Becomes::copy}}, ""},
    {"case twins: the one the name shows is replaced", Program::quor,
     [](Rig& r) {
         r.d.file("dst/A.DAT", old).file("dst/a.dat", "the twin");
     },
     {}, copy_to_dst + "o<Enter>", {{"D/dst/A.DAT", Becomes::copy}}, ""},
    {"the source itself by name, OverWrite", Program::quor, {}, {}, to("c", 0, "w") + "o<Enter>", {},
     ""},
    {"the source itself through a link, OverWrite", Program::quor, link_to_work, {},
     to("c", 0, "a") + "o<Enter>", {}, ""},
    {"the source itself through a link, move, All", Program::quor, link_to_work, {},
     to("m", 0, "a") + "a<Enter>", {}, ""},
    {"the source itself on a second drive letter, move", Program::quor, work_as_e, {},
     to("m", 2, "") + "o<Enter>", {}, ""},
    {"the source itself on a second drive letter, Newer", Program::quor, work_as_e, {},
     to("c", 2, "") + "n<Enter>", {}, ""},

    // --- the interpreter ---
    {"COPY over a target", Program::shell, old_target, {}, "copy c:\\work\\a.dat d:\\dst",
     {{"D/dst/a.dat", Becomes::copy}}, "1 file(s) copied"},
    {"COPY, full mid-file", Program::shell, old_target, quota(50'000),
     "copy c:\\work\\a.dat d:\\dst", {}, "Not enough room on the disk"},
    {"COPY, write-protected, Fail", Program::shell, old_target,
     drive_d(DriveState::write_protected), "copy c:\\work\\a.dat d:\\dst\nf", {},
     "0 file(s) copied"},
    {"COPY, not ready, Fail", Program::shell, old_target, drive_d(DriveState::not_ready),
     "copy c:\\work\\a.dat d:\\dst\nffffff", {}, "0 file(s) copied"},
    {"COPY, ready after two tries", Program::shell, old_target,
     drive_d(DriveState::not_ready, 2), "copy c:\\work\\a.dat d:\\dst\nrr",
     {{"D/dst/a.dat", Becomes::copy}}, "1 file(s) copied"},
    {"COPY, read-only mount", Program::shell,
     [](Rig& r) {
         old_target(r);
         r.drives.mounts[1].read_only = true;
     },
     {}, "copy c:\\work\\a.dat d:\\dst", {}, "Access refused"},
    {"COPY over a read-only target", Program::shell,
     [](Rig& r) {
         old_target(r);
         fs::permissions(r.d.path("dst/a.dat"), fs::perms::owner_read);
     },
     {}, "copy c:\\work\\a.dat d:\\dst", {}, "Access refused"},
    {"COPY over a hidden target", Program::shell,
     [](Rig& r) {
         old_target(r);
         r.d.dosattrib("dst/a.dat", "0x22");
     },
     {}, "copy c:\\work\\a.dat d:\\dst", {}, "Access refused"},
    {"COPY onto itself by name", Program::shell, {}, {}, "copy a.dat c:\\work\\A.DAT", {},
     "A file cannot be copied onto itself"},
    {"COPY onto itself through a link", Program::shell, link_to_work, {},
     "copy a.dat c:\\alias", {}, "A file cannot be copied onto itself"},
    {"COPY onto itself on a second drive letter", Program::shell, work_as_e, {},
     "copy a.dat e:\\", {}, "A file cannot be copied onto itself"},
    {"COPY onto case twins", Program::shell,
     [](Rig& r) { r.d.file("dst/README.TXT", old).file("dst/readme.txt", "the twin"); },
     {}, "copy c:\\work\\a.dat d:\\dst\\readme.txt", {{"D/dst/README.TXT", Becomes::copy}},
     "1 file(s) copied"},
    {"COPY onto an alias", Program::shell,
     [](Rig& r) { r.d.file("dst/My Long Document.text", old); },
     {}, "copy c:\\work\\a.dat d:\\dst\\" + alias_name,
     {{"D/dst/My Long Document.text", Becomes::copy}}, "1 file(s) copied"},
    {"COPY to PRN prints", Program::shell,
     [](Rig& r) { r.c.file("prn", "a host file named prn"); },
     {}, "copy a.dat prn", {}, "1 file(s) copied"},
    {"COPY to NUL and to CON", Program::shell,
     [](Rig& r) { r.c.file("work/nul.txt", "keep").file("work/con", "keep too"); },
     {}, "copy a.dat nul.txt\ncopy q.exe con<Enter>", {}, "1 file(s) copied"},
    {"DEL and REN of device names", Program::shell,
     [](Rig& r) {
         r.c.file("con", "1").file("nul.txt", "2").file("PRN", "3").file("aux", "4").file("com1",
                                                                                         "5");
     },
     {}, "del c:\\con\ndel c:\\nul.txt<Enter>del c:\\prn<Enter>ren c:\\aux x.txt<Enter>"
     "ren c:\\com1.x y<Enter>",
     {}, ""},
    {"a host file of a device name is reached by its alias", Program::shell,
     [](Rig& r) { r.c.file("aux", "by its alias"); },
     {}, "del c:\\" + pc::dos::names::alias("aux"), {{"C/aux", Becomes::gone}}, ""},
};

class CopyFaults : public ::testing::TestWithParam<Row> {};

TEST_P(CopyFaults, NoHostFileChangesButWhatTheRowAllows) {
    const Row& row = GetParam();
    Rig rig;
    if (row.setup) row.setup(rig);
    const std::string printer = rig.p.path("printed");
    const auto before = rig.files();
    auto expected = before;
    for (const Becomes& b : row.changes) {
        if (b.what == Becomes::copy) expected[b.file] = source;
        else if (b.what == Becomes::gone) expected.erase(b.file);
        else expected[b.file] = b.content;
    }

    e2e::Boot b;
    b.drives = rig.drives;
    b.setup = [&](pc::Machine& m) {
        m.printer().set_output(printer);
        if (row.state) row.state(m);
    };
    if (row.program == Program::quor) {
        b.first = "q.exe";
        b.keys = "x" + row.keys; // the key that closes the title box
    } else {
        // The first command line, then keys as they stand.
        const auto nl = row.keys.find('\n');
        b.first = row.keys.substr(0, nl);
        if (nl != std::string::npos) b.keys = row.keys.substr(nl + 1);
    }
    auto r = e2e::boot(b);
    std::string screen;
    for (const auto& l : r.lines())
        screen += l + "\n";

    const auto after = rig.files();
    for (const auto& [name, content] : expected) {
        const auto it = after.find(name);
        if (it == after.end()) {
            ADD_FAILURE() << name << " is gone\n" << screen;
        } else if (it->second != content) {
            ADD_FAILURE() << name << " holds " << it->second.size() << " bytes, not "
                          << content.size() << "\n" << screen;
        }
    }
    for (const auto& [name, content] : after)
        if (!expected.count(name)) ADD_FAILURE() << name << " was left (" << content.size() << " bytes)\n" << screen;
    if (*row.message) {
        EXPECT_NE(screen.find(row.message), std::string::npos) << screen;
    }
    const std::string printed = Tree::from(printer);
    EXPECT_EQ(printed, std::string(row.what) == "COPY to PRN prints" ? source : "");
}

std::string row_name(const ::testing::TestParamInfo<Row>& i) {
    std::string s;
    for (const char* p = i.param.what; *p; ++p)
        s += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return s;
}

INSTANTIATE_TEST_SUITE_P(Rows, CopyFaults, ::testing::ValuesIn(rows), row_name);

} // namespace
