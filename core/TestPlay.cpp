/*
 * Drives the play screen from test buttons and a simulated run, with no hero involved. Start finds
 * the page and wires the buttons; after that `startRun` decides whether Update advances the
 * distance and passes it to the page. Failing or completing clears the flag, which ends the
 * simulation.
 */
#include "core/TestPlay.h"

#include <cmath>
#include <string>
#include <functional>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/Modules.h"
#include "core/PagePlay.h"
#include "platform/data/Fields.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "ui/UIButton.h"

REGISTER_COMPONENT(TestPlay);

void TestPlay::Start() {
    // PagePlay::Instance must be set by now; otherwise the handle stays null and the page actions
    // do nothing.
    pagePlay = PagePlay::Instance;
    const std::pair<const char*, std::function<void()>> buttons[] = {
        {"ButRunNormal", [this] { ButRunNormal(); }}, {"RebornGame", [this] { RebornGame(); }},
        {"ButSpeedUp", [this] { ButSpeedUp(); }},     {"ButCollectCoin", [this] { ButCollectCoin(); }},
        {"ButAddStar", [this] { ButAddStar(); }},     {"ButFailed", [this] { ButFailed(); }},
        {"ButComplete", [this] { ButComplete(); }},
    };
    for (const auto& [name, action] : buttons)
        if (GameObject* g = gameObject()->FindChild(std::string("Buttons/") + name))
            if (auto* b = g->GetComponent<UIButton>()) b->SetUpEvent(action);
}

void TestPlay::Update() {
    PagePlay* page = pagePlay.Get();
    if (!startRun || !page) return;
    // Added per frame and not scaled by time: at 0.1 and 60 frames a second the distance grows by
    // 6 each second.
    distaneRun += speedRun;
    page->UpdateTimePlay(Time::deltaTime);
    if (Modules::runEndless) {
        // Rounds to the nearest whole number, so 12.4 is passed as 12 and 12.5 as 13.
        page->UpdateMetter(static_cast<int>(std::lround(distaneRun)));
    } else {
        // The distance so far is the progress, so the simulated level does reach its end.
        page->UpdateProcess(distaneRun);
        // Read after UpdateProcess so that it sees this frame's progress. ButComplete clears
        // `startRun`, which keeps the next frame from completing the level again.
        if (page->numProcess >= 100) ButComplete();
    }
}

void TestPlay::ButCollectCoin() {
    if (PagePlay* page = pagePlay.Get()) page->UpdateCoin(1);
}

void TestPlay::ButAddStar() {
    if (PagePlay* page = pagePlay.Get(); page && !Modules::runEndless) page->UpdateStar();
}

void TestPlay::ButFailed() {
    // Cleared before the page is looked up, so the run stops even without a page.
    startRun = false;
    PagePlay* page = pagePlay.Get();
    if (!page) return;
    if (Modules::runEndless) page->ShowCompleteEndless();
    else page->ShowSaveLevel();
}

void TestPlay::ButComplete() {
    // Endless runs have no completion, and returning before the flag is touched lets the
    // simulation go on.
    if (Modules::runEndless) return;
    startRun = false;
    if (PagePlay* page = pagePlay.Get()) page->ShowCompleteLevel();
}

void TestPlay::ReadFields(const nlohmann::json& j) {
    Fields::Read(j, "MapLength", MapLength);
    Fields::Read(j, "speedRun", speedRun);
}
