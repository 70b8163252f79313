#include "core/PagePlay.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "audio/SoundsInGame.h"
#include "core/Modules.h"
#include "core/NumberFormat.h"
#include "persistence/DataManager.h"
#include "platform/AudioSource.h"
#include "platform/Camera.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "player/PlayerController.h"

REGISTER_COMPONENT(PagePlay);

PagePlay::~PagePlay() {
    if (Instance == this) Instance = nullptr;
}

void PagePlay::Awake() {
    if (!Instance) Instance = this;
}

void PagePlay::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void PagePlay::Start() {
    if (Instance != this) return;
    CallStart();
    SetModePlay();
}

void PagePlay::CallStart() {
    if (DataManager* dm = DataManager::Instance) {
        dm->numberTutorial = 0;
        dm->OnShowTutorial = true;
    }
    Modules::pauseTimeSave = false;
    timePlay = 0;
    UpdateCoin(0);
    numReborn = 0;
}

void PagePlay::SetModePlay() {
    if (Modules::runEndless) {
        StartPlay();
        UpdateMetter(0);
        speedBonusAni = 0;
    } else {
        UpdateProcess(0);
        speedBonusAni = static_cast<float>(Modules::levelRun) * 0.05f;
    }
}

void PagePlay::StartPlay() {
    Time::timeScale = 1;
    if (PlayerController* hero = PlayerController::Instance) hero->playerStates = PlayerStates::Run;
}

void PagePlay::UpdateCoin(int coinAdd) {
    numCoin += coinAdd;
    textCoin = "x" + std::to_string(numCoin);
}

void PagePlay::UpdateMetter(int metAdd) {
    numMetter = metAdd;
    textMetter = FormatThousands(numMetter) + "m";
}

void PagePlay::UpdateProcess(float proAdd) {
    numProcess = std::min(proAdd, 100.0f);
    const float whole = std::floor(numProcess);
    textProcess = std::to_string(static_cast<long long>(whole));
    textProcessDecimal = ProcessDecimals(numProcess - whole);
}

std::string PagePlay::ProcessDecimals(float fraction) {
    // The shortest plain decimal text that reads back as the same float: 0.5 -> "0.5".
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, fraction, std::chars_format::fixed);
    std::string text = ec == std::errc() ? std::string(buf, end) : "0";
    if (text.size() > 2) text.erase(0, 2);
    if (text.size() > 2) text.resize(2);
    while (text.size() < 2) text += '0';
    return "." + text;
}

void PagePlay::UpdateSuft(float process) {
    suftFill = process;
    suftFull = process >= 1;
}

void PagePlay::UpdateTimer(float totalTime, ItemType itemType) {
    timerTotal = totalTime;
    switch (itemType) {
        case ItemType::Skateboard:
        case ItemType::FlyingCarpet:
        case ItemType::Rhino:
        case ItemType::Bird:
        case ItemType::Apple:
            timerItem = itemType;
            break;
        default:
            break;  // other kinds keep the icon shown
    }
}

void PagePlay::Count(int& counter, int number) {
    if (Modules::runEndless) return;  // goals belong to campaign levels
    counter += number;
}

void PagePlay::PlayHeroSound(bool complete) {
    const PlayerController* hero = PlayerController::Instance;
    if (!hero) return;
    const AudioClipRef& clip = complete ? hero->soundComplete : hero->soundFail;
    if (!clip) return;
    const Camera* cam = Camera::main();
    AudioSource::PlayClipAtPoint(clip, cam ? cam->transform().position() : Vector3{},
                                 static_cast<float>(Modules::soundSetting));
}

void PagePlay::Open(PlayPopup popup, float timeScale) {
    Time::timeScale = timeScale;
    opened.push_back(popup);
}

void PagePlay::ShowSaveLevel() { Open(PlayPopup::SaveMe, 0); }

void PagePlay::ShowCompleteLevel() {
    PlayHeroSound(true);
    Open(PlayPopup::CompleteLevel, 0);
}

void PagePlay::ShowFailedLevel() {
    PlayHeroSound(false);
    Open(PlayPopup::FailedLevel, 0);
}

void PagePlay::ShowCompleteEndless() {
    PlayHeroSound(true);
    Open(PlayPopup::CompleteEndless, 0);
}

void PagePlay::ShowPopupLuckySpin() {
    if (SoundsInGame* music = SoundsInGame::Instance) music->SoundChangeSpinShow();
    Open(PlayPopup::LuckySpin, PagePlayDefaults{}.luckySpinTimeScale);
    PlayHeroSound(true);
}

void PagePlay::ShowCongrateLevel72() { opened.push_back(PlayPopup::CongrateLevel72); }

bool PagePlay::WasOpened(PlayPopup popup) const {
    return std::find(opened.begin(), opened.end(), popup) != opened.end();
}
