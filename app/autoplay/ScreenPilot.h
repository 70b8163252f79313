#pragma once
// The screens of an autoplayed run, pressed as a player would once each has opened and
// settled: the tutorial pages (skip) and the level's information panel (start), the
// revive box (an owned revival or bananas when asked to revive and able to pay, else a
// rewarded video once if one is ready, else give up), and the lucky wheel (close). It
// tells when the run is over: a result screen has opened and done its work (the level-complete stars shown and the bananas granted;
// the last level's congratulation, which covers the wheel, as it opens).
// Like the hero's bot it only taps the screen; it reads the play screen to know where.
#include <vector>

#include "app/autoplay/Finger.h"
#include "app/autoplay/MenuChores.h"
#include "core/Enums.h"

class GameObject;
class PagePlay;

struct ScreenPilotDefaults {
    int thinkFrames = 45;   // a player looks at a popup this long before pressing
    int lingerFrames = 30;  // a result screen stays up this long after its work is done
};

class ScreenPilot {
public:
    enum class Revive { Yes, No };
    explicit ScreenPilot(Revive revive, ScreenPilotDefaults d = {}) : revive_(revive), d_(d) {}

    // The taps for this frame, from what the last frame left on screen.
    void Think(std::vector<PointerEvent>& out);

    // A campaign panel (tutorial pages or the level's goals) is up; the hero's bot waits.
    static bool PanelUp();
    // Where on the screen the play screen's button for the item is; false when it is not shown.
    static bool ItemButton(TypeItemBuy type, Vector2& at);
    // The run ended in game over (the failed or endless result screen opened).
    bool GameOver() const;
    // Started at Boot: the pilot also takes the menu's rewards (MenuChores), presses its play (or endless) button, the first
    // open level not yet won on the chapter screen, and, once the result screen has done
    // its work, its way back (chapter, or home); it is done back on that screen.
    void GoThroughMenus(bool endless) {
        menus_ = true;
        endless_ = endless;
    }
    // A result screen has done its work and been shown for a while (through the menus: the
    // screen it led back to has been shown for a while).
    bool Done() const { return menus_ ? homeFrames_ >= d_.lingerFrames : lingered_ >= d_.lingerFrames; }
    int revivesTaken() const { return revives_; }

private:
    // Taps the button at `path` under `popup` once the popup has settled and been looked
    // at for `think` frames.
    bool PressWhenSettled(const GameObject* popup, const char* path, int think);
    bool PressWhenSettled(const GameObject* popup, const GameObject* button, int think);
    void ChooseRevive(const PagePlay& page);
    void ThinkInMenus();
    void LeaveResult(const PagePlay& page);

    Revive revive_;
    ScreenPilotDefaults d_;
    Finger finger_;
    const GameObject* watched_ = nullptr;  // the popup being looked at
    int watchedFrames_ = 0;
    int lingered_ = 0;
    int revives_ = 0;
    bool menus_ = false, endless_ = false;
    bool played_ = false;  // a run was started from the menus and has ended
    int homeFrames_ = 0;
    bool videoTried_ = false;  // the revive box on screen was answered with a video already
    MenuChores chores_;        // the day's rewards on the menu, taken before playing
};
