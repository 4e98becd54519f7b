#pragma once
// The shared block of the single-instance channel: the first instance's ids
// and the argument area that a second start fills before it hands over.
// Builds of the same program meet in it, so its layout never changes:
// 2092 bytes, little-endian.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr std::size_t kInstanceBlockBytes = 2092;
constexpr std::size_t kArgumentAreaOffset = 12;
constexpr std::size_t kArgumentAreaBytes = 1040;
// The reader looks at UTF-16 characters from the area's start up to this
// byte offset inclusive (the character after the last one may be peeked).
constexpr std::size_t kArgumentScanLastOffset = 2088;

struct InstanceBlock {
    std::uint32_t listenerThreadId;  // target of the hand-over message
    std::uint32_t processId;         // the first instance's process
    std::uint32_t messageId;         // registered message: hand-over and answer
    unsigned char argumentArea[kArgumentAreaBytes];
    unsigned char unused[kInstanceBlockBytes - kArgumentAreaOffset - kArgumentAreaBytes];  // stays zero
};
static_assert(sizeof(InstanceBlock) == kInstanceBlockBytes, "the block's layout is shared with other builds");
static_assert(offsetof(InstanceBlock, argumentArea) == kArgumentAreaOffset, "the block's layout is shared");

// The name of the channel's objects: the executable's full path with every
// backslash turned into an underscore (kernel object names take none). The
// file mapping and the registered message carry it as it stands, the other
// objects with these suffixes. A registered message's name takes at most
// kLongestInstanceName characters; a longer name becomes its first
// kReadableNameChars characters, "_" and 8 hex digits of a hash of the path.
std::wstring instanceName(const std::wstring& modulePath);
constexpr std::size_t kLongestInstanceName = 255;
constexpr std::size_t kReadableNameChars = 200;
// Signalled right before the program's main runs; hand-overs wait for it.
inline constexpr wchar_t kStartedEventSuffix[] = L"_upr_evt";
// Held while the channel is founded and during each hand-over, so that a
// later start never meets half-written ids or another start's arguments.
inline constexpr wchar_t kHandOverLockSuffix[] = L"_upr_lock";
// Set by the first instance once it has copied a hand-over's arguments.
inline constexpr wchar_t kArgumentsTakenSuffix[] = L"_upr_taken";
// The instance name followed by the suffix.
std::wstring channelObjectName(const std::wstring& instanceName, const wchar_t* suffix);

// Bytes the list takes in the argument area: each argument's UTF-16
// characters and one zero, then one more zero.
std::size_t argumentListBytes(const std::vector<std::wstring>& arguments);

// Clears the area (kArgumentAreaBytes) and writes the list into it. False,
// with the area untouched, when the list needs more than the area holds.
// An empty argument cannot be carried: its zero ends the list.
bool writeArgumentArea(const std::vector<std::wstring>& arguments, unsigned char* area);

// The list as the first instance reads it from the whole block
// (kInstanceBlockBytes): strings split at single zeros, ended by a double
// zero; a string still open when the scan ends is dropped.
std::vector<std::wstring> readArgumentList(const unsigned char* block);
