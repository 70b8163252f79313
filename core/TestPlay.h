#pragma once
// The play scene's test panel: buttons that drive the play screen without a hero. A
// simulated run moves the distance (endless) or the progress (campaign) each frame; other
// buttons add a banana, light a star, fail or complete the level. The panel is built in
// debug builds, or in any build when `panelWanted` is set (the --debug-panel option).
//
// Data: {"type": "TestPlay", "speedRun": 0.1}; its buttons are the children of "Buttons"
// named after their actions (ButRunNormal, RebornGame, ButSpeedUp, ButCollectCoin, ButAddStar,
// ButFailed, ButComplete), bound when the panel starts.
#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Object.h"

class PagePlay;

struct TestPlayDefaults {
    float MapLength = 20000;
    float speedRun = 0.1f;  // simulated distance per frame
};

class TestPlay : public ComponentT<TestPlay> {
public:
#ifdef NDEBUG
    static inline bool panelWanted = false;
#else
    static inline bool panelWanted = true;
#endif

    float MapLength = TestPlayDefaults{}.MapLength;  // not used
    float speedRun = TestPlayDefaults{}.speedRun;
    bool startRun = false;
    float distaneRun = 0;
    Handle<PagePlay> pagePlay;

    void Start() override;
    void Update() override;
    void ReadFields(const nlohmann::json& fields) override;
    void RemapReferences(const ReferenceMap& map) override { map.Remap(pagePlay); }

    void ButRunNormal() { startRun = true; }
    void RebornGame() { startRun = true; }
    void ButSpeedUp() { speedRun += 0.1f; }
    void ButCollectCoin();
    void ButAddStar();
    void ButFailed();
    void ButComplete();
};
