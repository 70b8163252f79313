// ui_screenshot SCREEN OUT.png [WIDTH HEIGHT [SECONDS]]: builds the screen, lets its
// animations run for SECONDS (0.5 by default), and saves what the UI draws.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderTarget.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UI.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: ui_screenshot SCREEN OUT.png [WIDTH HEIGHT [SECONDS]]\n");
        return 2;
    }
    const int w = argc > 4 ? std::atoi(argv[3]) : 1920;
    const int h = argc > 4 ? std::atoi(argv[4]) : 1080;
    const float seconds = argc > 5 ? static_cast<float>(std::atof(argv[5])) : 0.5f;
    if (w <= 0 || h <= 0) {
        std::fprintf(stderr, "ui_screenshot: the size must be positive\n");
        return 2;
    }
    auto target = RenderTarget::OpenHeadless(w, h);  // also the screen the layout is for
    if (!target) {
        std::fprintf(stderr, "ui_screenshot: cannot make a %dx%d picture\n", w, h);
        return 1;
    }
    SceneManager::Register("Screenshot", [](Scene&) {});
    SceneManager::LoadSceneNow("Screenshot");
    if (!UI::LoadScreen(argv[1])) return 1;
    for (float t = 0; t < seconds; t += 1.0f / 60) Engine::Frame(1.0f / 60);
    RenderContext(target->native(), w, h, {}).Clear(Color{0.16f, 0.33f, 0.2f, 1});
    UI::Draw(target->native(), w, h);
    const bool saved = target->SaveScreenshot(argv[2]);
    Engine::Reset();
    if (saved) std::printf("ui_screenshot: %s -> %s (%dx%d)\n", argv[1], argv[2], w, h);
    return saved ? 0 : 1;
}
