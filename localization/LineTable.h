#pragma once
// The numbered line tables and the language list.
//
// "Languages/Info.txt" lists the language codes, line i = language i. Language i has
// its line table "Languages/<i>/Text.txt" (line k = entry k, "text|font number", and
// optionally "|text for the number 1"), its
// fonts "Languages/<i>/Fonts/<n>.ttf" and its flag "Languages/<i>/Flag.svg". A font
// may instead be a "<n>.ref" text naming a shared font file, so that languages with
// the same script share one copy under "Fonts/".
//
// Modules::SetListTextFont fills Modules::listTextFont and listFont from these; Get
// and Draw read them the way every screen draws a line: nothing when no table is loaded.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Modules.h"

class UIText;

namespace LineTable {
inline constexpr std::string_view kPlaceholder = "[?]";

std::string InfoName();
std::string TextName(int language);
// The font file of font `font` of `language`; "" (with an error line) when there is none.
std::string FontName(int language, int font);
// The flag picture of `language`; "" (with an error line) when there is none.
std::string FlagName(int language);

// The lines of a text split at line feeds; line feeds (and carriage returns) at its
// very end are ignored, and so is a carriage return ending a line.
std::vector<std::string> SplitLines(std::string_view text);
// The entries of a line table text. A line without a valid font number gets font 0,
// with an error line naming `source` and the line.
std::vector<ListTextFont> Parse(std::string_view text, std::string_view source);
// The distinct font numbers of a table, ascending.
std::vector<int> FontNumbers(const std::vector<ListTextFont>& table);
// The codes of "Languages/Info.txt"; empty (with an error line) when it cannot be read.
std::vector<std::string> ReadLanguageCodes();

// `text` with every "[?]" replaced by `value`.
std::string Fill(std::string_view text, std::string_view value);
std::string Fill(std::string_view text, int number);
// Two decimals, the play-time format.
std::string FormatF2(float value);

// A line ready to draw: the text and the font file it asks for ("" = keep the label's).
struct LineText {
    std::string text;
    std::string font;
};
// Line `line` of the loaded table, "[?]" filled when a value is given; nothing when no
// table is loaded. A loaded table without that line also gives nothing, with an error.
// With the number 1 a line's third field, when it has one, is used instead of its text.
std::optional<LineText> Get(int line);
std::optional<LineText> Get(int line, std::string_view value);
std::optional<LineText> Get(int line, int number);

// The drawing rule of every screen: with a table loaded, the label takes the line's
// text and font and true is returned; without one it keeps its own.
bool Draw(UIText* label, int line);
bool Draw(UIText* label, int line, std::string_view value);
bool Draw(UIText* label, int line, int number);
}  // namespace LineTable
