// Our copies onto a software renderer's screen against SDL's own, to the bit.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/render/SoftBlit.h"
#include "tests/SoftScreens.h"

namespace {
// A pair of screens drawn in step: SDL draws on `sdl`, the code under test on `mine`, and
// Difference() compares the two afterwards. The tests' placements count on the fixed 300x200 size:
// a picture 70 wide put at x 261 ends at 331, 31 pixels past the right edge.
struct Screens : SoftScreens {
    static constexpr int W = 300, H = 200;
    Screens() : SoftScreens(W, H) { Fill(12345); }
    // Draws on both; true when our copy took it.
    bool Copy(std::pair<SDL_Texture*, SDL_Texture*> t, SDL_Rect src, SDL_FRect dst, Mods m, SDL_BlendMode blend,
              const SoftBlit::Ink* ink = nullptr) {
        // Both textures get the mods and the blend mode. SDL reads them from the texture, and
        // although SoftBlit::Copy takes them as arguments, its texture needs them too for the SDL
        // copy that stands in when it declines.
        for (SDL_Texture* tex : {t.first, t.second}) {
            SDL_SetTextureColorMod(tex, m.r, m.g, m.b);
            SDL_SetTextureAlphaMod(tex, m.a);
            SDL_SetTextureBlendMode(tex, blend);
        }
        SDL_RenderCopyF(sdl, t.first, &src, &dst);
        const bool taken = SoftBlit::Copy(mine, t.second, src, dst, m.r, m.g, m.b, m.a, blend, ink);
        // A declined copy is drawn by SDL on the same renderer, so the screens have to match
        // either way. Matching pixels therefore don't show that our copy ran; that is what the
        // return value is for.
        if (!taken) SDL_RenderCopyF(mine, t.second, &src, &dst);
        // SDL queues its draw calls. Without the flush on both sides, a test that looks straight
        // at the surfaces could compare screens that are not drawn yet.
        SDL_RenderFlush(sdl);
        SDL_RenderFlush(mine);
        return taken;
    }
};

// The comparisons below, run with four and with eight pixels a vector (where the CPU has the
// eight), each width put back as it was.
class SoftBlitWidthTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam() && !SoftBlit::CanDrawWide()) GTEST_SKIP() << "this CPU takes four pixels a vector only";
        // Kept so that TearDown can put it back: the width is set without naming a renderer, so it
        // would otherwise carry over into the next test. On a skip this line isn't reached, and
        // TearDown, which gtest still runs, sets the four-pixel width from the field's default.
        before_ = SoftBlit::DrawWide(GetParam());
    }
    void TearDown() override { SoftBlit::DrawWide(before_); }

private:
    bool before_ = false;
};
// Each TEST_P below runs twice, and the name function makes the runs end in "Four" and "Eight"
// instead of an index.
INSTANTIATE_TEST_SUITE_P(Widths, SoftBlitWidthTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Eight" : "Four"; });

TEST(SoftBlitTest, StreamingTexturePixelsAreTheTexturesOwn) {
    // The copies read a texture through the pointer SDL_LockTexture hands back: it must be the
    // texture's own pixels, not a copy made for the lock.
    Screens s;
    SDL_Surface* pic = RandomPicture(SDL_PIXELFORMAT_ARGB8888, 8, 8, 1);
    SDL_Texture* t = SoftBlit::CreateTexture(s.sdl, pic);
    SDL_FreeSurface(pic);
    void* pixels = nullptr;
    int pitch = 0;
    ASSERT_EQ(SDL_LockTexture(t, nullptr, &pixels, &pitch), 0);
    SDL_UnlockTexture(t);
    // If the lock had handed out a copy, SDL would have taken it over at the unlock and this late
    // write would be lost. The pixel reaches the screen below only when the pointer is the
    // texture's own memory.
    static_cast<Uint32*>(pixels)[0] = 0xFF123456u;  // written after the unlock
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderCopy(s.sdl, t, &one, &one);
    SDL_RenderFlush(s.sdl);
    // The top byte is masked off on the screen's side, so only the colour is compared: 0xFF123456
    // has to arrive as 0x123456.
    EXPECT_EQ(static_cast<Uint32*>(s.theirs->pixels)[0] & 0x00FFFFFFu, 0x123456u);
    void* again = nullptr;
    // A second lock has to give the same address, as a pointer that moved between locks couldn't
    // be relied on after the first.
    ASSERT_EQ(SDL_LockTexture(t, nullptr, &again, &pitch), 0);
    SDL_UnlockTexture(t);
    EXPECT_EQ(again, pixels);
    SDL_DestroyTexture(t);
}

TEST_P(SoftBlitWidthTest, BlendsEveryAlphaColourAndScreenValueAsSdl) {
    // Every source alpha, every source channel value over every screen value: a 256x256
    // picture per alpha, x the source's channels and y the screen's.
    Screens s;
    SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int alpha = 0; alpha < 256; ++alpha) {
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                static_cast<Uint32*>(pic->pixels)[y * 256 + x] =
                    static_cast<Uint32>(alpha) << 24 | x << 16 | (x ^ 0x5a) << 8 | (255 - x);
        auto t = s.Texture(pic);
        for (int y = 0; y < Screens::H; ++y)
            for (int x = 0; x < Screens::W; ++x) {
                // The screen value climbs by 1 along a row and by 37 from row to row: at x 10, y 1
                // it is 47. As 37 is odd, the 200 rows of a column hold 200 different values,
                // while the picture's red stays at x all the way down.
                const Uint32 v = static_cast<Uint32>((y * 37 + x) & 255);
                // The four channels are all derived from v but differ from each other, so a mix-up
                // of channels would show. The top byte varies too, so the screens don't start with
                // one fixed value there.
                const Uint32 d = (v * 0x9E3779B1u & 0xFF000000u) | v << 16 | ((v * 7) & 255) << 8 | (v ^ 0xc3);
                static_cast<Uint32*>(s.theirs->pixels)[y * Screens::W + x] = d;
                static_cast<Uint32*>(s.ours->pixels)[y * Screens::W + x] = d;
            }
        // The screen is 200 rows: the picture's top and bottom parts go over it in turn.
        const bool taken = s.Copy(t, {0, 0, 256, 200}, {0, 0, 256, 200}, {}, SDL_BLENDMODE_BLEND) &
                           s.Copy(t, {0, 56, 256, 200}, {40, 0, 256, 200}, {}, SDL_BLENDMODE_BLEND);
        // The two copies are joined with & and not &&, so the second is drawn even if the first
        // was declined. It starts at x 40 and ends at 296, within the 300 columns, and blends
        // partly over what the first one left.
        if (kMustTake) {
            EXPECT_TRUE(taken);
        }
        // An assert, so that a wrong formula stops at the first alpha that differs instead of
        // failing up to 256 times.
        ASSERT_EQ(s.Difference(), "") << "alpha " << alpha;
        for (SDL_Texture* tex : s.textures) SDL_DestroyTexture(tex);
        // The list must not keep destroyed textures, or the loop above would destroy them again in
        // the next round.
        s.textures.clear();
    }
    SDL_FreeSurface(pic);
}

TEST_P(SoftBlitWidthTest, CopiesAsSdlForEveryFormatBlendModsAndPlacement) {
    struct Look {
        const char* name;
        Uint32 format;
        SDL_BlendMode blend;
        Mods mods;
        bool ours;  // our copy takes it (on the SDL our formulas follow)
    };
    const Look looks[] = {
        {"opaque rows", SDL_PIXELFORMAT_RGB888, SDL_BLENDMODE_NONE, {}, true},
        {"alpha picture unblended", SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_NONE, {}, true},
        {"alpha picture blended", SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_BLEND, {}, true},
        {"opaque picture blended", SDL_PIXELFORMAT_RGB888, SDL_BLENDMODE_BLEND, {}, true},
        {"tinted text", SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_BLEND, {250, 200, 40, 255}, true},
        {"faded", SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_BLEND, {255, 255, 255, 90}, true},
        {"tinted and faded", SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_BLEND, {1, 128, 254, 200}, true},
        {"opaque picture faded", SDL_PIXELFORMAT_RGB888, SDL_BLENDMODE_BLEND, {255, 255, 255, 128}, false},
        {"opaque picture tinted", SDL_PIXELFORMAT_RGB888, SDL_BLENDMODE_BLEND, {30, 255, 99, 255}, true},
        {"opaque picture tinted and faded", SDL_PIXELFORMAT_RGB888, SDL_BLENDMODE_BLEND, {30, 255, 99, 7}, true},
        {"tinted unblended", SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_NONE, {200, 100, 50, 255}, false},
        {"added", SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_ADD, {}, false},
    };
    // `ours` here and in Look are combined: a copy is expected to be taken only if both are true.
    // The fractions of "between pixels" still count as unscaled (70.9 x 50.2 for a 70x50 picture),
    // whereas 71 for 70 is scaling. "beyond the picture" asks for columns up to 80 of 70.
    struct Place {
        const char* name;
        SDL_Rect src;
        SDL_FRect dst;
        bool ours;
    };
    // Pictures are 70x50; the screen 300x200.
    const Place places[] = {
        {"inside", {0, 0, 70, 50}, {10, 20, 70, 50}, true},
        {"part of the picture at its far edges", {33, 29, 37, 21}, {100, 100, 37, 21}, true},
        {"widths of 1 to 3 pixels", {5, 5, 3, 9}, {250, 9, 3, 9}, true},
        {"off the left and top", {0, 0, 70, 50}, {-17, -9, 70, 50}, true},
        {"off the right and bottom", {0, 0, 70, 50}, {261, 181, 70, 50}, true},
        {"off the screen", {0, 0, 70, 50}, {400, 20, 70, 50}, true},
        {"between pixels", {0, 0, 70, 50}, {10.7f, -3.4f, 70.9f, 50.2f}, true},
        {"scaled", {0, 0, 70, 50}, {10, 20, 71, 50}, false},
        {"beyond the picture", {40, 0, 40, 50}, {10, 20, 40, 50}, false},
    };
    Screens s;
    // Counted up for each picture and each screen, so the content varies from case to case, yet a
    // failing case comes out the same on the next run.
    unsigned seed = 1;
    for (const Look& look : looks) {
        SDL_Surface* pic = RandomPicture(look.format, 70, 50, seed++);
        auto t = s.Texture(pic);
        SDL_FreeSurface(pic);
        for (const Place& p : places) {
            s.Fill(seed++);
            // Declining is checked as strictly as taking: a copy accepted where the table says
            // false fails too. The pixels are compared whatever kMustTake says.
            const bool taken = s.Copy(t, p.src, p.dst, look.mods, look.blend);
            if (kMustTake) {
                EXPECT_EQ(taken, look.ours && p.ours) << look.name << ", " << p.name;
            }
            EXPECT_EQ(s.Difference(), "") << look.name << ", " << p.name;
        }
    }
}

// Clear, opaque and see-through stretches `run` pixels long, moved along from row to row, with
// a lone pixel of another kind here and there.
SDL_Surface* PictureInRuns(int w, int h, unsigned seed, int run) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    std::mt19937 rng(seed);
    auto* p = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Uint32 v = rng();
            // The kind is 0 clear, 1 opaque, otherwise see-through. With runs of 9, x 20 in row 1
            // gives 20 / 9 + 1 = 3, and 3 % 3 = 0: clear. Adding y moves the pattern one run to
            // the left per row. About one pixel in 13 takes its kind from the top two random bits
            // instead, where both 2 and 3 mean see-through.
            const int kind = v % 13 == 0 ? static_cast<int>(v >> 30) : (x / run + y) % 3;
            // See-through alphas run from 1 to 254, so they never turn into the clear or opaque
            // kind by chance.
            const Uint32 alpha = kind == 0 ? 0 : kind == 1 ? 255 : 1 + (v >> 8) % 254;
            p[y * w + x] = (v & 0x00FFFFFFu) | alpha << 24;
        }
    // The caller frees the surface.
    return s;
}

TEST_P(SoftBlitWidthTest, CopiesGivenTheInkAreSdlsToo) {
    // Clear gaps and opaque stretches shorter and longer than a run of their own, cut by
    // the source part and the screen's edges; tinted copies go the usual way.
    const int runs[] = {3, 9, 40};
    // The last part is the picture's rightmost column, one pixel wide. Placed at x -31 it lies
    // wholly off the screen, and the copy is still expected to be taken.
    const SDL_Rect parts[] = {{0, 0, 70, 50}, {13, 7, 45, 30}, {69, 0, 1, 50}};
    const SDL_FPoint at[] = {{10, 20}, {-31, -5}, {263, 170}};
    const Mods looks[] = {{}, {250, 200, 40, 255}, {255, 255, 255, 90}};
    Screens s;
    unsigned seed = 100;
    for (int run : runs) {
        SDL_Surface* pic = PictureInRuns(70, 50, seed++, run);
        auto t = s.Texture(pic);
        SDL_FreeSurface(pic);
        // Made once from our own texture and used for all parts, places and mods below, so it has
        // to describe the whole picture and not one source part. Its 50 rows are the picture's
        // height.
        const SoftBlit::Ink ink = SoftBlit::InkOf(t.second);
        ASSERT_EQ(ink.h, 50);
        for (const SDL_Rect& src : parts)
            for (const SDL_FPoint& p : at)
                for (const Mods& m : looks) {
                    s.Fill(seed++);
                    // The target has the part's own size, since a scaled copy would be declined.
                    const SDL_FRect dst{p.x, p.y, static_cast<float>(src.w), static_cast<float>(src.h)};
                    const bool taken = s.Copy(t, src, dst, m, SDL_BLENDMODE_BLEND, &ink);
                    if (kMustTake) {
                        EXPECT_TRUE(taken);
                    }
                    EXPECT_EQ(s.Difference(), "") << "runs of " << run << ", part at " << src.x << "," << src.y
                                                  << " to " << p.x << "," << p.y << ", alpha mod " << int(m.a);
                }
    }
}

TEST_P(SoftBlitWidthTest, FillsAsSdl) {
    struct Case {
        const char* name;
        SDL_FRect rect;
        Mods colour;
        SDL_Rect viewport;  // w 0: the whole screen
        SDL_Rect clip;      // w 0: none
    };
    // The clip counts from the viewport's corner. In the last case the viewport starts at (10, 30)
    // and the clip at (5, 5), so the fill may touch the screen from (15, 35) on, 100 x 40 pixels.
    const Case cases[] = {
        {"a dimmed screen", {0, 0, 300, 200}, {0, 0, 0, 184}, {}, {}},
        {"odd widths", {3, 5, 1, 7}, {255, 128, 7, 99}, {}, {}},
        {"between pixels", {10.6f, 20.2f, 30.9f, 0.4f}, {30, 200, 100, 250}, {}, {}},
        {"off the edges", {-20, 190, 400, 40}, {1, 2, 3, 128}, {}, {}},
        {"opaque", {40, 40, 50, 50}, {12, 34, 56, 255}, {}, {}},
        {"clear", {40, 40, 50, 50}, {12, 34, 56, 0}, {}, {}},
        {"letterboxed and clipped", {-5, -5, 120, 80}, {200, 20, 90, 160}, {10, 30, 280, 140}, {5, 5, 100, 40}},
    };
    Screens s;
    for (const Case& c : cases) {
        s.Fill(5);
        for (SDL_Renderer* r : {s.sdl, s.mine}) {
            // Viewport and clip stay on a renderer until changed, so a case without them passes
            // null to drop those of the case before.
            SDL_RenderSetViewport(r, c.viewport.w ? &c.viewport : nullptr);
            SDL_RenderSetClipRect(r, c.clip.w ? &c.clip : nullptr);
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
            // Our Fill gets the colour as arguments; `mine` needs it as its draw colour as well
            // for the SDL fill used when ours declines.
            SDL_SetRenderDrawColor(r, c.colour.r, c.colour.g, c.colour.b, c.colour.a);
        }
        SDL_RenderFillRectF(s.sdl, &c.rect);
        const bool taken = SoftBlit::Fill(s.mine, c.rect, c.colour.r, c.colour.g, c.colour.b, c.colour.a,
                                          SDL_BLENDMODE_BLEND);
        if (!taken) SDL_RenderFillRectF(s.mine, &c.rect);
        SDL_RenderFlush(s.sdl);
        SDL_RenderFlush(s.mine);
        if (kMustTake) {
            EXPECT_TRUE(taken) << c.name;
        }
        EXPECT_EQ(s.Difference(), "") << c.name;
    }
}

TEST(SoftBlitTest, HonoursViewportClipAndRenderTargets) {
    Screens s;
    SDL_Surface* pic = RandomPicture(SDL_PIXELFORMAT_ARGB8888, 70, 50, 7);
    auto t = s.Texture(pic);
    SDL_FreeSurface(pic);
    const SDL_Rect src{0, 0, 70, 50};
    struct Case {
        const char* name;
        SDL_Rect viewport;  // w 0: the whole screen
        SDL_Rect clip;      // w 0: none
        SDL_FRect dst;
    };
    const Case cases[] = {
        {"letterboxed", {0, 40, 300, 120}, {}, {10, -20, 70, 50}},
        {"letterboxed, off its bottom", {0, 40, 300, 120}, {}, {200, 100, 70, 50}},
        {"pillarboxed", {60, 0, 180, 200}, {}, {-30, 5, 70, 50}},
        {"clipped", {}, {25, 30, 40, 12}, {10, 20, 70, 50}},
        {"clipped within a viewport", {20, 20, 200, 150}, {-5, 10, 60, 30}, {-10, 0, 70, 50}},
        {"clipped to nothing", {}, {500, 500, 10, 10}, {10, 20, 70, 50}},
    };
    for (const Case& c : cases) {
        s.Fill(99);
        for (SDL_Renderer* r : {s.sdl, s.mine}) {
            SDL_RenderSetViewport(r, c.viewport.w ? &c.viewport : nullptr);
            SDL_RenderSetClipRect(r, c.clip.w ? &c.clip : nullptr);
        }
        // "clipped to nothing" is expected to be taken as well: having no pixel to draw is no
        // reason to decline.
        const bool taken = s.Copy(t, src, c.dst, {}, SDL_BLENDMODE_BLEND);
        if (kMustTake) {
            EXPECT_TRUE(taken) << c.name;
        }
        EXPECT_EQ(s.Difference(), "") << c.name;
    }
    // The last case leaves a clip far off the screen. With it gone, the render target is what the
    // refusal below hangs on.
    for (SDL_Renderer* r : {s.sdl, s.mine}) {
        SDL_RenderSetClipRect(r, nullptr);
        SDL_RenderSetViewport(r, nullptr);
    }
    // Drawing into a texture is SDL's.
    SDL_Texture* target = SDL_CreateTexture(s.mine, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 80, 80);
    SDL_SetRenderTarget(s.mine, target);
    // Not tied to kMustTake: with a render target set, the copy has to be declined on any SDL.
    EXPECT_FALSE(SoftBlit::Copy(s.mine, t.second, src, {0, 0, 70, 50}, 255, 255, 255, 255, SDL_BLENDMODE_BLEND));
    SDL_SetRenderTarget(s.mine, nullptr);
    SDL_DestroyTexture(target);
}

TEST(SoftBlitTest, ReadableKeepsATargetsPixelsAndModes) {
    Screens s;
    SDL_Surface* pic = RandomPicture(SDL_PIXELFORMAT_ARGB8888, 70, 50, 3);
    auto t = s.Texture(pic);
    SDL_FreeSurface(pic);
    // The same target drawn on both renderers; ours made readable, SDL's left as it is.
    std::pair<SDL_Texture*, SDL_Texture*> made;
    for (SDL_Renderer* r : {s.sdl, s.mine}) {
        SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 64, 40);
        SDL_SetRenderTarget(r, target);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
        SDL_RenderClear(r);
        SDL_Texture* from = r == s.sdl ? t.first : t.second;
        // Unblended, so the picture's varied alphas land in the target as they are and a later
        // blended copy depends on them.
        SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(r, from, nullptr, nullptr);  // 70x50 into 64x40: scaled
        SDL_SetRenderTarget(r, nullptr);
        // Set before Readable is called, as the mode has to carry over to the texture it returns.
        SDL_SetTextureBlendMode(target, SDL_BLENDMODE_BLEND);
        // From here on the test holds only the texture Readable returned, not the target it passed
        // in.
        if (r == s.sdl) made.first = target;
        else made.second = SoftBlit::Readable(r, target);
    }
    s.textures.push_back(made.first);
    s.textures.push_back(made.second);
    int access = 0;
    SDL_QueryTexture(made.second, nullptr, &access, nullptr, nullptr);
    EXPECT_EQ(access, SDL_TEXTUREACCESS_STREAMING);
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(made.second, &blend);
    EXPECT_EQ(blend, SDL_BLENDMODE_BLEND);
    const SDL_Rect whole{0, 0, 64, 40};
    // Stretching 64x40 over 300x200 is scaling, which our copy declines, so SDL draws both and the
    // check is of the pixels Readable kept. The copy at the texture's own size further down goes
    // through SoftBlit.
    SDL_RenderCopyF(s.sdl, made.first, &whole, nullptr);  // both through SDL, whole screen
    SDL_RenderCopyF(s.mine, made.second, &whole, nullptr);
    SDL_RenderFlush(s.sdl);
    SDL_RenderFlush(s.mine);
    EXPECT_EQ(s.Difference(), "");
    s.Copy(made, whole, {5, 5, 64, 40}, {}, SDL_BLENDMODE_BLEND);
    EXPECT_EQ(s.Difference(), "");
}

TEST(SoftBlitTest, DrawsIntoAWindowsSurfaceAfterAResize) {
    // Needs the video subsystem for real windows; the matching quit is at the end, as SDL counts
    // these calls.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* windows[2];
    SDL_Renderer* renderers[2];
    for (int i = 0; i < 2; ++i) {
        windows[i] = SDL_CreateWindow("softblit", 0, 0, 200, 120, SDL_WINDOW_RESIZABLE);
        ASSERT_NE(windows[i], nullptr) << SDL_GetError();
        renderers[i] = SDL_CreateRenderer(windows[i], -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(renderers[i], nullptr) << SDL_GetError();
    }
    SDL_Surface* pic = RandomPicture(SDL_PIXELFORMAT_ARGB8888, 70, 50, 11);
    SDL_Texture* tex[2] = {SoftBlit::CreateTexture(renderers[0], pic), SoftBlit::CreateTexture(renderers[1], pic)};
    SDL_FreeSurface(pic);
    for (int size : {120, 160}) {
        std::vector<Uint32> frames[2];
        bool taken = true;
        for (int i = 0; i < 2; ++i) {
            // The window becomes 220x120, then 260x160. In the second round the copy starts at y
            // 130, below the old 120 rows, so drawing with the old size or surface would lose it.
            // In both rounds it runs 20 rows past the bottom edge.
            SDL_SetWindowSize(windows[i], size + 100, size);
            SDL_PumpEvents();
            SDL_SetRenderDrawColor(renderers[i], 40, 90, 140, 255);
            SDL_RenderClear(renderers[i]);
            const SDL_Rect src{0, 0, 70, 50};
            const SDL_FRect dst{static_cast<float>(size) - 40, static_cast<float>(size) - 30, 70, 50};
            SDL_SetTextureBlendMode(tex[i], SDL_BLENDMODE_BLEND);
            if (i == 0) SDL_RenderCopyF(renderers[i], tex[i], &src, &dst);
            else taken = SoftBlit::Copy(renderers[i], tex[i], src, dst, 255, 255, 255, 255, SDL_BLENDMODE_BLEND);
            // Declined (an SDL that rounds otherwise), the copy is SDL's, as every caller does.
            if (i == 1 && !taken) SDL_RenderCopyF(renderers[i], tex[i], &src, &dst);
            // Sized without gaps between rows, to match the pitch of (size + 100) * 4 bytes given
            // to SDL_RenderReadPixels.
            frames[i].resize(static_cast<size_t>(size + 100) * size);
            ASSERT_EQ(SDL_RenderReadPixels(renderers[i], nullptr, SDL_PIXELFORMAT_ARGB8888, frames[i].data(), (size + 100) * 4), 0);
        }
        if (kMustTake) {
            EXPECT_TRUE(taken) << size;
        }
        EXPECT_EQ(frames[0], frames[1]) << size;
    }
    for (int i = 0; i < 2; ++i) {
        SDL_DestroyTexture(tex[i]);
        // Forget is given the renderer while it still exists. The textures go first, because
        // destroying a renderer frees its textures as well.
        SoftBlit::Forget(renderers[i]);
        SDL_DestroyRenderer(renderers[i]);
        SDL_DestroyWindow(windows[i]);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
}  // namespace
