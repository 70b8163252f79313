#pragma once
// The chapter screen: the 72 levels a page of twelve, opening on the page of the first
// locked level; paging wraps around; an open level starts through "Loading", a locked one
// opens the box saying which level to finish first. It also shows the item stock and,
// after the levels that ask for it, the rating popup with its one-time reward.
//
// The scene builder (ui/ChapterScene.cpp) fills the fields from assets/UI/page_chapter.json.
#include <vector>

#include "platform/engine/Object.h"

class UIButton;
class UIText;

struct PageChapterDefaults {
    static constexpr int rateReward = 1000;  // bananas for rating the game
};

class PageChapter : public ComponentT<PageChapter> {
public:
    static inline PageChapter* Instance = nullptr;

    Handle<GameObject> boxLevelWar;
    Handle<GameObject> containLevel;  // slots; slot 0's first child is the level button template
    Handle<GameObject> PanelMask;
    int levelSelect = 1;
    int pageSelect = 1;
    int maxPageLevel = 1;
    Handle<GameObject> containList;  // page indicators; child 0 is the template, its first child the mark
    Handle<GameObject> PopupRate;
    Handle<UIButton> btnExit_Rate, btnOk_Rate;
    Handle<UIButton> btnWatch;
    std::vector<Handle<GameObject>> ListItem;  // item counters; the second child of each has the label
    Handle<UIText> txtTitle;                   // "CHAPTER n", the page shown
    Handle<UIText> txtCoin;                    // the banana balance
    Handle<GameObject> backdrop;               // the screen's camera: its pictures wear the page's chapter look

    void Awake() override;
    void Start() override;
    void Update() override;  // the back key: closes the box or popup on top, else goes home
    void OnDestroy() override;

    void ButHomeClick();
    void ButShopClick();
    void ButPurchaseClick();
    void ButNextClick();
    void ButBackClick();
    void ButLevelClick(int level);
    void Level_Select(int lv);
    void CheckShowPopupRate();
    void ButRateClick();

    // The level buttons of the page shown (the template first).
    std::vector<GameObject*> LevelButtons() const;

private:
    void FindStartPage();
    void MakeIndicators();
    void ShowIndicators();
    void FillLevels();
    void ShowItems();
    void OpenLockedBox(int lv);
};
