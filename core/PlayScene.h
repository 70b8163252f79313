#pragma once
// The play scene ("Play"). When its level data cannot give a run that ends (Levels/levels.json
// unreadable, the start piece broken, no piece loading, a campaign level's end piece broken or
// without its finish), the scene is built empty but for a note that sends the player back to
// the level select (the menu, for the endless run), and one error line says why.
#include <string>

namespace PlayScene {
// Why the play scene built last holds no run; empty when it holds one.
const std::string& LoadFault();
// How many play scenes have been built in this process.
int Builds();
}  // namespace PlayScene
