#pragma once
// Draws the UI into memory through SDL's software renderer, with no window: for
// tests that look at pixels and for screenshots of screens.
#include <string>

#include "platform/Math.h"

struct Pixel {
    unsigned char r = 0, g = 0, b = 0, a = 0;
};

class UIOffscreen {
public:
    UIOffscreen(int widthPx, int heightPx);
    ~UIOffscreen();  // frees the UI's textures of this renderer first
    UIOffscreen(const UIOffscreen&) = delete;
    UIOffscreen& operator=(const UIOffscreen&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Clears to `background` and draws every shown canvas.
    void Draw(Color background = Color::Black());
    // Screen pixels from the lower-left corner, y up, like the UI's.
    Pixel At(int x, int y) const;
    bool SavePng(const std::string& path) const;

private:
    int width_, height_;
    struct SDL_Surface* surface_ = nullptr;
    struct SDL_Renderer* renderer_ = nullptr;
};
