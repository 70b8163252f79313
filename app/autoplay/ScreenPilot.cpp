#include "app/autoplay/ScreenPilot.h"

#include "core/BoxSaveMe.h"
#include "core/FormCompleteEndless.h"
#include "core/FormCompleteLevel.h"
#include "core/FormFailedLevel.h"
#include "core/Modules.h"
#include "core/PagePlay.h"
#include "platform/engine/Log.h"
#include "platform/services/Services.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIAnimation.h"
#include "platform/ui/UIRect.h"
#include "progression/Spin.h"
#include "services/AdsManager.h"
#include "shop/BoxBuyCoin.h"
#include "shop/ButtonUseItem.h"
#include "ui/ButtonChapter.h"
#include "ui/PageChapter.h"
#include "ui/PageMenu.h"
#include "ui/UIButton.h"

namespace {
bool Shown(const Handle<GameObject>& g) { return g && g->activeInHierarchy(); }

// A popup still scaling or fading in, or behind the opening cover, is not ready for a press.
bool Settling(const GameObject* popup) {
    const PagePlay* page = PagePlay::Instance;
    const auto* anim = popup->GetComponent<UIAnimation>();
    return (page && Shown(page->Mask)) || (anim && anim->IsPlaying());
}

bool Centre(const GameObject* button, Vector2& at) {
    const UIRect* rect = button && button->activeInHierarchy() ? button->GetComponent<UIRect>() : nullptr;
    if (!rect) return false;
    UI::Layout();
    const Rect r = rect->rect();
    at = rect->LocalToScreen().Apply({r.x + r.width / 2, r.y + r.height / 2});
    return true;
}

}  // namespace

bool ScreenPilot::ItemButton(TypeItemBuy type, Vector2& at) {
    const PagePlay* page = PagePlay::Instance;
    if (!page) return false;
    for (const Handle<UIButton>& handle : page->useItems) {
        const UIButton* button = handle.Get();
        const auto* item = button ? button->GetComponent<ButtonUseItem>() : nullptr;
        if (item && item->itemType == type) return Centre(button->gameObject(), at);
    }
    return false;
}

bool ScreenPilot::PanelUp() {
    const PagePlay* page = PagePlay::Instance;
    return page && (Shown(page->PanelTutorial) || Shown(page->InfoMap));
}

bool ScreenPilot::GameOver() const {
    const PagePlay* page = PagePlay::Instance;
    return page && (page->WasOpened(PlayPopup::FailedLevel) || page->WasOpened(PlayPopup::CompleteEndless));
}

bool ScreenPilot::PressWhenSettled(const GameObject* popup, const char* path, int think) {
    const GameObject* button = popup->FindChild(path);
    if (!button) {
        Log::Error(std::string("autoplay: no button ") + path + " on " + popup->name + " to press");
        return false;
    }
    return PressWhenSettled(popup, button, think);
}

bool ScreenPilot::PressWhenSettled(const GameObject* popup, const GameObject* button, int think) {
    if (popup != watched_) {
        watched_ = popup;
        watchedFrames_ = 0;
    }
    if (Settling(popup) || ++watchedFrames_ < think) return false;
    Vector2 at;
    if (!Centre(button, at)) {
        Log::Error("autoplay: the button " + button->name + " on " + popup->name + " is not shown");
        return false;
    }
    finger_.TapAt(at);
    watched_ = nullptr;
    return true;
}

void ScreenPilot::Think(std::vector<PointerEvent>& out) {
    const PagePlay* page = PagePlay::Instance;
    if (menus_ && !page && !finger_.busy()) ThinkInMenus();
    if (page && !finger_.busy()) {
        // The panels are pressed as soon as they have opened: the run waits at time scale 0.
        if (Shown(page->PanelTutorial)) PressWhenSettled(page->PanelTutorial.Get(), "Panel/btnSkip", 0);
        else if (Shown(page->InfoMap)) PressWhenSettled(page->InfoMap.Get(), "Panel/BtnStartGame", 0);
        else if (Shown(page->boxBuyCoin))
            PressWhenSettled(page->boxBuyCoin.Get(), BoxBuyCoinDefaults::btnNo, d_.thinkFrames);
        else if (Shown(page->Minishop))  // an item button pressed with none left: buy nothing, run on
            PressWhenSettled(page->Minishop.Get(), "Panel/btnExit", d_.thinkFrames);
        else if (Services::Video().IsShowing()) {
            // A video plays over the screens; its panel answers for itself.
        } else if (Shown(page->boxSaveMe)) ChooseRevive(*page);
        else if (Shown(page->PopupLevel60) && !Shown(page->formCompleteLevel)) {
            ++lingered_;  // the last level's congratulation covers the wheel; it is the result
        } else if (Shown(page->PopupSpin)) {
            const auto* spin = page->PopupSpin->GetComponent<Spin>();
            PressWhenSettled(page->PopupSpin.Get(), spin ? spin->btnExit.c_str() : SpinDefaults::btnExit, d_.thinkFrames);
        } else if (Shown(page->formCompleteLevel)) {
            const auto* form = page->formCompleteLevel->GetComponent<FormLevelComplete>();
            if (!form || form->TotalsShown()) ++lingered_;
        } else if (Shown(page->formFailedLevel) || Shown(page->formCompleteEndless)) {
            ++lingered_;  // these do all their work as they open
        }
        if (menus_ && lingered_ >= d_.lingerFrames) LeaveResult(*page);
    }
    if (!page || !Shown(page->boxSaveMe)) videoTried_ = false;
    for (const PointerEvent& e : finger_.Frame()) out.push_back(e);
}

// On the menu: play (or endless); on the chapter screen: the first open level not yet won.
// Back on the screen a run led to, it only looks.
void ScreenPilot::ThinkInMenus() {
    const GameObject* screen = nullptr;
    const GameObject* button = nullptr;
    if (!played_) {
        const GameObject* popup = nullptr;
        const GameObject* chore = nullptr;
        if (chores_.Next(popup, chore)) {
            if (chore) PressWhenSettled(popup, chore, d_.thinkFrames);
            return;
        }
    }
    if (const PageMenu* menu = PageMenu::Instance) {
        screen = menu->gameObject();
        button = screen->FindChild(endless_ ? "btnPlayRunEnless" : "btnPlaySellectChapter");
        if (played_) ++homeFrames_;  // after the endless run, a failed level or the last level
    } else if (const PageChapter* chapter = PageChapter::Instance) {
        screen = chapter->gameObject();
        if (played_) ++homeFrames_;
        for (const GameObject* b : chapter->LevelButtons()) {
            const auto* level = b->GetComponent<ButtonChapter>();
            const size_t index = static_cast<size_t>(level->codeLevel - 1);
            if (index < Modules::dataLevel.size() && Modules::dataLevel[index] == 0) {
                button = b;
                break;
            }
        }
    }
    if (!screen || played_ || !button) return;
    PressWhenSettled(screen, button, d_.thinkFrames);
}

// The result screen has done its work: back to the chapter screen after a level (home when
// the level failed, whose screen has no chapter button), home after the endless run.
void ScreenPilot::LeaveResult(const PagePlay& page) {
    const GameObject* form = nullptr;
    const char* path = nullptr;
    if (Shown(page.PopupLevel60)) {  // on top of the others; it leads home
        if (const UIButton* close = page.btnClosePopupLevel60.Get();
            close && PressWhenSettled(page.PopupLevel60.Get(), close->gameObject(), 0))
            played_ = true;
        return;
    }
    if (Shown(page.formCompleteLevel)) {
        form = page.formCompleteLevel.Get();
        path = FormLevelCompleteDefaults::btnChapter;
    } else if (Shown(page.formFailedLevel)) {
        form = page.formFailedLevel.Get();
        path = FormLevelFailedDefaults::btnHome;
    } else if (Shown(page.formCompleteEndless)) {
        form = page.formCompleteEndless.Get();
        path = FormEndlessCompleteDefaults::btnHome;
    }
    if (form && PressWhenSettled(form, path, 0)) played_ = true;
}

// Revive with an owned revival, else with bananas if there are enough, else with a video
// once per box when one is ready; otherwise, or when told not to revive, give up.
void ScreenPilot::ChooseRevive(const PagePlay& page) {
    const GameObject* box = page.boxSaveMe.Get();
    const auto* saveMe = box->GetComponent<BoxSaveMe>();
    if (!saveMe) return;
    const char* path = saveMe->btnExit.c_str();
    bool revive = false;
    if (revive_ == Revive::Yes && Modules::totalReborn > 0) {
        path = saveMe->btnReporn.c_str();
        revive = true;
    } else if (revive_ == Revive::Yes && Modules::totalCoin >= saveMe->coinSave) {
        path = saveMe->btnBuyCoins.c_str();
        revive = true;
    } else if (revive_ == Revive::Yes && !videoTried_ && AdsManager::_instance &&
               AdsManager::_instance->RewardIsReady()) {
        path = saveMe->btnWacthAds.c_str();
        if (PressWhenSettled(box, path, d_.thinkFrames)) videoTried_ = true;
        return;
    }
    if (PressWhenSettled(box, path, d_.thinkFrames) && revive) ++revives_;
}
