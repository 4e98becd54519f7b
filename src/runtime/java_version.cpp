/*
 * Reads version numbers out of free text, compares them and picks the wording for a version
 * requirement. parse() fills the four parts that compare() walks from the most significant down,
 * and the range and equality tests rest on compare(). An open bound is a version whose parts are
 * all 0 or all 65535. The phrase code looks for such bounds before it prints one.
 */
#include "runtime/java_version.h"

#include "messages/message_format.h"
#include "messages/string_ids.h"

namespace {
bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

}

JavaVersion JavaVersion::all(int32_t value) {
    JavaVersion v;
    for (int32_t& p : v.parts) p = value;
    return v;
}

// Any run of non-digits separates parts: "1.8.0_202" gives 1, 8, 0, 202. "17" with fill 65535
// gives 17 and three times 65535. Digits after the fourth part are ignored.
bool JavaVersion::parse(const std::wstring& text, int32_t fill) {
    for (int32_t& p : parts) p = 0;
    size_t i = 0;
    while (i < text.size() && !isDigit(text[i])) ++i;
    if (i == text.size()) return false;

    int j = 0;
    for (; j < 4; ++j) {
        int64_t value = 0;
        for (; i < text.size() && isDigit(text[i]); ++i) {
            value = value * 10 + (text[i] - L'0');
            // Checked after each digit, so the 64-bit value cannot overflow however long the run
            // is.
            if (value > INT32_MAX) {
                for (int32_t& p : parts) p = 0;
                return false;
            }
        }
        parts[j] = static_cast<int32_t>(value);
        while (i < text.size() && !isDigit(text[i])) ++i;
        if (i == text.size()) {
            // Counts the part just stored, so that the fill below starts behind it.
            ++j;
            break;
        }
    }
    for (; j < 4; ++j) parts[j] = fill;
    return true;
}

std::wstring JavaVersion::toString() const {
    int highest = -1;
    for (int i = 3; i >= 0; --i) {
        if (parts[i] != 0 && parts[i] != kNoUpperLimit) {
            highest = i;
            break;
        }
    }
    if (highest < 0) return L"0.0.0.0";
    if (highest < 1) highest = 1;
    std::wstring out;
    for (int i = 0; i <= highest; ++i) {
        if (i > 0) out += L'.';
        out += decimalText(parts[i]);
    }
    return out;
}

int compare(const JavaVersion& a, const JavaVersion& b) {
    for (int i = 0; i < 4; ++i) {
        if (a.parts[i] < b.parts[i]) return -1;
        if (a.parts[i] > b.parts[i]) return 1;
    }
    return 0;
}

bool operator==(const JavaVersion& a, const JavaVersion& b) { return compare(a, b) == 0; }

bool isWithin(const JavaVersion& version, const JavaVersion& minimum, const JavaVersion& maximum) {
    return compare(minimum, version) <= 0 && compare(version, maximum) <= 0;
}

// Trailing zeros of the entry act as wildcards: "1.8" matches 1.8.0.202. An entry without digits
// has no significant part and matches every version.
bool matchesPreferred(const JavaVersion& version, const std::wstring& entry) {
    JavaVersion wanted;
    wanted.parse(entry, 0);
    int significant = 4;
    while (significant > 0 && wanted.parts[significant - 1] == 0) --significant;
    for (int i = 0; i < significant; ++i)
        if (version.parts[i] != wanted.parts[i]) return false;
    return true;
}

bool isUnset(const JavaVersion& version) {
    int32_t first = version.parts[0];
    if (first != 0 && first != JavaVersion::kNoUpperLimit) return false;
    for (int32_t p : version.parts)
        if (p != first) return false;
    return true;
}

namespace {
// The bounds name one version when every part is equal, a part that neither
// text gave (0 in the minimum, no limit in the maximum) counting as equal:
// "1.8" as both bounds is 1.8.0.0 to 1.8.65535.65535.
bool sameVersionBounds(const JavaVersion& minimum, const JavaVersion& maximum) {
    for (int i = 0; i < 4; ++i) {
        if (minimum.parts[i] == maximum.parts[i]) continue;
        if (minimum.parts[i] == JavaVersion::kNoLowerLimit && maximum.parts[i] == JavaVersion::kNoUpperLimit)
            continue;
        return false;
    }
    return true;
}
}  // namespace

RequirementPhrase requirementPhraseOf(const JavaVersion& minimum, const JavaVersion& maximum) {
    bool noMinimum = isUnset(minimum);
    bool noMaximum = isUnset(maximum);
    if (noMinimum && noMaximum) return {kPhraseNewestVersion, {}};
    if (noMinimum) return {kPhraseMaximumVersion, {maximum.toString()}};
    if (noMaximum) return {kPhraseMinimumVersion, {minimum.toString()}};
    if (sameVersionBounds(minimum, maximum)) return {kPhraseExactVersion, {minimum.toString()}};
    return {kPhraseVersionBetween, {minimum.toString(), maximum.toString()}};
}
