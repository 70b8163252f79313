/*
 * Builds a strip of random pictures in front of the hero and removes the oldest. LayPicture
 * creates a picture and notes its middle and width in lastPos and lastSize, which Update compares
 * with the hero's x to decide when the next is due. A picture's width is known only once it
 * exists, so Update lays it on the last one's place and then moves it.
 */
#include "core/BackgroundController.h"

#include "platform/data/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "player/HeroFlags.h"

REGISTER_COMPONENT(BackgroundController);

// Without sprites it returns null and leaves lastPos, lastSize and the list as they were.
GameObject* BackgroundController::LayPicture(Vector2 at) {
    if (sprites.empty()) {
        Log::Error("BackgroundController on '" + gameObject()->name + "': no sprites to choose from; nothing laid");
        return nullptr;
    }
    GameObject* parent = gameObject()->parent();
    GameObject* picture = GameObject::Create(parent ? parent->name : gameObject()->name, gameObject());
    auto* r = picture->AddComponent<SpriteRenderer>();
    r->sprite = sprites[Random::Range(static_cast<int>(sprites.size()))];
    r->sortingLayerName = sortingLayerName;
    r->sortingOrder = sortingOrder;
    picture->transform().SetPosition(Vector2{at});
    lastPos = at;
    lastSize = r->texture()->width() / Texture::kPixelsPerUnit;
    laid_->emplace_back(picture);
    return picture;
}

void BackgroundController::Start() {
    const Vector3 p = transform().position();
    LayPicture({p.x + 2 * lastSize, p.y});
}

void BackgroundController::Update() {
    const auto hero = HeroFlags::Current();
    // With the last middle at 10 and a width of 8, the next picture is due once the hero's x is 6
    // or more.
    if (!hero || laid_->empty() || hero->x < lastPos.x - lastSize / 2) return;
    // LayPicture overwrites lastSize and lastPos, so the old values are put aside first.
    const float previous = lastSize;
    const Vector2 from = lastPos;
    GameObject* next = LayPicture(from);
    if (!next) return;
    // Centred pictures: the new one's middle is half of each width past the last one's.
    next->transform().SetPosition(Vector2{from.x + (previous + lastSize) / 2, from.y});
    // LayPicture noted the temporary place. Widths 8 and 12 with the old middle at 10 give 20
    // here.
    lastPos = next->transform().position().xy();
    auto& laid = *laid_;
    // Pictures destroyed elsewhere leave empty handles, which must neither count towards the limit
    // nor reach Destroy.
    std::erase_if(laid, [](const Handle<GameObject>& h) { return !h; });
    while (static_cast<int>(laid.size()) > BackgroundControllerDefaults{}.keep) {
        GameObject::Destroy(laid.front().Get());
        laid.erase(laid.begin());
    }
}

void BackgroundController::ReadFields(const nlohmann::json& j) {
    Fields::Read(j, "sprites", sprites);
    Fields::Read(j, "sortingLayerName", sortingLayerName);
    Fields::Read(j, "sortingOrder", sortingOrder);
}
