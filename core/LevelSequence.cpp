/*
 * Draws a run's pieces at random from its recipe and pools, then hands them out one by one. Start
 * builds mapString and splits it into map, DrawPiece walks map with current, and Place turns a
 * choice into a centre position. When map is used up, an endless run draws the next recipe, while
 * a campaign run sets current to -1 and gets end pieces from then on. Both DrawPiece and Place
 * move the state on, so a choice should be placed once, before the next one is.
 */
#include "core/LevelSequence.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace {
bool IsSpecial(const std::string& entry) { return entry.find('b') != std::string::npos; }

// Strips the markers so that a bare piece number is left: "7b" gives "7" and "9i" gives "9".
std::string PieceOf(std::string entry) {
    std::erase(entry, 'i');
    std::erase(entry, 'b');
    return entry;
}
}  // namespace

LevelSequence::LevelSequence(LevelData data) : endLessLevel(data.endLessLevel), data_(std::move(data)) {}

std::string LevelSequence::MapInitialization(int level) const {
    if (level < 0 || level >= static_cast<int>(data_.maps.size())) return "";
    const auto positions = LevelText::Split(data_.maps[static_cast<size_t>(level)]);
    std::string result;
    bool special = false;
    for (size_t g = 0; g < positions.size(); ++g) {
        auto n = LevelText::ParseInt(positions[g]);
        if (!n || *n <= 0) continue;
        // Far more than any level lays: a count like 2^31 would hold the level start for ever.
        constexpr int kMaxDraws = 500;
        if (*n > kMaxDraws) {
            Log::Error("level data: map " + std::to_string(level) + " draws " + std::to_string(*n) + " pieces from pool " +
                       std::to_string(g) + "; taking " + std::to_string(kMaxDraws));
            n = kMaxDraws;
        }
        if (g >= data_.blockLevel.size()) {
            Log::Error("level data: map " + std::to_string(level) + " draws from pool " + std::to_string(g) +
                       ", which does not exist");
            continue;
        }
        const auto entries = LevelText::Split(data_.blockLevel[g]);
        const int count = static_cast<int>(entries.size());
        // Starts afresh for each pool, so a pool may open with the entry the last one closed with.
        // The special flag spans the whole map.
        std::string previous;
        // A 'b' entry may not open the map and comes once per map at most; no entry follows
        // itself. Three draws from "12;7b;9i" can give "12;7;9;" but not "7;12;9;". Entries are
        // compared with their markers, so "7" and "7b" count as different.
        auto allowed = [&](const std::string& e) {
            if (IsSpecial(e) && (special || result.empty())) return false;
            return e != previous;
        };
        for (int i = 0; i < *n; ++i) {
            int pick = Random::Range(count);
            if (!allowed(entries[static_cast<size_t>(pick)])) {
                // Level data that leaves no entry allowed would have us pick forever: take the
                // first pick as it is and say so.
                if (std::none_of(entries.begin(), entries.end(), allowed))
                    Log::Error("level data: map " + std::to_string(level) + " pool " + std::to_string(g) + " (" +
                               data_.blockLevel[g] + ") has no entry the draw allows after '" + result +
                               "'; taking " + entries[static_cast<size_t>(pick)]);
                else
                    while (!allowed(entries[static_cast<size_t>(pick)])) pick = Random::Range(count);
            }
            const std::string& entry = entries[static_cast<size_t>(pick)];
            if (IsSpecial(entry)) special = true;
            result += PieceOf(entry) + ";";
            previous = entry;
        }
    }
    return result;
}

void LevelSequence::Start(bool runEndless, int levelRun) {
    runEndless_ = runEndless;
    // Levels count from 1 and maps from 0. An index outside the maps gives an empty sequence,
    // which leaves map and current untouched.
    const int index = runEndless ? endLessLevel : levelRun - 1;
    mapString = MapInitialization(index);
    mapLenght = 0;
    if (mapString.empty()) return;
    map = LevelText::Split(mapString);
    current = 0;
    const int lengths = static_cast<int>(data_.groundLength.size());
    for (const std::string& entry : map) {
        auto k = LevelText::ParseInt(entry);
        // Parts that are no valid piece number add nothing, among them the empty one after the
        // final ";".
        if (k && *k >= 1 && *k <= lengths) mapLenght += data_.groundLength[static_cast<size_t>(*k - 1)];
    }
    mapLenght += kStartLength;
}

std::optional<PieceChoice> LevelSequence::DrawPiece() {
    const int lengths = static_cast<int>(data_.groundLength.size());
    int k = Random::Range(lengths);
    if (current != -1) {
        // Piece numbers count from 1. A part that is no number becomes -1 and is refused below,
        // after current has moved on.
        k = LevelText::ParseInt(map[static_cast<size_t>(current)]).value_or(0) - 1;
        ++current;
        // For "12;7;" the parts are 12, 7 and an empty one, so the list ends on a draw that yields
        // nothing. Without that empty part, the draw of 7 would itself set current to -1 and come
        // out as the end piece.
        if (current >= static_cast<int>(map.size())) {
            if (runEndless_) {
                // Stays on the last map once it is reached: with 5 maps and a start at 3 the
                // recipes are 3, 4, 4 and so on, each drawn anew.
                endLessLevel = std::min(endLessLevel + 1, static_cast<int>(data_.maps.size()) - 1);
                ++endlessRecipe;
                mapString = MapInitialization(endLessLevel);
                map = LevelText::Split(mapString);
                current = 0;
            } else {
                current = -1;
            }
        }
    }
    // Covers the random k too, which an end piece carries only to get past this test.
    if (k < 0 || k >= static_cast<int>(data_.pieces.size())) return std::nullopt;
    if (!runEndless_ && current == -1) return PieceChoice{k, true, kEndLength};
    // A piece without a length has nowhere to go; the loader keeps the two lists the same size.
    if (k >= lengths) return std::nullopt;
    return PieceChoice{k, false, data_.groundLength[static_cast<size_t>(k)]};
}

float LevelSequence::Place(const PieceChoice& choice) {
    // Positions are centres, so the step is half of each neighbour: a piece of 20 after one of 10
    // centred at 0 lands at 15 and spans 5 to 25, edge to edge.
    lastX += (choice.length + lastLenght) / 2;
    // Zero means not yet set, so later end pieces leave the first one's position in place.
    if (choice.endPiece && endPos == 0) endPos = lastX;
    lastLenght = choice.length;
    lastPos = {lastX, 0};
    return lastX;
}
