#pragma once
// Names of the scenarios' test cases, shared by the instantiations for the
// x86 and x64 builds and the one for the arm64 build.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "rig.h"

namespace e2e {

inline std::string archCaseName(const testing::TestParamInfo<Arch>& info) { return archName(info.param); }

inline std::string caseLabel(const std::string& label) { return label; }
inline std::string caseLabel(const char* label) { return label; }
template <typename Case>
auto caseLabel(const Case& c) -> decltype(std::string(c.name)) {
    return c.name;
}

// "<arch>_<case>" for a parameter (Arch, case), the case named by its
// "name" member or by itself.
template <typename Param>
std::string archAndCaseName(const testing::TestParamInfo<Param>& info) {
    return archName(std::get<0>(info.param)) + "_" + caseLabel(std::get<1>(info.param));
}

}  // namespace e2e
