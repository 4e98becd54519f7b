// Test program for the rig's judge of end-to-end cases (e2e-entry.sh):
//   e2e_entry_fixture SCENARIO MARKER [gtest flags]
// holds one case, Arch/E2eRigFixture.Case/x86 and /x64, and the scenario
// decides how it goes. "killed" prints the line the end-to-end support prints
// when qemu killed a Wine process of the run. MARKER is a file path that
// makes "killed-then-fails-once" fail only on its first run.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string scenario;
std::string marker;

bool is(const char* name) { return scenario == name; }

void killed() {
    std::printf("e2e: qemu killed a process of the run: qemu: uncaught target signal 11 (Segmentation fault)\n");
    std::fflush(stdout);
}

bool firstRun() {
    if (std::FILE* seen = std::fopen(marker.c_str(), "rb")) {
        std::fclose(seen);
        return false;
    }
    std::FILE* made = std::fopen(marker.c_str(), "wb");
    if (made) std::fclose(made);
    return made != nullptr;
}

class E2eRigFixture : public testing::TestWithParam<std::string> {};

TEST_P(E2eRigFixture, Case) {
    if (is("fails-then-killed")) {
        ADD_FAILURE() << "recorded before the kill";
        killed();
    }
    if (is("killed-then-fails-always") || (is("killed-then-fails-once") && firstRun())) {
        killed();
        ADD_FAILURE() << "what the killed launcher could not do";
    }
    if (is("killed-and-passes")) killed();
    if (is("fails")) ADD_FAILURE() << "a failure of its own";
    if (is("skips")) GTEST_SKIP() << "skipped on purpose";
}

INSTANTIATE_TEST_SUITE_P(Arch, E2eRigFixture, testing::Values("x86", "x64"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: e2e_entry_fixture SCENARIO MARKER\n");
        return 2;
    }
    scenario = argv[1];
    marker = argv[2];
    return RUN_ALL_TESTS();
}
