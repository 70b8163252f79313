#pragma once
// Name and version of the game, shown in logs and the help text.
namespace GameInfo {
constexpr const char* kName = "Zumbora";
constexpr const char* kVersion = "1.0";
}  // namespace GameInfo
