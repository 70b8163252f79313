#include "platform/ui/UIText.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/data/Fields.h"
#include "platform/engine/Log.h"
#include "platform/render/SoftBlit.h"
#include "platform/data/Resources.h"
#include "platform/data/Utf8.h"
#include "platform/ui/UIDraw.h"
#include "platform/ui/UIFields.h"

namespace {
// ---- fonts -------------------------------------------------------------------

// The faces used last, each at one size and outline. SDL_ttf forgets every glyph it has made
// when a face changes size or outline, and reads and hints them again from the file: the
// HUD's counters at two sizes, each outlined, did that for every value they showed. A face
// costs FreeType and HarfBuzz about 190 KB, so only a few stay open, and fitting text to a
// box, which tries many sizes, does it in one of them.
struct Fonts {
    static constexpr size_t kOpen = 6;  // the HUD's three counters, each plain and outlined
    struct Face {
        std::string name;
        TTF_Font* font = nullptr;
        int px = 0, outline = 0;
        bool probe = false;  // last asked for by a size search
    };
    std::set<std::string> failed;
    std::list<Face> open;  // most recently used first
    ~Fonts() {
        for (Face& face : open) TTF_CloseFont(face.font);
    }
};
Fonts& F() {
    static Fonts f;
    return f;
}

bool EnsureTtf() {
    static bool ok = [] {
        if (TTF_WasInit() || TTF_Init() == 0) return true;
        Log::Error(std::string("UI: SDL_ttf cannot start: ") + TTF_GetError());
        return false;
    }();
    return ok;
}

// The font at `px` with an outline of `outline` pixels. It stays good through the next
// call (which may close or change the face used before that). A `probe` (one size tried
// by a search) reuses the face the search's last probe took.
TTF_Font* OpenExact(const std::string& name, int px, int outline, bool probe) {
    auto& f = F();
    auto& open = f.open;
    auto it = std::find_if(open.begin(), open.end(), [&](const Fonts::Face& face) {
        return face.name == name && face.px == px && face.outline == outline;
    });
    if (it == open.end()) {
        if (f.failed.count(name)) return nullptr;
        if (probe && !open.empty() && open.front().probe && open.front().name == name) {
            it = open.begin();
        } else if (open.size() >= Fonts::kOpen) {
            it = std::prev(open.end());  // used longest ago: set to the new size, or closed
            if (it->name != name) {
                TTF_CloseFont(it->font);
                open.erase(it);
                it = open.end();
            }
        }
    }
    if (it == open.end()) {
        // Read from the file as glyphs are needed: the game's two fonts were 1.5 MB held whole.
        SDL_RWops* rw = Resources::Open(name);
        if (!rw) {
            f.failed.insert(name);
            return nullptr;
        }
        TTF_Font* font = TTF_OpenFontRW(rw, 1, px);  // the file closes with the font, or now if it fails
        if (!font) {
            Log::Error("UI: font '" + name + "' is not a font SDL_ttf reads: " + TTF_GetError());
            f.failed.insert(name);
            return nullptr;
        }
        it = open.insert(open.begin(), {name, font, px, 0});
    }
    open.splice(open.begin(), open, it);
    Fonts::Face& face = open.front();
    face.probe = probe;
    if (face.px != px) {
        if (TTF_SetFontSize(face.font, px) != 0) {
            Log::Error("UI: font '" + name + "' cannot be set to " + std::to_string(px) + " px: " + TTF_GetError());
            face.px = 0;
            return nullptr;
        }
        face.px = px;
    }
    if (face.outline != outline) {
        TTF_SetFontOutline(face.font, outline);
        face.outline = outline;
    }
    return face.font;
}

// The named font, else the default one; null when neither loads. Good as OpenExact's.
TTF_Font* OpenFont(const std::string& name, int px, int outline = 0, bool probe = false) {
    if (!EnsureTtf()) return nullptr;
    if (TTF_Font* font = OpenExact(name, px, outline, probe)) return font;
    return name == UITextDefaults::font ? nullptr : OpenExact(UITextDefaults::font, px, outline, probe);
}

int TextWidth(TTF_Font* font, const std::string& s) {
    int w = 0, h = 0;
    if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

size_t NextCodePoint(const std::string& s, size_t i) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

// Lines of `text` no wider than wrapPx (0: no wrapping). Words longer than a line
// are broken between characters.
std::vector<std::string> WrapLines(TTF_Font* font, const std::string& text, int wrapPx) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.pop_back();
        if (wrapPx <= 0) {
            lines.push_back(para);
        } else {
            std::string line;
            size_t i = 0;
            while (i <= para.size()) {
                size_t sp = para.find(' ', i);
                if (sp == std::string::npos) sp = para.size();
                std::string word = para.substr(i, sp - i);
                std::string candidate = line.empty() ? word : line + " " + word;
                if (TextWidth(font, candidate) <= wrapPx) {
                    line = std::move(candidate);
                } else {
                    if (!line.empty()) lines.push_back(std::move(line));
                    line.clear();
                    // Break a word that is wider than the whole line.
                    while (TextWidth(font, word) > wrapPx) {
                        size_t cut = NextCodePoint(word, 0);
                        for (size_t next = NextCodePoint(word, cut);
                             cut < word.size() && TextWidth(font, word.substr(0, next)) <= wrapPx;
                             next = NextCodePoint(word, next))
                            cut = next;
                        lines.push_back(word.substr(0, cut));
                        word.erase(0, cut);
                    }
                    line = std::move(word);
                }
                i = sp + 1;
            }
            lines.push_back(std::move(line));
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

struct Layout {
    std::vector<std::string> lines;
    std::vector<int> widths;
    int width = 0, height = 0, lineSkip = 0;
};

Layout LayOut(TTF_Font* font, const std::string& text, int wrapPx, float lineSpacing) {
    Layout l;
    l.lines = WrapLines(font, text, wrapPx);
    l.lineSkip = std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(font) * lineSpacing)));
    for (const auto& line : l.lines) {
        l.widths.push_back(TextWidth(font, line));
        l.width = std::max(l.width, l.widths.back());
    }
    l.height = static_cast<int>(l.lines.size() - 1) * l.lineSkip + TTF_FontHeight(font);
    return l;
}

// ---- rendered text -----------------------------------------------------------

struct Block {
    SDL_Texture* fill = nullptr;
    SDL_Texture* outline = nullptr;
    int width = 0, height = 0;  // the fill block, pixels
    int outlinePx = 0;
    size_t Bytes() const {
        const size_t o = static_cast<size_t>(outlinePx);
        return 4 * (static_cast<size_t>(width) * height +
                    (outline ? (width + 2 * o) * (height + 2 * o) : 0));
    }
    void Destroy() {
        if (fill) SDL_DestroyTexture(fill);
        if (outline) SDL_DestroyTexture(outline);
        fill = outline = nullptr;
    }
};

// Rendered text by everything that decides its pixels, most recently drawn first. Counters
// come back to the values they showed (a run's percentage cycles through a hundred
// decimals), so text not drawn in the current frame is kept while it fits in the budget,
// on top of what the frame draws: a screen full of text (a popup over the HUD, ~2 MB at
// 1920x1080) must not squeeze out the counter's values.
class Lines {
public:
    template <class Make>
    const Block& Use(SDL_Renderer* renderer, const std::string& key, Make make) {
        if (renderer != renderer_) {
            Clear();
            renderer_ = renderer;
        }
        if (auto it = index_.find(key); it != index_.end()) {
            order_.splice(order_.begin(), order_, it->second);
            if (it->second->lastUsed != frame_) drawnBytes_ += it->second->block.Bytes();
            it->second->lastUsed = frame_;
            return it->second->block;
        }
        order_.push_front({key, {}, frame_});
        make(order_.front().block);
        bytes_ += order_.front().block.Bytes();
        drawnBytes_ += order_.front().block.Bytes();
        index_.emplace(key, order_.begin());
        return order_.front().block;
    }
    void EndFrame() {
        while (bytes_ - drawnBytes_ > UITextCache::kBudgetBytes && !order_.empty() && order_.back().lastUsed != frame_)
            Drop(std::prev(order_.end()));
        drawnBytes_ = 0;
        ++frame_;
    }
    void Release(SDL_Renderer* renderer) {
        if (renderer != renderer_) return;
        Clear();
        renderer_ = nullptr;
    }
    size_t Size() const { return order_.size(); }
    size_t Bytes() const { return bytes_; }

private:
    struct Entry {
        std::string key;
        Block block;
        unsigned long long lastUsed;
    };
    void Drop(std::list<Entry>::iterator it) {
        bytes_ -= it->block.Bytes();
        it->block.Destroy();
        index_.erase(it->key);
        order_.erase(it);
    }
    void Clear() {
        while (!order_.empty()) Drop(order_.begin());
        drawnBytes_ = 0;
    }
    std::list<Entry> order_;
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
    size_t bytes_ = 0, drawnBytes_ = 0;  // all held; of them drawn this frame
    SDL_Renderer* renderer_ = nullptr;
    unsigned long long frame_ = 0;
};
Lines& T() {
    static Lines t;
    return t;
}

// White glyphs on white-transparent, so blended edges keep their colour when tinted.
SDL_Surface* RenderLines(TTF_Font* font, const Layout& l, TextAlign align, int pad) {
    SDL_Surface* block =
        SDL_CreateRGBSurfaceWithFormat(0, l.width + 2 * pad, l.height + 2 * pad, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!block) return nullptr;
    SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, 255, 255, 255, 0));
    for (size_t i = 0; i < l.lines.size(); ++i) {
        if (l.lines[i].empty()) continue;
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, l.lines[i].c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) continue;
        int x = 0;
        if (align == TextAlign::Center) x = (l.width - l.widths[i]) / 2;
        else if (align == TextAlign::Right) x = l.width - l.widths[i];
        SDL_Rect at{x, static_cast<int>(i) * l.lineSkip, s->w, s->h};
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(s, nullptr, block, &at);
        SDL_FreeSurface(s);
    }
    return block;
}

SDL_Texture* ToTexture(SDL_Renderer* r, SDL_Surface* s) {
    if (!s) return nullptr;
    SDL_Texture* t = SoftBlit::CreateTexture(r, s);
    SDL_FreeSurface(s);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
}

const Block* Render(SDL_Renderer* renderer, const std::string& fontName, int px, int outlinePx, int wrapPx,
                    TextAlign align, float lineSpacing, const std::string& text) {
    std::string key = fontName + '\x1f' + std::to_string(px) + '\x1f' + std::to_string(outlinePx) + '\x1f' +
                      std::to_string(wrapPx) + '\x1f' + std::to_string(static_cast<int>(align)) + '\x1f' +
                      std::to_string(std::bit_cast<uint32_t>(lineSpacing)) + '\x1f' + text;
    return &T().Use(renderer, key, [&](Block& b) {
        TTF_Font* font = OpenFont(fontName, px);
        if (!font) return;
        const Layout l = LayOut(font, text, wrapPx, lineSpacing);
        b.width = l.width;
        b.height = l.height;
        b.fill = ToTexture(renderer, RenderLines(font, l, align, 0));
        // Outlined glyphs are the plain ones grown by the outline on every side.
        if (outlinePx > 0) {
            if (TTF_Font* outlined = OpenFont(fontName, px, outlinePx)) {
                b.outline = ToTexture(renderer, RenderLines(outlined, l, align, outlinePx));
                b.outlinePx = outlinePx;
            }
        }
    });
}

// What the font renderer is given: broken UTF-8 as U+FFFD, a tab as a space, other
// control characters (a NUL would end the text early) left out.
std::string Printable(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    char32_t c;
    for (size_t i = 0; i < text.size();) {
        const size_t n = Utf8::Decode(text, i, c);
        if (!n) {
            out.append(Utf8::kReplacement);
            ++i;
            continue;
        }
        if (c == '\t') out.push_back(' ');
        else if (c == '\n' || !(c < 0x20 || (c >= 0x7F && c < 0xA0))) out.append(text, i, n);
        i += n;
    }
    return out;
}

// `line` cut so that it and an ellipsis are no wider than widthPx.
std::string CutLine(TTF_Font* font, const std::string& line, int widthPx) {
    static const std::string kEllipsis = "\xE2\x80\xA6";
    size_t cut = 0;
    for (size_t next = NextCodePoint(line, 0); next <= line.size() &&
                                               TextWidth(font, line.substr(0, next) + kEllipsis) <= widthPx;
         next = NextCodePoint(line, next))
        cut = next;
    return line.substr(0, cut) + kEllipsis;
}

// Text too long to fit the rectangle even at the smallest size: the lines that fit,
// the last one cut and ended with an ellipsis, so nothing spills out of the box.
std::string CutToFit(TTF_Font* font, const std::string& text, int wrapPx, float lineSpacing, int widthPx,
                     int heightPx) {
    const Layout l = LayOut(font, text, wrapPx, lineSpacing);
    const int fontHeight = TTF_FontHeight(font);
    const size_t fit = static_cast<size_t>(std::max(1, (heightPx - fontHeight) / l.lineSkip + 1));
    std::string out;
    for (size_t i = 0; i < l.lines.size() && i < fit; ++i) {
        const bool last = i + 1 == fit && i + 1 < l.lines.size();
        if (i) out += '\n';
        out += last || l.widths[i] > widthPx ? CutLine(font, l.lines[i], widthPx) : l.lines[i];
    }
    return out;
}

// Where a block of `size` canvas units sits in `r`.
Vector2 Place(Rect r, Vector2 size, TextAlign h, TextVAlign v) {
    float x = r.x, y = r.y;
    if (h == TextAlign::Center) x += (r.width - size.x) * 0.5f;
    else if (h == TextAlign::Right) x += r.width - size.x;
    if (v == TextVAlign::Top) y += r.height - size.y;
    else if (v == TextVAlign::Middle) y += (r.height - size.y) * 0.5f;
    return {x, y};
}
}  // namespace

void UIText::ReadFields(const nlohmann::json& j) {
    ReadGraphicFields(j);
    Fields::Read(j, "text", text);
    Fields::Read(j, "font", font);
    Fields::Read(j, "fontSize", fontSize);
    UIFields::ReadEnum(j, "align", align,
                       {{"Left", TextAlign::Left}, {"Center", TextAlign::Center}, {"Right", TextAlign::Right}});
    UIFields::ReadEnum(j, "valign", valign,
                       {{"Top", TextVAlign::Top}, {"Middle", TextVAlign::Middle}, {"Bottom", TextVAlign::Bottom}});
    Fields::Read(j, "wrap", wrap);
    Fields::Read(j, "bestFit", bestFit);
    Fields::Read(j, "minFontSize", minFontSize);
    Fields::Read(j, "lineSpacing", lineSpacing);
    Fields::Read(j, "outlineWidth", outlineWidth);
    Fields::Read(j, "outlineColor", outlineColor);
    if (fontSize < 1) {
        Log::Error("field 'fontSize': must be at least 1; using " + std::to_string(UITextDefaults::fontSize));
        fontSize = UITextDefaults::fontSize;
    }
}

void UIText::Draw(const UIDrawContext& ctx, const UIGeometry& g) {
    *shownBlock_ = {};
    if (text.empty() || g.canvasScale <= 0) return;
    if (*printableFor_ != text) {
        *printable_ = Printable(text);
        *printableFor_ = text;
    }
    std::string* shown = &*printable_;
    const float scale = g.canvasScale;
    const int wrapPx = wrap ? std::max(1, static_cast<int>(std::floor(g.local.width * scale))) : 0;
    int px = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
    if (bestFit) {
        const int heightPx = static_cast<int>(std::floor(g.local.height * scale));
        const int widthPx = static_cast<int>(std::floor(g.local.width * scale));
        std::string key = font + '\x1f' + std::to_string(px) + '\x1f' + std::to_string(widthPx) + '\x1f' +
                          std::to_string(heightPx) + '\x1f' + std::to_string(wrap) + '\x1f' + *shown;
        if (*fitKey_ != key) {
            // The largest size whose block fits, by halving the range.
            int lo = std::max(1, static_cast<int>(std::lround(std::min(minFontSize, fontSize) * scale))), hi = px;
            while (lo < hi) {
                const int mid = (lo + hi + 1) / 2;
                TTF_Font* f = OpenFont(font, mid, 0, true);
                if (!f) break;
                const Layout l = LayOut(f, *shown, wrapPx, lineSpacing);
                if (l.width <= widthPx && l.height <= heightPx) lo = mid;
                else hi = mid - 1;
            }
            fitText_->clear();
            if (TTF_Font* f = OpenFont(font, lo)) {
                const Layout l = LayOut(f, *shown, wrapPx, lineSpacing);
                if (l.width > widthPx || l.height > heightPx)
                    *fitText_ = CutToFit(f, *shown, wrapPx, lineSpacing, widthPx, heightPx);
            }
            *fitKey_ = std::move(key);
            *fitPx_ = lo;
        }
        px = *fitPx_;
        if (!fitText_->empty()) shown = &*fitText_;
    }
    *shownSize_ = px / scale;
    const int outlinePx = outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(outlineWidth * scale))) : 0;
    const Block* b = Render(ctx.renderer, font, px, outlinePx, wrapPx, align, lineSpacing, *shown);
    if (!b || !b->fill) return;

    const Vector2 size{b->width / scale, b->height / scale};
    *shownBlock_ = size;
    Vector2 at = Place(g.local, size, align, valign);
    // Unrotated, unscaled text lands on whole pixels, so it stays sharp.
    if (g.toScreen.b == 0 && g.toScreen.c == 0 && std::fabs(g.toScreen.a - scale) < 1e-4f &&
        std::fabs(g.toScreen.d - scale) < 1e-4f) {
        const Vector2 p = g.toScreen.Apply({at.x, at.y + size.y});
        at.x += (std::round(p.x) - p.x) / scale;
        at.y += (std::round(p.y) - p.y) / scale;
    }
    if (b->outline) {
        const float o = b->outlinePx / scale;
        UIDraw::Quad(ctx, b->outline, g.toScreen, {at.x - o, at.y - o, size.x + 2 * o, size.y + 2 * o}, 0, 0, 1, 1,
                     UIDraw::ToSDL(outlineColor, g.alpha * color.a));
    }
    UIDraw::Quad(ctx, b->fill, g.toScreen, {at.x, at.y, size.x, size.y}, 0, 0, 1, 1, UIDraw::ToSDL(color, g.alpha));
}

namespace UITextCache {
void EndFrame() { T().EndFrame(); }
void ReleaseTextures(SDL_Renderer* renderer) { T().Release(renderer); }
size_t Size() { return T().Size(); }
size_t Bytes() { return T().Bytes(); }
}  // namespace UITextCache
