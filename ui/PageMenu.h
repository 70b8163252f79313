#pragma once
// The main menu: wires its buttons, runs the looping animations that draw the eye to
// the daily reward, the lucky wheel and the special offer, shows the badges of a waiting
// daily reward and of a finished task, and sends the player on: the chapter screen, the
// endless run (behind the closing cover), the shop on a chosen page, or a popup of the
// menu's own canvas. Other screens reach it through `Instance` while the menu is loaded.
//
// The scene builder (ui/MenuScene.cpp) fills the fields from assets/UI/page_menu.json and
// the popup layouts it loads beside it.
#include <string>

#include "platform/engine/Object.h"

class UIButton;
class UIImage;
class UIText;

class PageMenu : public ComponentT<PageMenu> {
public:
    static inline PageMenu* Instance = nullptr;

    Handle<GameObject> btnRate, rate;
    Handle<UIText> textButPlay, textButEndless;
    Handle<GameObject> Popup_Setting, Popup_Achivement, Popup_LuckyCharm, Popup_Dailyreward, Popup_LuckySpin,
        Popup_FirstRecharge, Popup_buyCoins;
    Handle<GameObject> PanelMask;
    Handle<UIButton> btnSetting, btnShop, btnAchivement, btnPlaySellectChapter, btnPlayRunEnless;
    Handle<UIButton> btnSpecial, btnDailyreward, btnLuckySpin, btnWatchAds, btnShowPopupFirstRechrage, btnPurchase,
        btnInvite, btnGoogleSv;
    Handle<UIButton> btnGoogleLeader;  // the games service's achievements screen
    Handle<UIImage> bgButtonAchive, notifAchivement;
    Handle<UIText> txtTimeCountdownSpin;
    Handle<UIText> txtCoin;  // the banana balance, redrawn when it changes

    void Update() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ButPlayClick();
    void ButEndlessClick();
    void ButShopClick();
    void ButAchievementClick();
    void ButSettingClick();
    void ButDailyreward();
    void ButLuckyAction();
    void ButSpeial();
    void ButShowFirstRechage();
    void ShowAds();
    void BtnRate();
    void ButInviteClick();
    // The games service's achievements screen (when signed in), then the click.
    void ButGoogleLeader();
    void UpdateLanguage();

    void ShowPopup_buyCoin();
    void CheckDailyReward();
    void CheckAchivement();
    void CheckFirstRecharge() {}
    void ShowMask();

private:
    void UpdateSpinCountdown();
    void WireButtons();
    void StartButtonAnimations();
    int shownCoin_ = -1;
    int shownSpinSeconds_ = -1;  // the wheel's countdown last drawn on the menu while the wheel is closed
    std::string shownLanguage_;  // the language the labels were drawn in
};
