#pragma once
// The options of a headless game loop driven by a script, nothing drawn: what the tests
// of scripted play hand App::Run.
#include "platform/engine/App.h"

inline AppOptions HeadlessApp(int width, int height, int frames, AppDriver* driver) {
    AppOptions app;
    app.headless = true;
    app.render = false;
    app.width = width;
    app.height = height;
    app.frames = frames;
    app.driver = driver;
    return app;
}
