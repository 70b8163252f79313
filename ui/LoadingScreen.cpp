#include "ui/LoadingScreen.h"

#include "core/ChapterLook.h"
#include "core/LoadingSetMap.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UI.h"
#include "ui/ScreenCamera.h"
#include "platform/ui/UIImage.h"
#include "ui/LoadingSceneManager.h"
#include "ui/PageLoading.h"

namespace {
constexpr const char* kLayout = "UI/page_loading.json";
// A picture of a move a visit, so the wait teaches something.
const char* const kPictures[] = {"Sprites/UI/tutorial_jump.svg", "Sprites/UI/tutorial_glide.svg",
                                 "Sprites/UI/tutorial_surf.svg", "Sprites/UI/tutorial_drop.svg"};

void BuildLoading(Scene&) { BuildLoadingScreen(Key_Const::Play); }
}  // namespace

PageLoading* BuildLoadingScreen(const std::string& next) {
    // Built inactive so the fields are in place before anything wakes.
    BuildScreenCamera();
    GameObject* holder = GameObject::Create("LoadingScreen");
    holder->SetActive(false);
    GameObject* root = UI::LoadScreen(kLayout, holder);
    PageLoading* page = root ? root->GetComponent<PageLoading>() : nullptr;
    if (page) page->NameSecene = next;
    if (root) {
        auto* pictures = root->AddComponent<LoadingSetMap>();
        // On the way into a run the picture is the look the run is in; elsewhere a move to learn.
        if (next == Key_Const::Play) pictures->ListBG = {ChapterLooks::OfRun().loading};
        else pictures->ListBG.assign(std::begin(kPictures), std::end(kPictures));
        pictures->imgBG = UI::Find<UIImage>(root, "Frame/Picture");
    }
    holder->SetActive(true);
    return page;
}

REGISTER_SCENE("Loading", BuildLoading);
