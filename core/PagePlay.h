#pragma once
// The play screen's controller, in the small form the hero needs until the screen's
// widgets exist: the run's counters, the HUD texts as plain strings, the power-up
// countdown's current item and time, the goal counters the hero reports, and the
// popups of a run recorded by name (opened in order) with the time scale they set.
// The live one is `Instance`; a second screen created while one lives stays idle.
#include <string>
#include <vector>

#include "core/Enums.h"
#include "platform/Object.h"

enum class PlayPopup { SaveMe, CompleteLevel, FailedLevel, CompleteEndless, LuckySpin, CongrateLevel72 };

struct PagePlayDefaults {
    float luckySpinTimeScale = 0.00001f;  // the wheel keeps the game barely moving, never at 0
};

class PagePlay : public ComponentT<PagePlay> {
public:
    static inline PagePlay* Instance = nullptr;

    Handle<GameObject> tutorial;  // the first-level hint, shown and hidden by the hero

    int numCoin = 0;
    int numMetter = 0;
    int numStarNow = 0;
    float numProcess = 0;
    float timePlay = 0;
    int numReborn = 0;
    float speedBonusAni = 0;

    // What the HUD labels would show.
    std::string textCoin;             // "x" + numCoin
    std::string textMetter;           // "1,234m"
    std::string textProcess;          // whole percent, "45"
    std::string textProcessDecimal;   // ".50"
    float suftFill = 0;               // surf meter, 0..1
    bool suftFull = false;            // the full-meter image is on
    float timerTotal = 0;             // the running power-up countdown; 0 = hidden
    ItemType timerItem = ItemType::None;  // the countdown's icon; kept when an end hides it

    // Goal counters reported by the hero (the goal lists come with the level goals).
    int numCollectBanana = 0;
    int numTeeter = 0;
    int numSurfing = 0;
    int numGetProtect = 0;

    std::vector<PlayPopup> opened;  // popups of this run, oldest first

    PagePlay() = default;
    PagePlay(const PagePlay&) = default;
    ~PagePlay() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Run start: fresh counters; the endless run starts at once, a campaign level waits
    // in Idle for its first touch (there is no information panel yet).
    void CallStart();
    void SetModePlay();
    void StartPlay();  // time scale 1, the hero runs

    void UpdateCoin(int coinAdd);
    void UpdateMetter(int metAdd);    // a total, not an increment
    void UpdateProcess(float proAdd);
    void UpdateSuft(float process);
    void UpdateTimer(float totalTime, ItemType itemType);
    void UpdateTimePlay(float timeAdd) { timePlay = timeAdd; }

    void CheckCollectBanana(int number) { Count(numCollectBanana, number); }
    void CheckTeeter(int number) { Count(numTeeter, number); }
    void CheckSurfing(int number) { Count(numSurfing, number); }
    void CheckGetProtect(int number) { Count(numGetProtect, number); }

    void ShowSaveLevel();
    void ShowCompleteLevel();
    void ShowFailedLevel();
    void ShowCompleteEndless();
    void ShowPopupLuckySpin();
    void ShowCongrateLevel72();
    bool WasOpened(PlayPopup popup) const;

    // The second label of the progress: "." and two digits of the fraction's decimal text.
    static std::string ProcessDecimals(float fraction);

private:
    void Count(int& counter, int number);
    void Open(PlayPopup popup, float timeScale);
    void PlayHeroSound(bool complete);
};
