// The play scene: the camera with the backdrop, the start ground, the level stream with
// the piece templates of Levels/levels.json, the play screen and the hero. A piece that fails
// to load leaves an empty template slot, which the stream skips.
#include "core/PlayScene.h"

#include <filesystem>
#include <string>

#include "audio/ClipList.h"
#include "audio/SoundsInGame.h"
#include "core/BGPrallax.h"
#include "core/CameraFollow.h"
#include "core/ChapterLook.h"
#include "core/GroundController.h"
#include "core/LevelData.h"
#include "core/Modules.h"
#include "core/PlayScreen.h"
#include "platform/audio/AudioListener.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/engine/Log.h"
#include "platform/render/Material.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/data/TiledMap.h"
#include "player/HeroPrefab.h"
#include "ui/LoadingSceneManager.h"
#include "world/PieceLoader.h"
#include "world/WavePrefab.h"

namespace {
constexpr float kCameraHalfHeight = 5;
constexpr float kCameraLead = 5;  // the hero runs this far left of the screen's middle

std::string loadFault;
int builds = 0;

std::string StemOf(const std::string& file) { return std::filesystem::path(file).stem().string(); }

// All a play scene holds when its level cannot be played: once shown, it sends the player
// back to where the run was chosen.
class LevelNotLoaded : public ComponentT<LevelNotLoaded> {
public:
    std::string back;
    void Start() override { LoadingSceneManager::LoadingScene(back); }
};

// The piece's template under `parent`, or null when it cannot be read; `length` becomes
// the map's own when it loads.
GameObject* LoadPiece(const std::string& file, GameObject* parent, const std::string& name, float& length) {
    if (auto map = TiledMap::Load(file)) {
        if (GameObject* piece = PieceLoader::Build(*map, parent, name)) {
            const float own = PieceLoader::LengthOf(*map);
            if (length > 0 && own != length)
                Log::Error(std::string(LevelData::kAsset) + ": " + file + " is " + std::to_string(own) +
                           " long, not " + std::to_string(length) + " as 'groundLength' says; using " +
                           std::to_string(own));
            length = own;
            return piece;
        }
    }
    return nullptr;
}

// Whether the piece holds a collider tagged `tag`: the start piece's floor ("Ground"), the
// end piece's finish trigger ("EndGame"), which the hero's run-out waits for.
bool Holds(const GameObject* piece, const std::string& tag) {
    if (piece->CompareTag(tag) && piece->GetComponent<Collider2D>()) return true;
    for (size_t i = 0; i < piece->childCount(); ++i)
        if (Holds(piece->GetChild(i), tag)) return true;
    return false;
}

// The level cannot give a run that ends: what was built so far never wakes, and the note
// sends the player back.
void NotPlayable(const std::string& fault) {
    const bool endless = Modules::runEndless;
    const std::string run = endless ? std::string("the endless run") : "level " + std::to_string(Modules::levelRun);
    loadFault = fault;
    Log::Error("Play: " + run + " cannot be played: " + fault + "; back to the " +
               (endless ? "menu" : "level select"));
    for (GameObject* root : SceneManager::CreationScene()->GetRootGameObjects()) root->SetActive(false);
    GameObject::Create("LevelNotLoaded")->AddComponent<LevelNotLoaded>()->back =
        endless ? Key_Const::Menu : Key_Const::Chapter;
}

void Backdrop(GameObject* camera) {
    GameObject* root = GameObject::Create("Background", camera);
    root->transform().SetLocalPosition({0, 0, 30});
    // Scroll factors per unit of the hero's speed: the nearer, the faster, all slower than the ground.
    struct Layer {
        const char* name;
        const char* sprite;
        float speed;
    };
    const Layer layers[] = {{"Far", "Sprites/Background/far.svg", 0.00009f},
                            {"Middle", "Sprites/Background/middle.svg", 0.00022f},
                            {"Near", "Sprites/Background/near.svg", 0.00045f}};
    int order = 0;
    for (const Layer& l : layers) {
        GameObject* g = GameObject::Create(l.name, root);
        g->transform().SetLocalPosition({0, 0, static_cast<float>(-order)});
        auto* r = g->AddComponent<SpriteRenderer>();
        r->sprite = l.sprite;
        r->drawMode = SpriteDrawMode::Tiled;
        r->size = {3 * 19.2f, 10.8f};  // three pictures: wider than any phone's screen
        r->sortingLayerName = "Background";
        r->sortingOrder = order++;
        r->sharedMaterial = Material::Shared(std::string("Background") + l.name);
        auto* parallax = g->AddComponent<BGPrallax>();
        parallax->X = true;
        parallax->speed = l.speed;
        parallax->OrderInLayer = r->sortingOrder;
    }
}

void BuildPlay(Scene&) {
    ++builds;
    loadFault.clear();
    auto loaded = LevelData::Load();
    if (!loaded) return NotPlayable(std::string(LevelData::kAsset) + " did not load");
    LevelData data = std::move(*loaded);

    GameObject* camera = GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->transform().SetPosition(Vector3{kCameraLead, 0, -10});
    camera->AddComponent<Camera>()->orthographicSize = kCameraHalfHeight;
    camera->AddComponent<AudioListener>();
    camera->AddComponent<CameraFollow>()->offset = {kCameraLead, 0};
    Backdrop(camera);
    ChapterLooks::DressBackdrop(camera, ChapterLooks::OfRun());

    float startLength = LevelSequence::kStartLength;
    GameObject* start = LoadPiece(data.firstGround, nullptr, "StartGround", startLength);
    if (!start) return NotPlayable("its start piece " + data.firstGround + " did not load");
    // The hero starts on it: without a floor it would fall for ever.
    if (!Holds(start, "Ground")) return NotPlayable("its start piece " + data.firstGround + " has no ground");
    start->transform().SetPosition(Vector3{LevelSequence::kStartCentre, 0, 0});
    ChapterLooks::Dress(start, ChapterLooks::OfRun());

    GameObject* root = GameObject::Create("GroundController");
    auto* stream = root->AddComponent<GroundController>();
    GameObject* parent = GameObject::Create("ParentGround", root);
    parent->SetActive(false);
    stream->groundLength = data.groundLength;
    stream->groundLength.resize(data.pieces.size(), 0);
    // Each template is inactive itself, so that a copy wakes (and a vine's hinge takes its
    // fixed point) only once the stream has put it in its place.
    size_t templates = 0;
    for (size_t k = 0; k < data.pieces.size(); ++k) {
        GameObject* piece = LoadPiece(data.pieces[k], parent, StemOf(data.pieces[k]), stream->groundLength[k]);
        if (piece) ++templates;
        else piece = GameObject::Create(StemOf(data.pieces[k]) + " (left out)", parent);
        piece->SetActive(false);
    }
    if (templates == 0) return NotPlayable("none of the pieces of " + std::string(LevelData::kAsset) + " loaded");
    float endLength = LevelSequence::kEndLength;
    GameObject* end = LoadPiece(data.endGround, root, "EndGround", endLength);
    // The endless run never reaches the end piece; a campaign level could not end without it.
    if (!Modules::runEndless && !end) return NotPlayable("its end piece " + data.endGround + " did not load");
    if (!Modules::runEndless && !Holds(end, "EndGame"))
        return NotPlayable("its end piece " + data.endGround + " has no finish (an object tagged EndGame)");
    if (!end) end = GameObject::Create("EndGround (left out)", root);
    end->SetActive(false);

    stream->firstGround = start;
    stream->parentGround = parent;
    stream->endGround = end;
    stream->blockLevel = data.blockLevel;
    stream->maps = data.maps;
    stream->endLessLevel = data.endLessLevel;

    BuildPlayScreen();
    // The run's own music; the menu music fades out while it lives.
    // A campaign level plays its chapter's loop; the endless run draws among all of them.
    auto* music = GameObject::Create("SoundsInGame")->AddComponent<SoundsInGame>();
    std::vector<std::string> tracks;
    if (Modules::runEndless)
        for (const ChapterLook& look : ChapterLooks::All()) tracks.push_back(look.music);
    else
        tracks.push_back(ChapterLooks::OfLevel(Modules::levelRun).music);
    music->backClips = LoadClips(tracks);
    BuildWave(nullptr);
    BuildHero(nullptr);
}
}  // namespace

REGISTER_SCENE("Play", BuildPlay);

const std::string& PlayScene::LoadFault() { return loadFault; }
int PlayScene::Builds() { return builds; }
