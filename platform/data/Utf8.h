#pragma once
// UTF-8 checks for text that comes from outside (store prices, data files): broken
// bytes are found and shown as U+FFFD rather than handed on to the font renderer.
#include <cstddef>
#include <string>
#include <string_view>

namespace Utf8 {
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
// The code point at s[i] and its length in bytes; 0 when the bytes there are broken
// (a stray or cut sequence, an overlong form, a surrogate, a value past U+10FFFF).
size_t Decode(std::string_view s, size_t i, char32_t& c);
bool Valid(std::string_view s);
// `s` with each broken byte as `replacement`.
std::string Repair(std::string_view s, std::string_view replacement = kReplacement);
}  // namespace Utf8
