#pragma once
// The level stream of the play scene. On creation it draws the run's piece sequence from
// its recipes; after every frame's updates it lays at most one piece ahead of the hero, as
// a copy of a template under ParentGround (the campaign's end piece once the sequence is
// used up), and removes the oldest piece once three are out. The stream's state fields
// (lastX, current, mapLenght, endPos, ...) are those of LevelSequence.
#include <string>
#include <vector>

#include "core/Enums.h"
#include "core/LevelSequence.h"
#include "platform/engine/Object.h"

struct Collision2D;

struct ChapterLook;

class GroundController : public ComponentT<GroundController>, public LevelSequence {
public:
    static inline GroundController* Instance = nullptr;

    Handle<GameObject> firstGround;       // the start ground; nothing reads it
    Handle<GameObject> endGround;         // template of the campaign's end piece
    Handle<GameObject> parentGround;      // its children are the templates: piece k is child k-1
    std::vector<std::string> blockLevel;  // pools of entries such as 12, 7b, 9i
    std::vector<float> groundLength;      // length of piece k at k-1
    float lastDistance = 0;               // nothing reads it
    std::vector<std::string> maps;        // recipes: counts drawn from each pool

    GroundController() : LevelSequence(LevelData{}) {}

    // The side a contact came from, by the angle of its first contact normal to +x:
    // 0 LEFT, 180 RIGHT, 90 DOWN (floors and ceilings alike), anything else NONE.
    static Direction DetectSide(const Collision2D& collision);  // NONE without contact points
    static Direction DetectSide(Vector2 normal);

    // Pieces laid by the stream that are still out (templates not counted).
    size_t PieceCount() const;
    GameObject* Piece(size_t i) const;  // oldest first

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void RemapReferences(const ReferenceMap& map) override;

private:
    bool IsTemplate(const GameObject* g) const;
    float HeroX(bool& found);
    void DressPiece(GameObject* piece);

    Transient<Handle<GameObject>> hero_;
    const ChapterLook* dressedIn_ = nullptr;  // the look of the last piece laid
};
