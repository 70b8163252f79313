#pragma once
// The level stream's rules without scene objects: draws a map's piece sequence from its
// recipe, then decides frame by frame which piece comes next and where its centre lies.
// The ground controller owns one per play scene and turns its choices into scene objects.
#include <optional>
#include <string>
#include <vector>

#include "core/LevelData.h"
#include "platform/engine/Math.h"

// What the stream asks for this frame: a template and its length.
struct PieceChoice {
    int piece = 0;           // template index (piece number - 1); unused for the end piece
    bool endPiece = false;   // the campaign's end piece instead of a template
    float length = 0;
};

class LevelSequence {
public:
    static constexpr float kStartLength = 28;  // the fixed start ground already in the scene
    static constexpr float kStartCentre = 10;
    static constexpr float kEndLength = 22;

    explicit LevelSequence(LevelData data);

    // The piece sequence of map `level`: piece numbers each followed by ";"; empty for a
    // level outside the maps or an empty recipe. Draws anew on every call.
    std::string MapInitialization(int level) const;

    // Prepares the run's sequence: the endless run starts at `endLessLevel`, a campaign
    // level n uses map n-1.
    void Start(bool runEndless, int levelRun);

    // Whether the last piece's centre has come within one camera half-height of the hero.
    bool WantsPiece(float heroX, float halfHeight) const { return lastX - heroX < halfHeight; }
    // Takes the next entry of the sequence; nothing when this frame places no piece.
    std::optional<PieceChoice> DrawPiece();
    // Lays the chosen piece after the last one; returns its centre x (its y is 0).
    float Place(const PieceChoice& choice);

    const LevelData& Data() const { return data_; }
    bool RunEndless() const { return runEndless_; }

    float lastLenght = kStartLength;
    float lastX = kStartCentre;
    Vector2 lastPos;
    std::string mapString;
    int current = -1;               // next entry of `map`; -1: no sequence (none, or used up)
    std::vector<std::string> map;
    int endLessLevel = 0;
    int endlessRecipe = 0;          // how many recipes the endless run has moved on since its first
    float mapLenght = 0;            // the campaign level's pieces plus the start ground
    float endPos = 0;               // centre of the first end piece; 0 until placed

private:
    LevelData data_;
    bool runEndless_ = false;
};
