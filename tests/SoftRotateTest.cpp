// Our turned and mirrored copies onto a software renderer's screen against SDL's own, to the bit.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "platform/render/SoftBlit.h"
#include "platform/render/SoftRotate.h"
#include "tests/SoftScreens.h"

namespace {
// A texture belongs to the renderer that made it, so textures travel as pairs: first for the
// screen SDL draws alone, second for the screen our copies draw on. Mixing the two up would hand a
// renderer a texture that is not its own.
struct Screens : SoftScreens {
    static constexpr int W = 160, H = 120;
    Screens() : SoftScreens(W, H) {}
    // Hides the base's Texture, which makes the pair and keeps it for its destructor, so the
    // caller frees just the surface. The scale mode has to be set on both, or the two screens
    // would sample differently.
    std::pair<SDL_Texture*, SDL_Texture*> Texture(SDL_Surface* s, SDL_ScaleMode scale) {
        const auto t = SoftScreens::Texture(s);
        SDL_SetTextureScaleMode(t.first, scale);
        SDL_SetTextureScaleMode(t.second, scale);
        return t;
    }
    // A width of 0 becomes a null pointer, which SDL takes as the whole screen for the viewport
    // and as no clipping for the clip. Both settings last until the next call.
    void View(const SDL_Rect& viewport, const SDL_Rect& clip) {
        for (SDL_Renderer* r : {sdl, mine}) {
            SDL_RenderSetViewport(r, viewport.w ? &viewport : nullptr);
            SDL_RenderSetClipRect(r, clip.w ? &clip : nullptr);
        }
    }
    // Draws on both; true when our copy took it.
    bool Copy(std::pair<SDL_Texture*, SDL_Texture*> t, SDL_Rect src, SDL_FRect dst, double angle, int flip, Mods m,
              SDL_BlendMode blend) {
        // Our copy gets mods and blend as arguments, yet its texture needs them too: when it
        // declines, SDL draws that texture and reads them from there.
        for (SDL_Texture* tex : {t.first, t.second}) {
            SDL_SetTextureColorMod(tex, m.r, m.g, m.b);
            SDL_SetTextureAlphaMod(tex, m.a);
            SDL_SetTextureBlendMode(tex, blend);
        }
        const auto f = static_cast<SDL_RendererFlip>(flip);
        // The null centre makes SDL turn the picture about the middle of dst.
        SDL_RenderCopyExF(sdl, t.first, &src, &dst, angle, nullptr, f);
        const bool taken = SoftRotate::Copy(mine, t.second, src, dst, angle, flip, m.r, m.g, m.b, m.a, blend);
        // After a decline SDL draws on our screen as well, so the screens must still match. Pixels
        // already blended by a copy that then declined would show up as a difference.
        if (!taken) SDL_RenderCopyExF(mine, t.second, &src, &dst, angle, nullptr, f);
        // SDL may queue its drawing, while Difference() reads the surfaces directly. Unflushed
        // copies would be missed now and could land on top of the next Fill().
        SDL_RenderFlush(sdl);
        SDL_RenderFlush(mine);
        return taken;
    }
};

TEST(SoftRotateTest, TurnsAsSdlForEveryAngleFlipSizeAndScaleMode) {
    struct Turn {
        double angle;
        // SDL_FLIP_ bits, kept as an int so that two can be joined without a cast.
        int flip;
    };
    // The entries at angle 0 all carry a flip, because an upright, unflipped copy is left to SDL.
    // 450 is a full turn and 90 more.
    const Turn turns[] = {
        {0, SDL_FLIP_HORIZONTAL},
        {0, SDL_FLIP_VERTICAL},
        {0, SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL},
        {90, SDL_FLIP_NONE},
        {180, SDL_FLIP_NONE},
        {270, SDL_FLIP_HORIZONTAL},
        {-90, SDL_FLIP_VERTICAL},
        {0.25, SDL_FLIP_NONE},
        {-3, SDL_FLIP_HORIZONTAL},
        {33.3, SDL_FLIP_NONE},
        {-71.9, SDL_FLIP_VERTICAL},
        {135, SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL},
        {179.99, SDL_FLIP_NONE},
        {-123.4, SDL_FLIP_HORIZONTAL},
        {450, SDL_FLIP_NONE},
    };
    struct Place {
        const char* name;
        // In texels of the picture. The column at x 40 is the last one, as 40 + 1 = 41.
        SDL_Rect src;
        // In screen pixels, before turning. It may lie partly or wholly outside: x 300 is past the
        // 160 wide screen, and our copy must still take it.
        SDL_FRect dst;
    };
    // Pictures are 41x29; the screen 160x120.
    const Place places[] = {
        {"unscaled", {0, 0, 41, 29}, {30, 20, 41, 29}},
        {"unscaled between pixels", {0, 0, 41, 29}, {30.7f, 20.2f, 41.9f, 29.5f}},
        {"shrunk as the hero's parts", {0, 0, 41, 29}, {60.3f, 40.8f, 29.52f, 20.88f}},
        {"grown", {0, 0, 41, 29}, {20.5f, 10.1f, 60.3f, 47.6f}},
        {"part of the picture", {7, 3, 20, 25}, {70, 50, 20, 25}},
        {"part of the picture, scaled", {13, 0, 28, 29}, {70, 50, 35.5f, 19.2f}},
        {"a column", {40, 0, 1, 29}, {100, 30, 1, 29}},
        {"two texels wide, scaled", {0, 10, 2, 9}, {100, 30, 7, 20}},
        {"off the left and top", {0, 0, 41, 29}, {-20.6f, -15.3f, 41, 29}},
        {"off the right and bottom, scaled", {0, 0, 41, 29}, {140.2f, 105.9f, 33.3f, 23.1f}},
        {"off the screen", {0, 0, 41, 29}, {300, 20, 41, 29}},
    };
    Screens s;
    // Runs on through pictures and screens, so backgrounds vary but repeat from run to run:
    // picture 1, screens 2 to 166 (15 turns by 11 places), then picture 167.
    unsigned seed = 1;
    for (SDL_ScaleMode scale : {SDL_ScaleModeLinear, SDL_ScaleModeNearest}) {
        SDL_Surface* pic = RandomPicture(SDL_PIXELFORMAT_ARGB8888, 41, 29, seed++, true);
        auto t = s.Texture(pic, scale);
        SDL_FreeSurface(pic);
        for (const Turn& turn : turns)
            for (const Place& p : places) {
                // A fresh background per copy ties a difference to this case and not to an earlier
                // one.
                s.Fill(seed++);
                const bool taken = s.Copy(t, p.src, p.dst, turn.angle, turn.flip, {}, SDL_BLENDMODE_BLEND);
                const std::string what = std::string(scale == SDL_ScaleModeLinear ? "smooth" : "nearest") + ", " +
                                         std::to_string(turn.angle) + " degrees, flip " + std::to_string(turn.flip) +
                                         ", " + p.name;
                if (kMustTake) {
                    EXPECT_TRUE(taken) << what;
                }
                // Stops at the first difference, since one wrong formula could fail many of the
                // 330 cases.
                ASSERT_EQ(s.Difference(), "") << what;
            }
    }
}

TEST(SoftRotateTest, ModsViewportsAndClipsAsSdl) {
    struct Case {
        const char* name;
        Mods mods;
        // dst and clip count from the viewport's corner: dst y -10 in the viewport at y 20 means
        // screen y 10, above the viewport, so that part must be cut off.
        SDL_Rect viewport;  // w 0: the whole screen
        SDL_Rect clip;      // w 0: none
        SDL_FRect dst;
    };
    const Case cases[] = {
        {"tinted", {250, 200, 40, 255}, {}, {}, {40.5f, 30.5f, 30.3f, 21.7f}},
        {"faded", {255, 255, 255, 90}, {}, {}, {40.5f, 30.5f, 30.3f, 21.7f}},
        {"tinted and faded", {1, 128, 254, 200}, {}, {}, {-10, 100, 30.3f, 21.7f}},
        {"letterboxed", {}, {0, 20, 160, 80}, {}, {50, -10, 41, 29}},
        {"pillarboxed, off the viewport's right", {}, {30, 0, 100, 120}, {}, {80, 50, 35, 25}},
        {"clipped", {}, {}, {45, 35, 20, 13}, {40, 30, 41, 29}},
        {"clipped within a viewport", {200, 100, 50, 128}, {20, 10, 120, 100}, {-5, 10, 60, 30}, {-8, 0, 50, 40}},
        {"clipped to nothing", {}, {}, {500, 500, 10, 10}, {40, 30, 41, 29}},
    };
    Screens s;
    SDL_Surface* pic = RandomPicture(SDL_PIXELFORMAT_ARGB8888, 41, 29, 77, true);
    auto t = s.Texture(pic, SDL_ScaleModeLinear);
    SDL_FreeSurface(pic);
    for (const Case& c : cases)
        for (double angle : {17.0, 90.0}) {
            // Fill() writes the surface itself, past viewport and clip, so stray pixels outside
            // them are compared too.
            s.Fill(5);
            s.View(c.viewport, c.clip);
            const bool taken = s.Copy(t, {0, 0, 41, 29}, c.dst, angle, SDL_FLIP_HORIZONTAL, c.mods, SDL_BLENDMODE_BLEND);
            if (kMustTake) {
                EXPECT_TRUE(taken) << c.name << ", " << angle;
            }
            EXPECT_EQ(s.Difference(), "") << c.name << ", " << angle;
        }
    s.View({}, {});
}

// Here a decline is required on any build, so kMustTake plays no part. The screens must match
// afterwards, with SDL drawing on both.
TEST(SoftRotateTest, LeavesToSdlWhatItDoesNotMake) {
    Screens s;
    SDL_Surface* alpha = RandomPicture(SDL_PIXELFORMAT_ARGB8888, 41, 29, 3, true);
    SDL_Surface* opaque = RandomPicture(SDL_PIXELFORMAT_RGB888, 41, 29, 4, true);
    auto a = s.Texture(alpha, SDL_ScaleModeLinear);
    auto o = s.Texture(opaque, SDL_ScaleModeLinear);
    SDL_FreeSurface(alpha);
    SDL_FreeSurface(opaque);
    const SDL_Rect src{0, 0, 41, 29};
    const SDL_FRect dst{30, 20, 41, 29};
    struct Case {
        const char* name;
        std::pair<SDL_Texture*, SDL_Texture*> texture;
        double angle;
        int flip;
        SDL_BlendMode blend;
        // Taking x 20 to 61 from a picture 41 wide reaches past its edge.
        SDL_Rect src;
    };
    const Case cases[] = {
        {"unblended (masks at SDL)", a, 30, SDL_FLIP_NONE, SDL_BLENDMODE_NONE, src},
        {"added", a, 30, SDL_FLIP_NONE, SDL_BLENDMODE_ADD, src},
        {"an opaque picture", o, 30, SDL_FLIP_NONE, SDL_BLENDMODE_BLEND, src},
        {"upright (an upright copy at SDL)", a, 360, SDL_FLIP_NONE, SDL_BLENDMODE_BLEND, src},
        {"beyond the picture", a, 30, SDL_FLIP_NONE, SDL_BLENDMODE_BLEND, {20, 0, 41, 29}},
    };
    for (const Case& c : cases) {
        s.Fill(8);
        EXPECT_FALSE(s.Copy(c.texture, c.src, dst, c.angle, c.flip, {}, c.blend)) << c.name;
        EXPECT_EQ(s.Difference(), "") << c.name;
    }
    // Drawing into a texture is SDL's.
    SDL_Texture* target = SDL_CreateTexture(s.mine, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 80, 80);
    SDL_SetRenderTarget(s.mine, target);
    // Called directly, as Screens::Copy would go on to draw with SDL after the decline.
    EXPECT_FALSE(SoftRotate::Copy(s.mine, a.second, src, dst, 30, SDL_FLIP_NONE, 255, 255, 255, 255, SDL_BLENDMODE_BLEND));
    SDL_SetRenderTarget(s.mine, nullptr);
    // Made outside Screens, so its destructor does not know this texture.
    SDL_DestroyTexture(target);
}
}  // namespace
