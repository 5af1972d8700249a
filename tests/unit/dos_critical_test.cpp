// Critical errors: a drive that is not ready or write-protected makes DOS
// ask the program's handler, which answers retry or ignore.
#include "tests/unit/dos_fixture.h"

namespace {

using dos_test::DosTest;

class Critical : public DosTest {
  protected:
    Critical() {
        c.file("a.txt", "A");
        d.file("b.txt", "B");
        settings.dos.mounts.push_back(mount('D', d));
    }
    struct Call {
        int errval, ax;
    };
    std::vector<Call> calls;
    // A handler like a program's: note the call, answer as told.
    void install(std::function<int(int)> answer) {
        rt->harderr([this, answer](int errval, int ax, int, int) {
            calls.push_back({errval, ax});
            rt->hardresume(answer(int(calls.size())));
        });
    }
};

TEST_F(Critical, RetryUntilTheDriveIsReady) {
    boot();
    dos().set_drive_state(3, pc::dos::DriveState::not_ready, 2); // ready after two tries
    install([](int) { return 1; });
    rt->setdisk(3);
    char buf[100];
    ASSERT_NE(rt->getcwd(buf, 100), nullptr);
    EXPECT_STREQ(buf, "D:\\");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].errval, 2);        // drive not ready
    EXPECT_EQ(calls[0].ax & 0xFF, 3);     // AL: drive D
    EXPECT_EQ(calls[0].ax & 0x100, 0);    // a read
    EXPECT_EQ(calls[0].ax & 0x3800, 0x3800); // fail, retry and ignore allowed
}

TEST_F(Critical, IgnoreMakesTheCallFail) {
    boot();
    dos().set_drive_state(3, pc::dos::DriveState::not_ready);
    install([](int) { return 0; });
    pc::crt::ffblk f;
    EXPECT_EQ(rt->findfirst("D:\\*.*", &f, 0), -1);
    EXPECT_EQ(rt->_open("D:\\B.TXT", 0), -1);
    EXPECT_EQ(rt->_doserrno, 0x15);
    EXPECT_EQ(calls.size(), 2u);
    // The file manager's probe: change drive, read its directory, go back.
    rt->setdisk(3);
    char buf[100];
    EXPECT_EQ(rt->getcwd(buf, 100), nullptr);
    rt->setdisk(2);
    EXPECT_STREQ(rt->getcwd(buf, 100), "C:\\");
}

TEST_F(Critical, RetryThenIgnoreAsksAgainEachTime) {
    boot();
    dos().set_drive_state(3, pc::dos::DriveState::not_ready);
    install([](int n) { return n < 3 ? 1 : 0; });
    EXPECT_EQ(rt->_open("D:\\B.TXT", 0), -1);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(Critical, WithoutAHandlerTheCallFails) {
    boot();
    dos().set_drive_state(3, pc::dos::DriveState::not_ready);
    EXPECT_EQ(rt->_open("D:\\B.TXT", 0), -1);
    EXPECT_EQ(rt->_doserrno, 0x15);
    dos().set_drive_state(3, pc::dos::DriveState::ready);
    EXPECT_GE(rt->_open("D:\\B.TXT", 0), 0);
}

TEST_F(Critical, WriteProtectionStopsWritesOnly) {
    boot();
    dos().set_drive_state(3, pc::dos::DriveState::write_protected);
    install([](int) { return 0; });
    const int h = rt->_open("D:\\B.TXT", 0);
    ASSERT_GE(h, 0); // reading is fine
    char b;
    EXPECT_EQ(rt->_read(h, &b, 1), 1);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(rt->_creat("D:\\NEW.TXT", 0), -1);
    EXPECT_EQ(rt->_doserrno, 0x13);
    EXPECT_EQ(rt->remove("D:\\B.TXT"), -1);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].errval, 0);         // write-protect
    EXPECT_EQ(calls[0].ax & 0x1FF, 0x103); // AH bit 0: a write; AL: drive D
    EXPECT_FALSE(d.exists("new.txt"));
    EXPECT_TRUE(d.exists("b.txt"));
}

TEST_F(Critical, AHandlerThatReturnsWithoutAnAnswerFails) {
    boot();
    dos().set_drive_state(3, pc::dos::DriveState::not_ready);
    rt->harderr([this](int, int, int, int) { calls.push_back({0, 0}); });
    EXPECT_EQ(rt->_open("D:\\B.TXT", 0), -1);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(Critical, ProgramEndTakesItsHandlerOut) {
    struct prog final : pc::crt::runtime {
        using runtime::runtime;
        int main(int, char**) override {
            harderr([this](int, int, int, int) { hardresume(1); });
            return 0;
        }
    };
    boot();
    prog p(*m);
    p.run({"P.EXE"});
    dos().set_drive_state(3, pc::dos::DriveState::not_ready);
    EXPECT_EQ(rt->_open("D:\\B.TXT", 0), -1); // no handler left to retry forever
}

} // namespace
