#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ChapterLook.h"
#include "core/GroundController.h"
#include "MarkerRunner.h"
#include "core/Modules.h"
#include "platform/render/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collision2D.h"
#include "platform/render/SpriteRenderer.h"

namespace {

struct StreamSetup {
    std::vector<float> lengths;
    std::vector<std::string> blockLevel;
    std::vector<std::string> maps;
    int endLessLevel = 0;
    std::vector<int> emptySlots;  // piece numbers whose template failed to load
};

struct GroundControllerTest : ::testing::Test {
    static constexpr float kFrame = 1.0f / 60;
    GameObject* hero = nullptr;
    GroundController* stream = nullptr;

    void SetUp() override {
        Engine::Reset();
        Random::Seed(7);
    }
    void TearDown() override {
        Engine::Reset();
        Modules::runEndless = false;
        Modules::levelRun = 1;
    }

    // A play scene cut down to the camera, a marker tagged "Player" and the stream, whose
    // templates are objects named "Piece k" and "End" holding one child each.
    void Build(const StreamSetup& s, bool endless, int level) {
        Modules::runEndless = endless;
        Modules::levelRun = level;
        SceneManager::Register("StreamTest", [this, s](Scene&) {
            GameObject* cam = GameObject::Create("Main Camera");
            cam->tag = "MainCamera";
            cam->AddComponent<Camera>()->orthographicSize = 5;
            hero = MarkerRunner::Spawn({0, 0}, "Hero");

            GameObject* root = GameObject::Create("GroundController");
            stream = root->AddComponent<GroundController>();
            stream->groundLength = s.lengths;
            stream->blockLevel = s.blockLevel;
            stream->maps = s.maps;
            stream->endLessLevel = s.endLessLevel;
            GameObject* parent = GameObject::Create("ParentGround", root);
            for (size_t k = 1; k <= s.lengths.size(); ++k) {
                GameObject* piece = GameObject::Create("Piece " + std::to_string(k), parent);
                if (std::find(s.emptySlots.begin(), s.emptySlots.end(), static_cast<int>(k)) == s.emptySlots.end())
                    GameObject::Create("Floor", piece);
            }
            GameObject* end = GameObject::Create("End", root);
            GameObject::Create("Floor", end);
            stream->parentGround = parent;
            stream->endGround = end;
        });
        SceneManager::LoadSceneNow("StreamTest");
    }

    struct Laid {
        std::string name;
        float x;
    };
    // Runs frames, noting every piece laid, and checks on each frame that at most two pieces
    // are left, that the newest lies right after the previous one and that the hero runs on ground.
    std::vector<Laid> Run(int frames) {
        std::vector<Laid> laid;
        ObjectId newest = 0;
        for (int f = 0; f < frames; ++f) {
            Engine::Frame(kFrame);
            const size_t alive = stream->PieceCount();
            EXPECT_LE(alive, 2u) << "frame " << f;
            if (alive == 0) continue;
            GameObject* last = stream->Piece(alive - 1);
            if (last->Id() != newest) {
                newest = last->Id();
                laid.push_back({last->name, last->transform().position().x});
            }
            const float x = hero->transform().position().x;
            bool onGround = x < 24;  // the start ground reaches from -4 to 24
            for (size_t i = 0; i < alive; ++i) {
                const float centre = stream->Piece(i)->transform().position().x;
                const float half = LengthOf(stream->Piece(i)->name) / 2;
                onGround = onGround || (x >= centre - half && x <= centre + half);
            }
            if (!onGround) {
                ADD_FAILURE() << "frame " << f << ": no ground under the hero at x " << x;
                break;
            }
        }
        return laid;
    }

    float LengthOf(const std::string& name) const {
        if (name == "End") return LevelSequence::kEndLength;
        return stream->groundLength[static_cast<size_t>(std::stoi(name.substr(6)) - 1)];
    }
};

StreamSetup ThreePools() {
    return {{20, 24, 26, 30}, {"1;2", "3;4", "1;2;3;4"}, {"2;1;1", "1;1;1", "2;2;2"}, 1, {}};
}
}  // namespace

TEST_F(GroundControllerTest, LengthsAndCentresOfACampaignLevel) {
    // Pools of one entry give the sequence 3;7; whatever the draw.
    std::vector<float> lengths(7, 10);
    lengths[2] = 30;
    lengths[6] = 40;
    Build({lengths, {"3", "7"}, {"1;1"}, 0, {}}, false, 1);
    EXPECT_EQ(GroundController::Instance, stream);
    EXPECT_EQ(stream->mapString, "3;7;");
    EXPECT_FLOAT_EQ(stream->mapLenght, 98);
    EXPECT_FALSE(stream->parentGround->activeSelf());

    const auto laid = Run(60 * 30);
    ASSERT_GE(laid.size(), 4u);
    EXPECT_EQ(laid[0].name, "Piece 3");
    EXPECT_FLOAT_EQ(laid[0].x, 39);
    EXPECT_EQ(laid[1].name, "Piece 7");
    EXPECT_FLOAT_EQ(laid[1].x, 74);
    EXPECT_EQ(laid[2].name, "End");
    EXPECT_FLOAT_EQ(laid[2].x, 105);
    EXPECT_FLOAT_EQ(stream->endPos, 105);
    // After the sequence come end pieces only; the first one stays the level's end.
    for (size_t i = 2; i < laid.size(); ++i) {
        EXPECT_EQ(laid[i].name, "End") << i;
        EXPECT_FLOAT_EQ(laid[i].x, 105 + 22.0f * (i - 2)) << i;
    }
    EXPECT_FLOAT_EQ(stream->endPos, 105);
    EXPECT_EQ(stream->current, -1);
    // Copies of the hidden end template are shown.
    EXPECT_TRUE(stream->Piece(stream->PieceCount() - 1)->activeInHierarchy());
}

TEST_F(GroundControllerTest, LongRunsKeepAtMostThreePieces) {
    for (bool endless : {false, true}) {
        SCOPED_TRACE(endless ? "endless" : "campaign");
        Engine::Reset();
        Build(ThreePools(), endless, 3);
        const auto laid = Run(60 * 120);  // two minutes at 5 units a second
        EXPECT_GT(laid.size(), 20u);
    }
}

TEST_F(GroundControllerTest, EndlessRunRollsOnAndRepeatsTheLastRecipe) {
    Build({{20, 24, 26}, {"1", "2", "3"}, {"1;0;0", "0;1;0", "0;0;1"}, 0, {}}, true, 1);
    EXPECT_EQ(stream->mapString, "1;");
    const auto laid = Run(60 * 60);
    // Each recipe takes one piece and one empty frame; from the last one on it is drawn again and again.
    ASSERT_GE(laid.size(), 5u);
    EXPECT_EQ(laid[0].name, "Piece 1");
    EXPECT_EQ(laid[1].name, "Piece 2");
    for (size_t i = 2; i < laid.size(); ++i) EXPECT_EQ(laid[i].name, "Piece 3") << i;
    EXPECT_EQ(stream->endLessLevel, 2);
}

TEST_F(GroundControllerTest, EmptySlotPlacesNothingAndTheNextPieceClosesUp) {
    Build({{20, 24, 26}, {"1", "2", "3"}, {"1;1;1"}, 0, {2}}, false, 1);
    const auto laid = Run(60 * 20);
    ASSERT_GE(laid.size(), 3u);
    EXPECT_EQ(laid[0].name, "Piece 1");
    EXPECT_FLOAT_EQ(laid[0].x, 10 + (20 + 28) / 2.0f);
    EXPECT_EQ(laid[1].name, "Piece 3");
    EXPECT_FLOAT_EQ(laid[1].x, laid[0].x + (26 + 20) / 2.0f);
    EXPECT_EQ(laid[2].name, "End");
    // The level's length still counts the missing piece: the recipe says it is there.
    EXPECT_FLOAT_EQ(stream->mapLenght, 20 + 24 + 26 + 28);
}

TEST_F(GroundControllerTest, EmptyOrMissingRecipes) {
    // A campaign level without a recipe goes straight to the end piece; an endless run
    // without one lays random pieces.
    Build({{20, 24}, {"1"}, {"1"}, 0, {}}, false, 5);
    EXPECT_EQ(stream->current, -1);
    auto laid = Run(60 * 10);
    ASSERT_FALSE(laid.empty());
    EXPECT_EQ(laid[0].name, "End");
    EXPECT_FLOAT_EQ(laid[0].x, 10 + (22 + 28) / 2.0f);

    Engine::Reset();
    Build({{20, 24}, {"1"}, {""}, 0, {}}, true, 1);
    EXPECT_EQ(stream->current, -1);
    laid = Run(60 * 30);
    ASSERT_GT(laid.size(), 3u);
    for (const Laid& l : laid) EXPECT_TRUE(l.name == "Piece 1" || l.name == "Piece 2") << l.name;
}

TEST(GroundControllerSide, DetectSideByContactNormal) {
    struct Case {
        Vector2 normal;
        Direction side;
    };
    const Case cases[] = {
        {{0, 1}, Direction::DOWN},   {{0, -1}, Direction::DOWN},  {{1, 0}, Direction::LEFT},
        {{-1, 0}, Direction::RIGHT}, {{0.7f, 0.7f}, Direction::NONE}, {{0.2f, 0.98f}, Direction::NONE},
        {{3, 0}, Direction::LEFT},   {{0, 0}, Direction::NONE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GroundController::DetectSide(c.normal), c.side) << c.normal.x << ", " << c.normal.y;
        // A contact is judged by its first point only.
        Collision2D hit;
        hit.contacts.items[0].normal = c.normal;
        hit.contacts.items[1].normal = {1, 0};
        hit.contacts.count = 2;
        EXPECT_EQ(GroundController::DetectSide(hit), c.side) << c.normal.x << ", " << c.normal.y;
    }
    EXPECT_EQ(GroundController::DetectSide(Collision2D{}), Direction::NONE) << "no contact points";
}

TEST_F(GroundControllerTest, AHiddenHeroIsNoLongerFollowed) {
    Build(ThreePools(), true, 1);
    Run(120);
    const float before = stream->lastX;
    ASSERT_GT(before, 10) << "a piece was laid for the first hero";
    hero->SetActive(false);
    GameObject* stand = MarkerRunner::Spawn({before + 200, 0}, "Stand-in");
    stand->GetComponent<MarkerRunner>()->speed = 0;
    for (int f = 0; f < 200 && stream->lastX < before + 190; ++f) Engine::Frame(kFrame);
    EXPECT_GE(stream->lastX, before + 190) << "the stream caught up with the stand-in";
}

// One piece a recipe: each new recipe of the endless run dresses its piece, and turns the
// backdrop, in the next chapter's look.
TEST_F(GroundControllerTest, EndlessRunWalksThroughTheChapterLooks) {
    Build({{20, 20, 20}, {"1", "2", "3"}, {"1;0;0", "0;1;0", "0;0;1"}, 0, {}}, true, 1);
    const ChapterLook& jungle = ChapterLooks::All()[0];
    for (size_t k = 0; k < stream->parentGround->childCount(); ++k)
        stream->parentGround->GetChild(k)->FindChild("Floor")->AddComponent<SpriteRenderer>()->sprite = jungle.grass;
    GameObject* camera = GameObject::FindWithTag("MainCamera");
    GameObject* backdrop = GameObject::Create("Background", camera);
    for (const char* layer : {"Far", "Middle", "Near"})
        GameObject::Create(layer, backdrop)->AddComponent<SpriteRenderer>()->sprite = "unset";

    std::vector<std::string> worn, far;
    ObjectId newest = 0;
    for (int f = 0; f < 60 * 60 && worn.size() < 10; ++f) {
        Engine::Frame(kFrame);
        if (stream->PieceCount() == 0) continue;
        GameObject* last = stream->Piece(stream->PieceCount() - 1);
        if (last->Id() == newest) continue;
        newest = last->Id();
        worn.push_back(last->FindChild("Floor")->GetComponent<SpriteRenderer>()->sprite);
        far.push_back(backdrop->FindChild("Far")->GetComponent<SpriteRenderer>()->sprite);
    }
    ASSERT_EQ(worn.size(), 10u);
    for (size_t n = 0; n < worn.size(); ++n) {
        const ChapterLook& look = ChapterLooks::OfEndlessRecipe(static_cast<int>(n));
        EXPECT_EQ(worn[n], look.grass) << "recipe " << n;
        // The scene builds the first recipe's backdrop; the stream turns it when the look changes.
        if (n > 0 && &look != &ChapterLooks::OfEndlessRecipe(static_cast<int>(n) - 1))
            EXPECT_EQ(far[n], look.backdrop[0]) << "recipe " << n;
    }
    EXPECT_NE(worn[1], worn[2]);
    EXPECT_EQ(worn[4], ChapterLooks::All()[2].grass);
}
