/*
 * Runs the revive offer as a chain of short real-time timers. CallStart sets up the labels and
 * buttons and arms the first count; CountStep then adds to countTime, redraws and arms itself
 * again until GameOver clears playTimeCool. The buttons spend an owned revival or bananas, ask for
 * a video, or end the run through GameOver, which the last count also calls. Balances, the pause
 * flag and the reward kind are kept in Modules, not in the box.
 */
#include "core/BoxSaveMe.h"

#include <cmath>
#include <limits>

#include "core/Modules.h"
#include "core/PagePlay.h"
#include "core/PopupActions.h"
#include "persistence/DataManager.h"
#include "persistence/SaveLoad.h"
#include "platform/data/Fields.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "player/PlayerController.h"
#include "services/AdsManager.h"

REGISTER_COMPONENT(BoxSaveMe);

namespace {
void Revive() {
    if (PagePlay::Instance) PagePlay::Instance->RebornPlayer();
    else Log::Error("BoxSaveMe: no play screen to revive the hero");
}
}  // namespace

// In the default rounding mode both 14.5 and 13.5 give 14, so a label value can last a little
// longer or shorter than a second.
int BoxSaveMe::WholeSeconds(float seconds) { return static_cast<int>(std::nearbyint(seconds)); }

void BoxSaveMe::CallStart() {
    const int owned = Modules::totalReborn;
    GameObject* buy = gameObject()->FindChild(btnBuyCoins);
    GameObject* reborn = gameObject()->FindChild(btnReporn);
    // One of the two offers shows at a time: with 2 revivals owned the banana button is hidden,
    // with 0 the revival button is.
    if (buy) buy->SetActive(owned <= 0);
    if (reborn) reborn->SetActive(owned > 0);
    if (owned > 0)
        if (auto* label = UI::Find<UIText>(gameObject(), textReporn)) label->SetText("x" + std::to_string(owned));

    PopupActions::Bind(gameObject(), btnBuyCoins, [this] { ButSaveCoin(); });
    PopupActions::Bind(gameObject(), btnWacthAds, [this] { ButSaveAd(); });
    PopupActions::Bind(gameObject(), btnReporn, [this] { ActionReporn(); });
    PopupActions::Bind(gameObject(), btnExit, [this] { ButCloseClick(); });

    if (auto* ring = UI::Find<UIImage>(gameObject(), process)) ring->SetFillAmount(1);
    if (auto* label = UI::Find<UIText>(gameObject(), textTime)) label->SetText(std::to_string(WholeSeconds(timeCooldown)));

    countTime = 0;
    playTimeCool = true;
    // A box shown again must drop its earlier timer first, or two chains of CountStep would run
    // side by side and the time would pass twice as fast.
    countdown_->Cancel();
    *countdown_ = DelayAction(BoxSaveMeDefaults::step, [this] { CountStep(); }, TimeKind::Real);

    fakeUpdate_->Cancel();
    *fakeUpdate_ = RepeatAction(BoxSaveMeDefaults::step, BoxSaveMeDefaults::step, std::numeric_limits<int>::max(),
                                [this] {
                                    if (auto* image = gameObject()->FindChild(myImageBut))
                                        if (auto* picture = image->GetComponent<UIImage>()) picture->SetSprite(imgDisable);
                                },
                                TimeKind::Real);
}

// One count, after its wait; each wait starts afresh, so a step lasts at least the step.
void BoxSaveMe::CountStep() {
    // While paused a step adds nothing but is still followed by another, so the count goes on from
    // the same countTime once the flag clears.
    if (!Modules::pauseTimeSave) {
        // Adds the nominal step, not the measured time, so 15 seconds take about 500 counts of
        // 0.03.
        countTime += BoxSaveMeDefaults::step;
        ShowTime();
        if (countTime / timeCooldown >= 1) GameOver();
    }
    // If the count has just run out, GameOver has cleared playTimeCool and the chain ends here.
    if (playTimeCool) *countdown_ = DelayAction(BoxSaveMeDefaults::step, [this] { CountStep(); }, TimeKind::Real);
}

void BoxSaveMe::ShowTime() {
    // After 3.75 of 15 seconds the ring is 0.75 full and the label reads 11, from 11.25.
    if (auto* ring = UI::Find<UIImage>(gameObject(), process)) ring->SetFillAmount(1 - countTime / timeCooldown);
    if (auto* label = UI::Find<UIText>(gameObject(), textTime))
        label->SetText(std::to_string(WholeSeconds(timeCooldown - countTime)));
}

void BoxSaveMe::ActionReporn() {
    gameObject()->SetActive(false);
    PopupActions::Click();
    // Relies on CallStart showing this button only when at least one revival is owned; there is no
    // check here.
    Modules::totalReborn -= 1;
    SaveLoad::SaveTotalReborn();
    if (PagePlay::Instance) PagePlay::Instance->UpdateItem();  // the HUD's revival button shows the new count
    Time::timeScale = 1;
    Revive();
}

void BoxSaveMe::ButSaveCoin() {
    // The exact price is enough: 500 bananas at a price of 500 revive and leave 0, while 499 lead
    // to the shortage box.
    if (Modules::totalCoin >= coinSave) {
        Modules::totalCoin -= coinSave;
        SaveLoad::SaveTotalCoin();
        Revive();
        gameObject()->SetActive(false);
        Time::timeScale = 1;
        PopupActions::Click();
        return;
    }
    if (boxBuyCoin) boxBuyCoin->SetActive(true);
    else Log::Error("BoxSaveMe: no banana-shortage box is wired; the countdown holds all the same");
    Modules::pauseTimeSave = true;
}

void BoxSaveMe::ButSaveAd() {
    PopupActions::Click();
    // Set before the request, so the reward kind is already in place when AdsManager is called.
    Modules::typeRewardVideo = type_RewardAds::Reborn;
    if (AdsManager::_instance) AdsManager::_instance->RewardClickReborn();
    else Log::Error("BoxSaveMe: no AdsManager exists; no video");
}

void BoxSaveMe::ButCloseClick() {
    GameOver();
    PopupActions::Click();
}

// Reached from the close button and from the last count. The time scale is restored and the box
// hidden before the play screen is looked up, so a missing one does not leave the game frozen.
void BoxSaveMe::GameOver() {
    if (PlayerController* hero = PlayerController::Instance) hero->gameObject()->SetActive(false);
    Time::timeScale = 1;
    playTimeCool = false;
    const int r = Random::Range(3);
    gameObject()->SetActive(false);
    DataManager* dm = DataManager::Instance;
    // Stored for both outcomes and before either screen opens, because the wheel takes its later
    // result screen from it.
    if (dm) dm->game_Finish = Modules::runEndless ? GAME_FINISH::RunEnless : GAME_FINISH::Lose;
    else Log::Error("BoxSaveMe: no DataManager exists; the wheel cannot name the result screen");
    PagePlay* page = PagePlay::Instance;
    if (!page) {
        Log::Error("BoxSaveMe: no play screen to show the end of the run");
        return;
    }
    // Draws 1 and 2 go straight to the result screen; 0 opens the wheel, with no interstitial from
    // here.
    if (r != 0) {
        if (dm) dm->ShowAdsInter();
        if (Modules::runEndless) page->ShowCompleteEndless();
        else page->ShowFailedLevel();
    } else {
        page->ShowPopupLuckySpin();
    }
}

void BoxSaveMe::ReadFields(const nlohmann::json& fields) {
    PopupActions::ReadTexts(fields, {{"process", &process}, {"textTime", &textTime}, {"btnBuyCoins", &btnBuyCoins},
                              {"btnReporn", &btnReporn}, {"textReporn", &textReporn}, {"btnWacthAds", &btnWacthAds},
                              {"btnExit", &btnExit}, {"myImageBut", &myImageBut}, {"imgEnable", &imgEnable},
                              {"imgDisable", &imgDisable}});
    Fields::Read(fields, "coinSave", coinSave);
    Fields::Read(fields, "timeCooldown", timeCooldown);
    // Written as a negated comparison so that NaN is caught along with zero and negatives; the
    // count divides by this value.
    if (!(timeCooldown > 0)) {
        Log::Error("BoxSaveMe: timeCooldown " + std::to_string(timeCooldown) + " is not a positive length; using " +
                   std::to_string(BoxSaveMeDefaults::timeCooldown));
        timeCooldown = BoxSaveMeDefaults::timeCooldown;
    }
}
