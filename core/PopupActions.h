#pragma once
// What the buttons of a run's popups share besides their own rules: the click sound
// they play themselves, and leaving the play scene through scene navigation.
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include <nlohmann/json_fwd.hpp>

class GameObject;

namespace PopupActions {
// The shared "click", at the main camera with volume soundSetting.
void Click();
// Leaves for `scene`: time scale 1, the scene left recorded in oldScene. A scene the
// game does not have yet falls back to "Play" (with a log line), so a result screen
// never strands the player; with no "Play" either, it only logs.
void LoadScene(const std::string& scene);
// A result screen's way out: the click, the scene, then an interstitial if the
// persistent manager allows one.
void LeaveRun(const std::string& scene);
// Wires the UIButton at `path` below `root` to `action`; a missing button is logged.
void Bind(const GameObject* root, const std::string& path, std::function<void()> action);
// Reads the text fields (child paths, sprite names) of a popup from its data.
void ReadTexts(const nlohmann::json& fields, std::initializer_list<std::pair<const char*, std::string*>> texts);
}  // namespace PopupActions
