/*
 * Checks where a runtime folder is searched for its JVM library, and how the processor type is
 * read from an image's headers. The layout test flattens the location list into strings, so order
 * and server flag are compared together. The machine tests build small images in memory, whole or
 * spoiled, and need no files. They cover both the result and what a refusal leaves behind.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "runtime/pe_machine.h"
#include "runtime/vm_library_layout.h"

namespace {
// A trailing " S" marks a server VM, so a wrong flag shows up as a wrong string.
std::vector<std::wstring> paths(int jvmType) {
    std::vector<std::wstring> out;
    for (const auto& l : vmLibraryLocations(jvmType)) out.push_back(std::wstring(l.relativePath) + (l.serverVm ? L" S" : L""));
    return out;
}

std::vector<uint8_t> image(uint32_t ntOffset, uint16_t machine, size_t size = 512) {
    std::vector<uint8_t> bytes(size, 0);
    bytes[0] = 'M';
    bytes[1] = 'Z';
    std::memcpy(&bytes[0x3C], &ntOffset, 4);
    // The signature and machine are written only if all six bytes fit. An offset of 510 in 512
    // bytes leaves just the pointer at 0x3C, leading to nothing usable.
    if (ntOffset + 6 <= size) {
        std::memcpy(&bytes[ntOffset], "PE\0\0", 4);
        std::memcpy(&bytes[ntOffset + 4], &machine, 2);
    }
    return bytes;
}
}  // namespace

TEST(VmLibraryLayout, OrderPerJvmType) {
    EXPECT_EQ(paths(1), (std::vector<std::wstring>{L"bin\\server\\jvm.dll S"}));
    const std::vector<std::wstring> defaultOrder = {L"bin\\client\\jvm.dll", L"bin\\classic\\jvm.dll",
                                                    L"bin\\hotspot\\jvm.dll", L"bin\\server\\jvm.dll S",
                                                    L"bin\\jrockit\\jvm.dll"};
    EXPECT_EQ(paths(0), defaultOrder);
    std::vector<std::wstring> favorServer = {L"bin\\server\\jvm.dll S"};
    // The server path stays in its usual place too, so it occurs twice in this order.
    favorServer.insert(favorServer.end(), defaultOrder.begin(), defaultOrder.end());
    EXPECT_EQ(paths(2), favorServer);
}

TEST(PeMachine, ReadsTheMachineOfWellFormedImages) {
    uint16_t machine = 0;
    auto x86 = image(0x80, kMachineI386);
    ASSERT_TRUE(peMachineOf(x86.data(), x86.size(), machine));
    EXPECT_EQ(machine, kMachineI386);
    auto x64 = image(0x100, kMachineAmd64);
    ASSERT_TRUE(peMachineOf(x64.data(), x64.size(), machine));
    EXPECT_EQ(machine, kMachineAmd64);
}

TEST(PeMachine, ArmImagesAreReadAndNamed) {
    uint16_t machine = 0;
    auto arm64 = image(0x80, 0xAA64);
    ASSERT_TRUE(peMachineOf(arm64.data(), arm64.size(), machine));
    EXPECT_EQ(machine, kMachineArm64);
    const struct {
        uint16_t machine;
        const wchar_t* name;
    } names[] = {{0x014C, L"x86"}, {0x8664, L"x64"}, {0xAA64, L"arm64"}, {0x01C4, L"other"}, {0, L"other"}};
    for (const auto& c : names) EXPECT_STREQ(machineName(c.machine), c.name) << c.machine;
}

TEST(PeMachine, RejectsWhatIsNoImageWithoutReadingPastIt) {
    uint16_t machine = 0x1234;
    auto noDos = image(0x80, kMachineAmd64);
    noDos[0] = 'X';
    auto noPe = image(0x80, kMachineAmd64);
    // The E of the signature at 0x80.
    noPe[0x81] = 'X';
    auto outside = image(0xFFFFFFF0u, kMachineAmd64);
    auto atEnd = image(510, kMachineAmd64);  // the machine field would lie past the end
    auto tiny = std::vector<uint8_t>{'M', 'Z'};
    for (auto* bytes : {&noDos, &noPe, &outside, &atEnd, &tiny})
        EXPECT_FALSE(peMachineOf(bytes->data(), bytes->size(), machine));
    EXPECT_FALSE(peMachineOf(nullptr, 0, machine));
    // None of the refused calls may touch the output, so the starting value must survive them all.
    EXPECT_EQ(machine, 0x1234);
}
