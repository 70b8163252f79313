// Draws ground pieces as the game builds them, with every collider outlined, into PNG files:
//   piece_preview [-s pixels-per-unit] [-x from:to] <out-dir> [Pieces/Name.tmx ...]
// Without names it draws the start ground, every piece of Levels/levels.json and the end
// piece. Solid colliders are outlined in red, triggers in yellow, one-way platforms in blue,
// and a white line marks the floor height (y -3); the grid is one world unit.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/LevelData.h"
#include "platform/render/Camera.h"
#include "platform/physics/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/physics/PlatformEffector2D.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderable.h"
#include "platform/render/Renderer.h"
#include "platform/engine/Scene.h"
#include "platform/render/SortingLayers.h"
#include "world/PieceLoader.h"

namespace {
// The picture is ten units tall, so this default makes it 480 pixels high.
int gPixelsPerUnit = 48;
float gFrom = 0, gTo = 0;  // world x range drawn; the whole piece when empty

// Looks the colliders up afresh in each Draw call, so it can be created before or after the piece
// it outlines.
class Outlines : public ComponentT<Outlines>, public Renderable {
public:
    // Preview sets this to half the piece's length plus one, so the grid and floor line run one
    // unit past each end.
    float halfLength = 10;
    void OnEnable() override { StartDrawing(); }
    void OnDisable() override { StopDrawing(); }
    // The index one past the last named sorting layer, so the outlines sort above the sprites of
    // the named layers.
    RenderSortKey sortKey() const override { return {static_cast<int>(SortingLayers::Names().size()), 0, 0}; }
    void Draw(RenderContext& ctx) override {
        // The casts drop the fraction, so 10.5 gives lines from -10 to 10. Each fifth line is
        // brighter, and the remainder test holds for negative x too.
        for (int x = static_cast<int>(-halfLength); x <= static_cast<int>(halfLength); ++x)
            ctx.DrawLine({float(x), -5}, {float(x), 5}, {1, 1, 1, x % 5 == 0 ? 0.35f : 0.12f});
        ctx.DrawLine({-halfLength, -3}, {halfLength, -3}, {1, 1, 1, 0.8f});
        for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects())
            for (Collider2D* c : root->GetComponentsInChildren<Collider2D>()) {
                const Rect b = c->bounds();
                // The trigger test comes first below, so a trigger that also has an effector is
                // drawn yellow, not blue.
                const bool oneWay = c->GetComponent<PlatformEffector2D>() != nullptr;
                const Color color = c->isTrigger() ? Color{1, 0.9f, 0.1f, 1} : oneWay ? Color{0.2f, 0.5f, 1, 1}
                                                                                      : Color{1, 0.1f, 0.1f, 1};
                ctx.DrawRect(b, color, false);
            }
    }
};

bool Preview(const std::string& file, const std::string& outDir) {
    std::string error;
    auto map = TiledMap::Load(file, &error);
    if (!map) return std::fprintf(stderr, "%s\n", error.c_str()), false;
    const float length = PieceLoader::LengthOf(*map);
    // The piece is centred on x 0 and gets a margin of one unit at each end: length 20 gives -11
    // to 11, which is 1056 pixels at 48 a unit.
    const float from = gTo > gFrom ? gFrom : -length / 2 - 1, to = gTo > gFrom ? gTo : length / 2 + 1;
    auto target = RenderTarget::OpenHeadless(static_cast<int>((to - from) * gPixelsPerUnit), 10 * gPixelsPerUnit);
    if (!target) return false;
    bool built = false;
    // The callback reads and writes this call's locals by reference, so the scene has to load
    // before Preview returns.
    SceneManager::Register("PiecePreview", [&](Scene&) {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().SetPosition(Vector3{(from + to) / 2, 0, -10});
        // Half the view's height in units. It must agree with the target's ten units of height, or
        // a unit would no longer span gPixelsPerUnit pixels.
        cam->AddComponent<Camera>()->orthographicSize = 5;
        built = PieceLoader::Build(*map, nullptr, "", &error) != nullptr;
        GameObject::Create("Outlines")->AddComponent<Outlines>()->halfLength = length / 2 + 1;
    });
    SceneManager::LoadSceneNow("PiecePreview");
    Engine::Frame(0.02f);  // colliders join the world
    if (!built) return std::fprintf(stderr, "%s\n", error.c_str()), false;
    Renderer::Render(*target);
    // Only the stem is kept, so Pieces/Name.tmx becomes Name.png, and files with the same stem in
    // different folders share one output path.
    const std::string out = outDir + "/" + std::filesystem::path(file).stem().string() + ".png";
    const bool saved = target->SaveScreenshot(out);
    if (saved) std::printf("wrote %s (%.1f long)\n", out.c_str(), length);
    Engine::Reset();
    return saved;
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    while (args.size() >= 2 && (args[0] == "-s" || args[0] == "-x")) {
        // Text that is not a number reads as 0 and is raised to 8. A range that does not parse or
        // does not ascend falls back to the whole piece.
        if (args[0] == "-s") gPixelsPerUnit = std::max(8, std::atoi(args[1].c_str()));
        else if (std::sscanf(args[1].c_str(), "%f:%f", &gFrom, &gTo) != 2 || gTo <= gFrom) gFrom = gTo = 0;
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty()) {
        std::fprintf(stderr, "usage: piece_preview [-s pixels-per-unit] [-x from:to] <out-dir> [Pieces/Name.tmx ...]\n");
        return 2;
    }
    const std::string outDir = args[0];
    std::filesystem::create_directories(outDir);
    std::vector<std::string> files(args.begin() + 1, args.end());
    if (files.empty()) {
        auto data = LevelData::Load();
        if (!data) return 1;
        files.push_back(data->firstGround);
        files.insert(files.end(), data->pieces.begin(), data->pieces.end());
        files.push_back(data->endGround);
    }
    bool ok = true;
    // Preview stands left of the && so that the remaining pieces are still drawn after one fails.
    for (const std::string& f : files) ok = Preview(f, outDir) && ok;
    return ok ? 0 : 1;
}
