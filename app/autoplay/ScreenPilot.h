#pragma once
// The screens of an autoplayed run, pressed as a player would once each has opened and
// settled: the tutorial pages (skip) and the level's information panel (start), the
// revive box (an owned revival or bananas when asked to revive and able to pay, else a
// rewarded video once if one is ready, else give up), and the lucky wheel (close). It tells when the run is over: a result screen has
// opened and done its work (the level-complete stars shown and the bananas granted).
// Like the hero's bot it only taps the screen; it reads the play screen to know where.
#include <vector>

#include "app/autoplay/Finger.h"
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
    // A result screen has done its work and been shown for a while.
    bool Done() const { return lingered_ >= d_.lingerFrames; }
    int revivesTaken() const { return revives_; }

private:
    // Taps the button at `path` under `popup` once the popup has settled and been looked
    // at for `think` frames.
    bool PressWhenSettled(const GameObject* popup, const char* path, int think);
    void ChooseRevive(const PagePlay& page);

    Revive revive_;
    ScreenPilotDefaults d_;
    Finger finger_;
    const GameObject* watched_ = nullptr;  // the popup being looked at
    int watchedFrames_ = 0;
    int lingered_ = 0;
    int revives_ = 0;
    bool videoTried_ = false;  // the revive box on screen was answered with a video already
};
