#include "core/GroundController.h"

#include <cmath>
#include <limits>

#include "core/ChapterLook.h"
#include "core/Modules.h"
#include "platform/render/Camera.h"
#include "platform/physics/Collision2D.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

REGISTER_COMPONENT(GroundController);

namespace {
constexpr float kDefaultHalfHeight = 5;  // a camera's own default, for a scene without one

// Equal within a millionth of the larger value (or a few of the smallest floats near 0).
bool Approximately(float a, float b) {
    return std::fabs(b - a) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8);
}

// Unsigned angle between two directions, degrees in [0, 180].
float Angle(Vector2 from, Vector2 to) {
    const float denominator = std::sqrt(from.SqrLength() * to.SqrLength());
    const float cosine = Mathf::Clamp(Vector2::Dot(from, to) / denominator, -1, 1);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

// A template with nothing in it stands for a piece that failed to load.
bool IsEmptySlot(const GameObject* g) { return !g || (g->childCount() == 0 && g->components().empty()); }
}  // namespace

Direction GroundController::DetectSide(const Collision2D& collision) {
    return collision.contactCount() == 0 ? Direction::NONE : DetectSide(collision.GetContact(0).normal);
}

Direction GroundController::DetectSide(Vector2 normal) {
    if (normal.SqrLength() < 1e-12f) return Direction::NONE;
    const float angle = Angle(normal, Vector2::Right());
    if (Approximately(angle, 0)) return Direction::LEFT;
    if (Approximately(angle, 180)) return Direction::RIGHT;
    if (Approximately(angle, 90)) return Direction::DOWN;
    return Direction::NONE;
}

void GroundController::Awake() {
    Instance = this;
    LevelData data;
    if (GameObject* parent = parentGround.Get())
        for (size_t i = 0; i < parent->childCount(); ++i) data.pieces.push_back(parent->GetChild(i)->name);
    data.groundLength = groundLength;
    data.blockLevel = blockLevel;
    data.maps = maps;
    data.endLessLevel = endLessLevel;
    static_cast<LevelSequence&>(*this) = LevelSequence(std::move(data));
    LevelSequence::Start(Modules::runEndless, Modules::levelRun);
    // Templates never take part in play; the end piece's copies are shown as they are laid.
    if (GameObject* parent = parentGround.Get()) parent->SetActive(false);
    if (GameObject* end = endGround.Get()) end->SetActive(false);
}

void GroundController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GroundController::RemapReferences(const ReferenceMap& map) {
    map.Remap(firstGround);
    map.Remap(endGround);
    map.Remap(parentGround);
}

bool GroundController::IsTemplate(const GameObject* g) const {
    return g == parentGround.Get() || g == endGround.Get() || g == firstGround.Get();
}

size_t GroundController::PieceCount() const {
    size_t n = 0;
    for (size_t i = 0; i < gameObject()->childCount(); ++i) {
        const GameObject* g = gameObject()->GetChild(i);
        if (!IsTemplate(g) && !g->IsDestroyPending()) ++n;
    }
    return n;
}

GameObject* GroundController::Piece(size_t index) const {
    for (size_t i = 0; i < gameObject()->childCount(); ++i) {
        GameObject* g = gameObject()->GetChild(i);
        if (IsTemplate(g) || g->IsDestroyPending()) continue;
        if (index-- == 0) return g;
    }
    return nullptr;
}

// The hero is the live object tagged "Player"; a hidden one has left the run.
float GroundController::HeroX(bool& found) {
    if (!*hero_ || !hero_->Get()->activeInHierarchy()) *hero_ = GameObject::FindWithTag("Player");
    GameObject* hero = hero_->Get();
    found = hero != nullptr;
    return hero ? hero->transform().position().x : 0;
}

// The endless run changes look with each new recipe: the backdrop turns as the first piece
// of the recipe comes into view; a campaign level keeps its chapter's.
void GroundController::DressPiece(GameObject* piece) {
    const ChapterLook& look = RunEndless() ? ChapterLooks::OfEndlessRecipe(endlessRecipe) : ChapterLooks::OfLevel(Modules::levelRun);
    ChapterLooks::Dress(piece, look);
    if (dressedIn_ == &look) return;
    if (dressedIn_ && Camera::main()) ChapterLooks::DressBackdrop(Camera::main()->gameObject(), look);
    dressedIn_ = &look;
}

void GroundController::LateUpdate() {
    bool haveHero = false;
    const float heroX = HeroX(haveHero);
    const Camera* camera = Camera::main();
    const float halfHeight = camera ? camera->orthographicSize : kDefaultHalfHeight;
    if (!haveHero || !WantsPiece(heroX, halfHeight)) return;

    const auto choice = DrawPiece();
    if (!choice) return;
    const GameObject* parent = parentGround.Get();
    const GameObject* source = choice->endPiece ? endGround.Get()
                               : parent && static_cast<size_t>(choice->piece) < parent->childCount()
                                   ? parent->GetChild(static_cast<size_t>(choice->piece))
                                   : nullptr;
    if (!IsEmptySlot(source)) {
        const float x = Place(*choice);
        GameObject* piece = GameObject::Instantiate(source, gameObject());
        piece->transform().SetPosition(Vector3{x, 0, 0});
        Log::Debug("piece " + source->name + " from " + std::to_string(std::lround(x - choice->length / 2)) + " to " +
                   std::to_string(std::lround(x + choice->length / 2)));
        DressPiece(piece);
        if (!piece->activeSelf()) piece->SetActive(true);
    }
    if (PieceCount() >= 3) GameObject::Destroy(Piece(0));
}
