#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "rig.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // ctest names the session's state folder; Wine needs its DISPLAY and prefix.
    e2e::adoptWineSession();
    // The environment the Windows tests get from ctest, for what the launcher starts.
    std::string assignment = LAUNCHER_WINE_TEST_ENVIRONMENT;
    size_t equals = assignment.find('=');
    setenv(assignment.substr(0, equals).c_str(), assignment.substr(equals + 1).c_str(), 0);
    return RUN_ALL_TESTS();
}
