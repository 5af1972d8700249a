// A machine whose drives are fixture trees on the host, with a run time to
// call the DOS services the way programs do.
#pragma once
#include "pc/crt/runtime.h"
#include "pc/dev/faultfs.h"
#include "pc/dos/dos.h"
#include "tests/support/host_tree.h"

#include <gtest/gtest.h>

#include <memory>

namespace dos_test {

struct probe final : pc::crt::runtime {
    using runtime::runtime;
    int main(int, char**) override { return 0; }
};

// The trees and the machine over them; a test fixture below, and usable on
// its own where a table of cases wants a fresh one per row.
struct Rig {
    Rig() {
        settings.pace = pc::Clock::Pace::instant;
        settings.dos.fs = fs;
        settings.dos.mounts = {mount('C', c)};
    }
    static pc::dos::Mount mount(char letter, const testing_support::Tree& t,
                                std::string cwd = "\\") {
        pc::dos::Mount m;
        m.letter = letter;
        m.host_dir = t.root();
        m.cwd = std::move(cwd);
        return m;
    }
    // Starts the machine over the trees as they stand now.
    void boot() {
        m = std::make_unique<pc::Machine>(settings);
        rt = std::make_unique<probe>(*m);
    }
    pc::dos::Dos& dos() { return m->dos(); }

    testing_support::Tree c, d;
    std::shared_ptr<pc::dos::FaultFs> fs = std::make_shared<pc::dos::FaultFs>();
    pc::MachineSettings settings;
    std::unique_ptr<pc::Machine> m;
    std::unique_ptr<probe> rt;
};

class DosTest : public ::testing::Test, public Rig {};

} // namespace dos_test
