// ui_screenshot SCREEN OUT.png [WIDTH HEIGHT [SECONDS]]: builds the screen, lets its
// animations run for SECONDS (0.5 by default), and saves what the UI draws.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "platform/UIOffscreen.h"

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
    SceneManager::Register("Screenshot", [](Scene&) {});
    SceneManager::LoadSceneNow("Screenshot");
    UI::SetScreenSize(w, h);
    if (!UI::LoadScreen(argv[1])) return 1;
    for (float t = 0; t < seconds; t += 1.0f / 60) Engine::Frame(1.0f / 60);
    int status = 0;
    {
        UIOffscreen out(w, h);
        out.Draw(Color{0.16f, 0.33f, 0.2f, 1});
        if (!out.ok() || !out.SavePng(argv[2])) status = 1;
    }
    Engine::Reset();
    if (status == 0) std::printf("ui_screenshot: %s -> %s (%dx%d)\n", argv[1], argv[2], w, h);
    return status;
}
