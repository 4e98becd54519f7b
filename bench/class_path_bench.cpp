// The class path text of a wildcard entry that matches many jars: appending
// each match, the option text around it, and the code-page pass over the
// list. All three must grow linearly with the number of entries.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "vm/class_path.h"
#include "vm/code_page_paths.h"

namespace {

std::vector<std::wstring> jarNames(int64_t count) {
    std::vector<std::wstring> names;
    names.reserve(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) names.push_back(L"library-module-" + std::to_wstring(i) + L".jar");
    return names;
}

const std::wstring kPrefix = L"C:\\Program Files\\Example Application\\lib\\";

std::wstring classPathOf(const std::vector<std::wstring>& names) {
    std::wstring classPath;
    for (const std::wstring& name : names) appendClassPathMatch(classPath, kPrefix, name.c_str());
    return classPath;
}

bool asciiOnly(const std::wstring& text) {
    for (wchar_t c : text) {
        if (c > 0x7F) return false;
    }
    return true;
}
std::wstring sameName(const std::wstring& path) { return path; }

// Matches appended one by one, then the option text as the assembly forms it.
void ClassPathText(benchmark::State& state) {
    std::vector<std::wstring> names = jarNames(state.range(0));
    for (auto _ : state) {
        std::wstring option = L"-Djava.class.path=" + classPathOf(names);
        benchmark::DoNotOptimize(option.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ClassPathText)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

// The code-page pass when one entry needs its short form: every entry is
// then looked at on its own.
void ClassPathCodePagePass(benchmark::State& state) {
    std::vector<std::wstring> names = jarNames(state.range(0));
    names[0] = L"\u0436" + names[0];
    std::wstring classPath = classPathOf(names);
    for (auto _ : state) {
        std::wstring carried = withCarriablePaths(classPath, asciiOnly, sameName);
        benchmark::DoNotOptimize(carried.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ClassPathCodePagePass)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

}  // namespace
