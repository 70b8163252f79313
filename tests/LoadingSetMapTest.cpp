/*
 * Loads the same small scene several times and checks that the shared counter in Modules, which
 * outlives each load, steps through the picture list and wraps at its end.
 */
#include <gtest/gtest.h>

#include "core/LoadingSetMap.h"
#include "core/Modules.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UIImage.h"

TEST(LoadingSetMap, EachLoadingScreenShowsTheNextPictureInACycle) {
    Engine::Reset();
    Modules::NumberPageLoading = 0;
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) {
        SceneManager::Register("LoadingTest", [&](Scene&) {
            GameObject* g = GameObject::Create("Picture");
            auto* picture = g->AddComponent<LoadingSetMap>();
            picture->ListBG = {"a.svg", "b.svg", "c.svg"};
            picture->imgBG = g->AddComponent<UIImage>();
        });
        // The picture is chosen after the lambda has filled in the fields and before this call
        // returns. The counter steps first: 0 becomes 1, so the first load shows b.svg.
        SceneManager::LoadSceneNow("LoadingTest");
        shown.push_back(GameObject::Find("Picture")->GetComponent<UIImage>()->sprite);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"b.svg", "c.svg", "a.svg", "b.svg"}));

    // Without pictures, or without an image to show them in, the counter still moves on.
    GameObject::Create("None")->AddComponent<LoadingSetMap>();
    EXPECT_EQ(Modules::NumberPageLoading, 0);
    Engine::Reset();
}
