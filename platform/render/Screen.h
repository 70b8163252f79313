#pragma once
// Size in pixels of what the player sees. The render target sets it when it opens
// and when the window changes size; before that it reads as the default 1280x720.
//
// The game is landscape: a screen narrower than 16:9 (portrait, square, 4:3) shows the
// game in a 16:9 band across its middle, with bars above and below (letterboxed), so
// nothing is cut or squeezed. ViewHeight is that band's height.
struct Screen {
    static int width;
    static int height;
    static void Set(int w, int h);

    static constexpr float kNarrowestAspect = 16.0f / 9.0f;
    static float ViewHeight(int w, int h) {
        const float band = static_cast<float>(w) / kNarrowestAspect;
        return band < static_cast<float>(h) ? band : static_cast<float>(h);
    }
    static float ViewHeight() { return ViewHeight(width, height); }
};
