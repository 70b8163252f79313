/*
 * Holds a finished background load back until a timed bar has filled. Awake finds the slider and
 * label by the paths ReadFields may have replaced; Start begins the load with activation off and
 * runs the bar, whose updates and completion both call Allow to lift that hold. OnDestroy stops
 * the tweens and restores the hold on a load still under way.
 */
#include "ui/PageLoading.h"

#include <algorithm>

#include "platform/data/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/tween/TweenTransform.h"
#include "platform/ui/UI.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UIText.h"

REGISTER_COMPONENT(PageLoading);

void PageLoading::Awake() {
    if (!sliderProcess) sliderProcess = UI::Find<UISlider>(gameObject(), sliderPath_);
    if (!txtloading) txtloading = UI::Find<UIText>(gameObject(), textPath_);
}

void PageLoading::Start() {
    if (UIText* dots = txtloading.Get()) {
        dots->SetText("");
        Handle<UIText> label = dots;
        dots_.value = LinkTo(Tweens().Typing([label](const std::string& shown) {
                                 if (UIText* t = label.Get()) t->SetText(shown);
                             }, PageLoadingDefaults::dots, PageLoadingDefaults::dotsSeconds),
                             dots, this);
        dots_->SetLoops(-1);
    }
    // For an unknown name the bar never starts and asyncLoad stays null, which Allow and OnDestroy
    // both check for.
    if (!SceneManager::HasScene(NameSecene)) {
        Log::Error("PageLoading: there is no scene \"" + NameSecene + "\" to load; staying here");
        return;
    }
    asyncLoad = SceneManager::LoadSceneAsync(NameSecene);
    // The bar shows elapsed time, not the load's progress, so this flag is what ties the two
    // together.
    asyncLoad->allowSceneActivation = false;
    UISlider* bar = sliderProcess.Get();
    const float from = bar ? bar->value() : 0;
    Handle<UISlider> barHandle = bar;
    bar_.value = LinkTo(Tweens().Float(from, PageLoadingDefaults::barTarget, PageLoadingDefaults::barSeconds,
                                       [this, barHandle](float v) {
                                           UISlider* s = barHandle.Get();
                                           if (s) s->SetValue(v);
                                           // The bar's range ends at 1: it reads full before the tween ends.
                                           const float shown = s ? s->value() : std::min(v, 1.0f);
                                           // May hold on many updates in a row; repeating Allow
                                           // just sets the same flag again.
                                           if (shown >= 1) Allow();
                                       }),
                        this, this);
    // Covers a slider that never reports 1, which would otherwise keep the screen up forever.
    bar_->OnComplete([this] { Allow(); });
}

void PageLoading::Allow() {
    if (asyncLoad) asyncLoad->allowSceneActivation = true;
}

void PageLoading::OnDestroy() {
    // The bar's callbacks use this object, so they must not outlive it.
    Tweens().Kill(this);
    // A screen torn down early (a scripted run replacing it) must not let its load in later.
    if (asyncLoad && !asyncLoad->isDone) asyncLoad->allowSceneActivation = false;
}

void PageLoading::ReadFields(const nlohmann::json& j) {
    Fields::Read(j, "NameSecene", NameSecene);
    Fields::Read(j, "sliderProcess", sliderPath_);
    Fields::Read(j, "txtloading", textPath_);
}
