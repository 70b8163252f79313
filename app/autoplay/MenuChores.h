#pragma once
// What an autoplayed player does on the main menu before playing, as a player would
// each day: takes the calendar's reward, spins the wheel's free spin (and closes its
// prize), takes every finished task's reward (and opens a level gift it brings), each
// through the menu's buttons and the popup's own, then closes the popup.
class GameObject;

class MenuChores {
public:
    // The screen (a popup, or the menu) and its button to tap next. True with a null
    // button: wait (a wheel turning, a gift opening). False: nothing left to do.
    bool Next(const GameObject*& screen, const GameObject*& button);

private:
    bool daily_ = false, spin_ = false, tasks_ = false;
};
