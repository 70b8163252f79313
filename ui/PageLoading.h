#pragma once
// The loading screen: typed dots and a bar that fills on time alone over a background load
// of `NameSecene`. The new scene is let in once the bar reads full (or its tween ends),
// and takes over as soon as its load is also done: a fast load waits for the full bar, a
// slow one keeps the full bar up until it finishes.
//
// Data: {"type": "PageLoading", "sliderProcess": "Bar", "txtloading": "Dots", "NameSecene": "Play"}
// (child paths below the component's object).
#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"

class UISlider;
class UIText;
struct AsyncOperation;

struct PageLoadingDefaults {
    static constexpr const char* dots = "...";
    static constexpr float dotsSeconds = 0.2f;
    static constexpr float barTarget = 1.2f;  // past the bar's end, so it reads full before the tween ends
    static constexpr float barSeconds = 5;
};

class PageLoading : public ComponentT<PageLoading> {
public:
    Handle<UISlider> sliderProcess;
    std::string NameSecene = "Play";
    Handle<UIText> txtloading;
    std::shared_ptr<AsyncOperation> asyncLoad;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void ReadFields(const nlohmann::json& fields) override;

private:
    void Allow();
    std::string sliderPath_ = "Bar", textPath_ = "Dots";
    Transient<TweenHandle> dots_, bar_;
};
