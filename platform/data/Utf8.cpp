/*
 * Checks and repairs UTF-8 text: Decode reads one character strictly and returns its length in
 * bytes, or 0 on failure, and Valid and Repair step through the string by that result.
 */
#include "platform/data/Utf8.h"

namespace Utf8 {
size_t Decode(std::string_view s, size_t i, char32_t& c) {
    if (i >= s.size()) return 0;
    const auto b = static_cast<unsigned char>(s[i]);
    const int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || s.size() - i <= static_cast<size_t>(extra)) return 0;
    c = extra == 0 ? b : extra == 1 ? b & 0x1F : extra == 2 ? b & 0x0F : b & 0x07;
    for (int k = 1; k <= extra; ++k) {
        const auto n = static_cast<unsigned char>(s[i + k]);
        if ((n & 0xC0) != 0x80) return 0;
        c = (c << 6) | (n & 0x3F);
    }
    // The least value each length may carry, which rules out overlong forms: 0xC0 0x80 decodes to
    // 0, below 0x80.
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (c < kLeast[extra] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return 0;
    return static_cast<size_t>(extra) + 1;
}

bool Valid(std::string_view s) {
    char32_t c;
    for (size_t i = 0; i < s.size();) {
        const size_t n = Decode(s, i, c);
        if (!n) return false;
        i += n;
    }
    return true;
}

std::string Repair(std::string_view s, std::string_view replacement) {
    std::string out;
    out.reserve(s.size());
    char32_t c;
    for (size_t i = 0; i < s.size();) {
        if (const size_t n = Decode(s, i, c)) {
            out.append(s.substr(i, n));
            i += n;
        } else {
            out.append(replacement);
            // Moves on by one byte only, so a valid character right after a bad byte is kept.
            ++i;
        }
    }
    return out;
}
}  // namespace Utf8
