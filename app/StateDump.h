#pragma once
// The game's state at the end of a run, as JSON, for scripted runs and their checks:
// the global state that matters, the play screen's counters, the hero, the
// persistent manager's flags and which popups of the run are shown. A part that does
// not exist (no play scene, no hero) is null.
#include <string>

#include <nlohmann/json.hpp>

nlohmann::json StateDump();
// Writes StateDump() to `path`; false, with an error line naming the file, when it cannot.
bool WriteStateDump(const std::string& path);
