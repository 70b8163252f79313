#pragma once
// A label: UTF-8 text in a font (a resource name, any TrueType file) at a size in
// canvas units, aligned in its rectangle and wrapped to its width. Rendered text is
// cached by everything that decides its pixels (font, size, outline, width, alignment,
// line spacing, text), so a label that does not change is not rendered again and a
// counter renders each value once while the cache keeps it.
// An unreadable font logs once and falls back to the default font. Broken UTF-8 shows
// as U+FFFD and control characters are left out; a best-fit label still too long at
// its smallest size is cut with an ellipsis rather than spilling out of its rectangle.
#include <cstddef>
#include <string>

#include "platform/ui/UIGraphic.h"

struct SDL_Renderer;

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

struct UITextDefaults {
    static constexpr const char* font = "Fonts/DejaVuSans.ttf";
    static constexpr float fontSize = 36;
    static constexpr float minFontSize = 10;
};

class UIText : public ComponentT<UIText, UIGraphic> {
public:
    UIText() { raycastTarget = false; }  // labels let touches through to their button

    std::string text;
    std::string font = UITextDefaults::font;
    float fontSize = UITextDefaults::fontSize;
    TextAlign align = TextAlign::Center;
    TextVAlign valign = TextVAlign::Middle;
    bool wrap = true;         // break lines at the rectangle's width
    bool bestFit = false;     // shrink (down to minFontSize) until the text fits the rectangle
    float minFontSize = UITextDefaults::minFontSize;
    float lineSpacing = 1;
    float outlineWidth = 0;   // canvas units; cartoon captions use 2-4
    Color outlineColor = Color::Black();

    void SetText(std::string value) { text = std::move(value); }
    void SetFont(std::string resourceName) { font = std::move(resourceName); }
    // The size used at the last draw (after best fit).
    float ShownFontSize() const { return *shownSize_ > 0 ? *shownSize_ : fontSize; }
    // The text as the last draw gave it to the font renderer (cleaned, cut to fit) and
    // the size of its block in canvas units, outline left out.
    const std::string& ShownText() const { return fitText_->empty() ? *printable_ : *fitText_; }
    Vector2 ShownBlock() const { return *shownBlock_; }

    void ReadFields(const nlohmann::json& j) override;
    void Draw(const UIDrawContext& ctx, const UIGeometry& geometry) override;

private:
    Transient<float> shownSize_;
    Transient<std::string> printableFor_, printable_;  // the text as the font renderer gets it
    Transient<std::string> fitKey_;  // what the best fit was found for
    Transient<int> fitPx_;
    Transient<std::string> fitText_;
    Transient<Vector2> shownBlock_;  // the text cut to fit at the smallest size, if it had to be
};

namespace UITextCache {
// Text not drawn in the current frame is kept while it takes at most this, besides what the
// frame drew.
inline constexpr size_t kBudgetBytes = 2 << 20;  // ~200 counter values at 1280x720, ~90 at 1920x1080
// Drops the text drawn longest ago while what the frame did not draw is over the budget;
// UI::Draw calls it after each frame.
void EndFrame();
void ReleaseTextures(SDL_Renderer* renderer);
size_t Size();
size_t Bytes();  // the pixels of the textures held
}  // namespace UITextCache
