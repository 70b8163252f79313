#include <gtest/gtest.h>

#include "core/LoadingSetMap.h"
#include "core/Modules.h"
#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/Scene.h"

TEST(LoadingSetMap, EachLoadingScreenShowsTheNextPictureInACycle) {
    Engine::Reset();
    Modules::NumberPageLoading = 0;
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) {
        SceneManager::Register("LoadingTest", [&](Scene&) {
            auto* picture = GameObject::Create("Picture")->AddComponent<LoadingSetMap>();
            picture->ListBG = {"a.svg", "b.svg", "c.svg"};
        });
        SceneManager::LoadSceneNow("LoadingTest");
        shown.push_back(GameObject::Find("Picture")->GetComponent<LoadingSetMap>()->imgBG);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"b.svg", "c.svg", "a.svg", "b.svg"}));

    // Without pictures there is nothing to show and the counter starts over.
    auto* none = GameObject::Create("None")->AddComponent<LoadingSetMap>();
    EXPECT_EQ(none->imgBG, "");
    EXPECT_EQ(Modules::NumberPageLoading, 0);
    Engine::Reset();
}
