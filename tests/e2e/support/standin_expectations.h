#pragma once
// What most scenarios with the stand-in runtime expect of a plain run.
#include <gtest/gtest.h>

#include "standin_app.h"

namespace e2e {

// No window, exit code 0, and main called once.
inline void expectRanOnce(const StandinApp& app, const LaunchResult& result) {
    EXPECT_TRUE(result.windows.empty()) << result;
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, 0u) << result;
    EXPECT_EQ(app.mainCalls().size(), 1u) << app.record();
}

}  // namespace e2e
