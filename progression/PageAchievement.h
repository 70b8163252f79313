#pragma once
// The achievement page of the main menu: the long-term tasks that are active or done,
// each with its reward (bananas and experience) to take once done; the player's level
// and experience bar; and, when a reward lifts the player to a new level, that level's
// gift behind a gift button and a small popup that opens it.
//
// The list scrolls a row at a time (drag it, or its arrows): rows are whole or hidden,
// so nothing is drawn over the page's edges. Taking a reward grants it and moves the
// task on in one save, before the row goes.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/Enums.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"

class UIPointerTarget;
struct PointerEventData;

class TaskControll : public ComponentT<TaskControll> {
public:
    int idTask = -1;
    // Child paths of the row template.
    std::string textButReward = "btnReward/Text";
    std::string textTitle = "Title", textNote = "Note";
    std::string coinReward = "Coin/Text", expReward = "Exp/Text";
    std::string textProgress = "Progress";
    std::string iconTask = "Icon";
    std::string imageButton = "btnReward";
    std::string imageEnable = "Sprites/UI/button_wide_yellow.svg";
    std::string imageDisable = "Sprites/UI/button_wide_grey.svg";

    void Fill();
    void ButRewardClick();

    void Awake() override;
    void ReadFields(const nlohmann::json& fields) override;
};

class TaskListControll : public ComponentT<TaskListControll> {
public:
    float rowHeight = 160;   // reference pixels from one row's top to the next
    int visibleRows = 4;
    // Paths from the list's parent: the arrows and the scroll position.
    std::string btnUp = "btnUp", btnDown = "btnDown";
    std::string thumb = "Track/Thumb";

    void UpdateList();
    // Shows the rows from `first` on (clamped to the list).
    void ScrollTo(int first);
    int First() const { return first_; }
    int RowCount() const { return static_cast<int>(rows_.size()); }
    GameObject* Row(int i) const;

    void Awake() override;
    void ReadFields(const nlohmann::json& fields) override;

private:
    void Layout();
    void Drag(const PointerEventData& e);

    std::vector<Handle<GameObject>> rows_;
    int first_ = 0;
    float dragged_ = 0;
    std::optional<float> listX_;  // the list's place in the layout, beside the arrows' column
};

class PageGift : public ComponentT<PageGift> {
public:
    std::string ItemReward = "Panel/ItemReward";  // an image with a text child "Text"
    std::string audioShowItem = "Sounds/gift";

    void SetItemReward(const std::string& sprite, int number);
    void ClosePageGift();

    void OnEnable() override;
    void ReadFields(const nlohmann::json& fields) override;
};

class PageAchievement : public ComponentT<PageAchievement> {
public:
    static inline PageAchievement* Instance = nullptr;

    std::string textTitlePage = "Panel/Banner/Title";
    std::string textLevel = "Panel/Header/Level";
    std::string btnExit = "Panel/btnExit";
    std::string btnPurchase;  // not wired (the shop shortcut is left to the scene)
    std::string Popup_Gift = "PopupGift";
    std::string btnGift = "Panel/Header/btnGift";
    std::string lineLevel = "Panel/Header/Bar/Fill";
    std::string textExp = "Panel/Header/Bar/Text";
    std::string taskList = "Panel/Tasks/List";
    int oldLevel = 0;

    void ButHomeClick();
    void ButPurchaseClick();
    void GetRewardValue(int coin, int exp);
    void UpdateLevelState();
    void CheckGift(int level);
    void RewardComplete();
    void SetItemGift(const std::string& sprite, int number);
    static std::string GiftSprite(TypeRewardLevel kind);

    TaskListControll* List() const;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void ReadFields(const nlohmann::json& fields) override;

private:
    Transient<TweenHandle> bar_;
};
