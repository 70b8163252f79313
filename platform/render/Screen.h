#pragma once
// Size in pixels of what the player sees. The render target sets it when it opens
// and when the window changes size; before that it reads as the default 1280x720.
struct Screen {
    static int width;
    static int height;
    static void Set(int w, int h);
};
