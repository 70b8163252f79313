#pragma once
// The play screen's controller: starts the run in its mode, keeps the run's counters and
// shows them on the HUD (bananas, stars, progress, metres, surf meter, power-up countdown,
// item buttons), counts the level goals toward the stars, and opens every panel and popup
// of the run. It also owns the back-key and app-in-the-background rules.
//
// Its widgets are handles set by the scene (BuildPlayScreen); any that is missing is
// skipped, so a bare PagePlay still counts. What the HUD labels show is mirrored in the
// text fields. The live one is `Instance`; a second screen created while one lives stays idle.
#include <string>
#include <vector>

#include "core/Enums.h"
#include "platform/engine/Object.h"

class UIButton;
class UIImage;
class UIText;

// Popups opened in this run, oldest first (for tests and tools that follow a run).
enum class PlayPopup { SaveMe, CompleteLevel, FailedLevel, CompleteEndless, LuckySpin, CongrateLevel72, Pause, MiniShop };

struct PagePlayDefaults {
    float luckySpinTimeScale = 0.00001f;  // the wheel keeps the game barely moving, never at 0
    float timerPopSeconds = 0.5f;         // the countdown pops in and shrinks away this fast
    float timerStep = 0.1f;               // countdown step, seconds of game time
    // Countdown icons by mount: 0 rhino, 1 skateboard, 2 flying carpet, 3 apple, 4 bird.
    std::vector<std::string> transformSprites{"Sprites/UI/icon_rhino.svg", "Sprites/UI/icon_skateboard.svg",
                                              "Sprites/UI/icon_carpet.svg", "Sprites/UI/icon_apple.svg",
                                              "Sprites/UI/icon_bird.svg"};
    std::vector<std::string> listTutorial{"Sprites/UI/tutorial_jump.svg", "Sprites/UI/tutorial_glide.svg",
                                          "Sprites/UI/tutorial_drop.svg", "Sprites/UI/tutorial_surf.svg"};
};

class PagePlay : public ComponentT<PagePlay> {
public:
    static inline PagePlay* Instance = nullptr;

    Handle<GameObject> boxPause;
    Handle<GameObject> boxSaveMe;
    Handle<GameObject> boxBuyCoin;
    Handle<GameObject> formCompleteLevel;
    Handle<GameObject> formFailedLevel;
    Handle<GameObject> formCompleteEndless;
    Handle<GameObject> bannerNative;  // not used
    Handle<GameObject> containCoin;
    Handle<GameObject> containStar;     // three slots; a slot's first child is its lit star
    Handle<GameObject> containProcess;
    Handle<GameObject> containMetter;
    Handle<GameObject> containSuft;
    Handle<GameObject> containTimer;
    Handle<GameObject> testControll;  // the test panel; not driven from here
    Handle<GameObject> tutorial;      // the first-level hint, shown and hidden by the hero
    Handle<UIButton> btnPause;
    int numCoin = 0;
    int numMetter = 0;
    int numStarNow = 0;
    float numProcess = 0;
    float timePlay = 0;
    int numReborn = 0;
    float speedBonusAni = 0;
    std::vector<Handle<UIButton>> useItems;  // each with a ButtonUseItem
    Handle<GameObject> Minishop;
    std::vector<std::string> transformSprites = PagePlayDefaults{}.transformSprites;
    Handle<GameObject> PopupSpin;
    Handle<GameObject> PanelTutorial;
    std::vector<std::string> listTutorial = PagePlayDefaults{}.listTutorial;
    Handle<UIImage> imgTutorial;
    Handle<UIText> txtTutorial, txtTutorialPage;  // what the picture shows, and "Page 2 / 4"
    Handle<UIButton> btnSkipTutorial, btnNextImg;
    int numberImg = 0;
    Handle<GameObject> Mask;
    Handle<GameObject> InfoMap;  // carries BoxLevelInfo
    Handle<UIButton> BtnStartGame;
    Handle<GameObject> PopupLevel60;
    Handle<UIButton> btnClosePopupLevel60;

    // The parts of the containers the HUD writes to.
    Handle<UIText> labelCoin, labelMetter, labelProcess, labelProcessDecimal;
    Handle<UIImage> processFill;  // the progress bar, when the layout has one
    Handle<UIImage> suftFillImage, suftFullImage;
    Handle<UIImage> timerFill, timerIcon;
    Handle<GameObject> timerThird;  // hidden whenever a countdown starts

    // Goal counters, one triple per goal kind, in TypeTaskLevel order.
    int numCollectBanana = 0;
    bool doneCollectBanana = false;
    int startIndexCollectBanana = 0;
    int numTeeter = 0;
    bool doneTeeter = false;
    int startIndexTeeter = 0;
    int numKillNative = 0;
    bool doneKillNative = false;
    int startIndexKillNative = 0;
    int numBreakCobweb = 0;
    bool doneBreakCobweb = false;
    int startIndexBreakCobweb = 0;
    int numBreakBarrel = 0;
    bool doneBreakBarrel = false;
    int startIndexBreakBarrel = 0;
    int numJumpMushrooms = 0;
    bool doneJumpMushrooms = false;
    int startIndexJumpMushrooms = 0;
    int numSurfing = 0;
    bool doneSurfing = false;
    int startIndexSurfing = 0;
    int numPassQuagmire = 0;
    bool donePassQuagmire = false;
    int startIndexPassQuagmire = 0;
    int numGetProtect = 0;
    bool doneGetProtect = false;
    int startIndexGetProtect = 0;
    int numGetMagnet = 0;
    bool doneGetMagnet = false;
    int startIndexGetMagnet = 0;

    // What the HUD labels show (kept with or without the labels).
    std::string textCoin;             // "x" + numCoin
    std::string textMetter;           // "1,234m"
    std::string textProcess;          // whole percent, "45"
    std::string textProcessDecimal;   // ".50"
    float suftFill = 0;               // surf meter, 0..1
    bool suftFull = false;            // the full-meter image is on
    float timerTotal = 0;             // the last countdown asked for; 0 = none
    ItemType timerItem = ItemType::None;  // the countdown's icon; kept when an end hides it

    std::vector<PlayPopup> opened;  // popups of this run, oldest first

    PagePlay() = default;
    PagePlay(const PagePlay&) = default;
    ~PagePlay() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // Run start: fresh counters, popups hidden, items counted.
    void CallStart();
    // The endless run starts at once; a campaign level waits behind its information panel.
    void SetModePlay();
    void ShowInforMap();
    void StartPlay();  // panel away, time scale 1, the hero runs
    void ButStartGame();
    void ButPauseClick();
    void CloseMask();

    void UpdateCoin(int coinAdd);
    void UpdateMetter(int metAdd);  // a total, not an increment
    void UpdateProcess(float proAdd);
    void UpdateStar();              // lights the next of three stars; a fourth does nothing
    void UpdateSuft(float process);
    void UpdateTimer(float totalTime, ItemType itemType);
    void UpdateTimePlay(float timeAdd) { timePlay = timeAdd; }
    void UpdateItem();
    bool TimerRunning() const { return timerRoutine_->IsPending(); }

    // Level goals: each reports an amount toward the current goal of its kind.
    void CheckCollectBanana(int number) { CheckGoal(TypeTaskLevel::CollectBanana, number); }
    void CheckTeeter(int number) { CheckGoal(TypeTaskLevel::Teeter, number); }
    void CheckKillNative(int number) { CheckGoal(TypeTaskLevel::KillNative, number); }
    void CheckBreakCobweb(int number) { CheckGoal(TypeTaskLevel::BreakCobweb, number); }
    void CheckBreakBarrel(int number) { CheckGoal(TypeTaskLevel::BreakBarrel, number); }
    void CheckJumpMushrooms(int number) { CheckGoal(TypeTaskLevel::JumpMushrooms, number); }
    void CheckSurfing(int number) { CheckGoal(TypeTaskLevel::Surfing, number); }
    void CheckPassQuagmire(int number) { CheckGoal(TypeTaskLevel::PassQuagmire, number); }
    void CheckGetProtect(int number) { CheckGoal(TypeTaskLevel::GetProtect, number); }
    void CheckGetMagnet(int number) { CheckGoal(TypeTaskLevel::GetMagnet, number); }
    void CheckGoal(TypeTaskLevel kind, int number);

    void ShowMiniShopItem(TypeItemBuy type);
    void RebornPlayer();
    void ShowSaveLevel();
    void ShowCompleteLevel();
    void ShowFailedLevel();
    void ShowCompleteEndless();
    void ShowPopupLuckySpin();
    void ShowCongrateLevel72();
    bool WasOpened(PlayPopup popup) const;

    void ActionNextTutorial();
    void ActionSkipTutorial();
    void ShowTutorialPage();  // picture, words and page counter of page numberImg

    // The second progress label: "." and two digits of the fraction's decimal text.
    static std::string ProcessDecimals(float fraction);

private:
    void BindButtons();
    void TimerStep(float remaining, float duration);
    void PlayHeroSound(bool complete);
    // Game time stops, the popup shows and starts.
    void OpenFrozen(const Handle<GameObject>& popup, void (*start)(GameObject*), PlayPopup which);
    void BackKey();
    bool AnyRunPopupShown() const;
    void ClosePopupLevel60();

    Transient<TimerHandle> timerRoutine_;  // the running countdown, if any
};
