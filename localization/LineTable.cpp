/*
 * Reads the numbered texts, fonts and flags of the languages and puts lines on labels.
 * SetListTextFont settles the language through GetIndexLanguage, parses its table into
 * Modules::listTextFont and then fills Modules::listFont; until a table is loaded, Get and Draw
 * give nothing. Draw asks Get for the text, filled if a value is given, and its font file, and
 * Apply sets both on the label. Position carries the meaning: a line's place is its number, a
 * code's place its language and a font's place its font number.
 */
#include "localization/LineTable.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "persistence/SaveLoad.h"
#include "platform/engine/Log.h"
#include "platform/data/Resources.h"
#include "platform/ui/UIText.h"

namespace {
std::string LanguageFolder(int language) { return "Languages/" + std::to_string(language) + "/"; }

std::string_view TrimSpaces(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

std::optional<int> ParseFontNumber(std::string_view s) {
    s = TrimSpaces(s);
    int n = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    // The whole field must be one number: " 12 " gives 12, while "12a", "-1", an empty field and a
    // number too large for int give nothing.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || n < 0) return std::nullopt;
    return n;
}
}  // namespace

namespace LineTable {
std::string InfoName() { return "Languages/Info.txt"; }
std::string TextName(int language) { return LanguageFolder(language) + "Text.txt"; }

std::string FontName(int language, int font) {
    const std::string base = LanguageFolder(language) + "Fonts/" + std::to_string(font);
    // The language's own .ttf wins over a .ref. A .ref is followed one step only: its target is
    // returned as it stands if it exists.
    if (Resources::Exists(base + ".ttf")) return base + ".ttf";
    if (Resources::Exists(base + ".ref")) {
        // TrimSpaces returns a view into a temporary text, so it must be copied into a string
        // within this statement.
        const std::string target(TrimSpaces(Resources::ReadText(base + ".ref").value_or("")));
        if (!target.empty() && Resources::Exists(target)) return target;
        Log::Error("font " + base + ".ref names '" + target + "', which is not a resource; the label keeps its font");
        return "";
    }
    Log::Error("font " + base + ": neither " + base + ".ttf nor " + base + ".ref exists; the label keeps its font");
    return "";
}

std::string FlagName(int language) {
    for (const char* ext : {".svg", ".png"}) {
        const std::string name = LanguageFolder(language) + "Flag" + ext;
        if (Resources::Exists(name)) return name;
    }
    Log::Error("flag of language " + std::to_string(language) + ": no " + LanguageFolder(language) +
               "Flag.svg or Flag.png");
    return "";
}

std::vector<std::string> SplitLines(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    size_t start = 0;
    while (true) {
        // Blank lines inside the text are kept, because dropping one would renumber all that
        // follow: "a\r\n\nb\n" gives "a", "" and "b".
        const size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

std::vector<ListTextFont> Parse(std::string_view text, std::string_view source) {
    std::vector<ListTextFont> table;
    const std::vector<std::string> lines = SplitLines(text);
    table.reserve(lines.size());
    for (size_t k = 0; k < lines.size(); ++k) {
        const std::string& line = lines[k];
        const size_t bar = line.find('|');
        ListTextFont entry;
        entry.textValue = line.substr(0, bar);
        std::optional<int> font;
        if (bar != std::string::npos) {
            const size_t next = line.find('|', bar + 1);  // further bars end the number
            // With no second bar, npos as the count takes the rest of the line. In "Run|1|x" the
            // bars are at 3 and 5, so the count is 5 - 3 - 1 = 1 and the field is "1".
            font = ParseFontNumber(std::string_view(line).substr(bar + 1, next == std::string::npos ? next : next - bar - 1));
            // A third field is the text for the number 1, for languages whose words change with it.
            if (next != std::string::npos) entry.textOne = line.substr(next + 1, line.find('|', next + 1) - next - 1);
        }
        if (!font)
            Log::Error(std::string(source) + " line " + std::to_string(k) + ": expected \"text|font number\", got '" +
                       line + "'; using font 0");
        // A line with a bad font number still becomes an entry, so that later entries keep their
        // numbers.
        entry.indexFont = font.value_or(0);
        table.push_back(std::move(entry));
    }
    return table;
}

std::vector<int> FontNumbers(const std::vector<ListTextFont>& table) {
    std::vector<int> numbers;
    for (const ListTextFont& e : table) numbers.push_back(e.indexFont);
    std::sort(numbers.begin(), numbers.end());
    // unique drops only neighbouring equals, so the sort must come first: 2, 0, 2, 1 becomes 0, 1,
    // 2.
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

std::vector<std::string> ReadLanguageCodes() {
    const std::optional<std::string> text = Resources::ReadText(InfoName());
    if (!text) return {};
    std::vector<std::string> codes = SplitLines(*text);
    if (codes.empty()) Log::Error(InfoName() + ": lists no language");
    return codes;
}

std::string Fill(std::string_view text, std::string_view value) {
    std::string out;
    out.reserve(text.size() + value.size());
    size_t start = 0;
    // The search resumes behind the placeholder in the source text, so a value that itself holds
    // "[?]" is not filled again. In "Run [?] m" with 12 it is found at 4, and the copying goes on
    // from 4 + 3 = 7.
    for (size_t at; (at = text.find(kPlaceholder, start)) != std::string_view::npos; start = at + kPlaceholder.size()) {
        out.append(text.substr(start, at - start));
        out.append(value);
    }
    out.append(text.substr(start));
    return out;
}

std::string Fill(std::string_view text, int number) { return Fill(text, std::to_string(number)); }

std::string FormatF2(float value) {
    // Large enough for any finite float: the longest has a sign, 39 digits, the point, two
    // decimals and the closing zero, 44 characters.
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
    return buffer;
}

std::optional<LineText> Get(int line) {
    const std::vector<ListTextFont>& table = Modules::listTextFont;
    if (table.empty()) return std::nullopt;
    if (line < 0 || static_cast<size_t>(line) >= table.size()) {
        Log::Error("line table of language '" + Modules::codeLanguage + "' has no line " + std::to_string(line) +
                   " (it has " + std::to_string(table.size()) + "); the label keeps its text");
        return std::nullopt;
    }
    const ListTextFont& entry = table[static_cast<size_t>(line)];
    LineText out{entry.textValue, ""};
    // A font number beyond listFont leaves the font empty, and Apply then keeps the label's own.
    if (entry.indexFont >= 0 && static_cast<size_t>(entry.indexFont) < Modules::listFont.size())
        out.font = Modules::listFont[static_cast<size_t>(entry.indexFont)];
    return out;
}

std::optional<LineText> Get(int line, std::string_view value) {
    std::optional<LineText> out = Get(line);
    if (out) out->text = Fill(out->text, value);
    return out;
}

std::optional<LineText> Get(int line, int number) {
    std::optional<LineText> out = Get(line);
    if (!out) return out;
    // Get has already checked the line, so it can index the table directly. For "[?] metres|0|[?]
    // metre" the number 1 gives "1 metre" and 5 gives "5 metres"; the value "1" passed as text
    // gives "1 metres".
    const std::string& one = Modules::listTextFont[static_cast<size_t>(line)].textOne;
    out->text = Fill(number == 1 && !one.empty() ? one : out->text, number);
    return out;
}

namespace {
bool Apply(UIText* label, const std::optional<LineText>& line) {
    // Get runs before this test, so a line number outside a loaded table is logged even when the
    // label is null.
    if (!line || !label) return false;
    if (!line->font.empty()) label->SetFont(line->font);
    label->SetText(line->text);
    return true;
}
}  // namespace

bool Draw(UIText* label, int line) { return Apply(label, Get(line)); }
bool Draw(UIText* label, int line, std::string_view value) { return Apply(label, Get(line, value)); }
bool Draw(UIText* label, int line, int number) { return Apply(label, Get(line, number)); }
}  // namespace LineTable

int Modules::GetIndexLanguage() {
    const std::vector<std::string> codes = LineTable::ReadLanguageCodes();
    if (codes.empty()) return 0;  // keep the player's code: the list may be back next start
    const auto it = std::find(codes.begin(), codes.end(), codeLanguage);
    // A code that is not listed falls back to language 0, and the replacement is saved: with EN
    // and VN listed, "FR" becomes "EN".
    const size_t index = it == codes.end() ? 0 : static_cast<size_t>(it - codes.begin());
    codeLanguage = codes[index];
    SaveLoad::SaveCodeLanguage();
    return static_cast<int>(index);
}

void Modules::SetListTextFont() {
    const int language = GetIndexLanguage();
    const std::string source = LineTable::TextName(language);
    const std::optional<std::string> text = Resources::ReadText(source);
    // A table that cannot be read replaces the former one with an empty one, so labels keep what
    // they show instead of drawing lines of the previous language.
    listTextFont = text ? LineTable::Parse(*text, source) : std::vector<ListTextFont>{};
    if (text && listTextFont.empty()) Log::Error(source + ": no lines; screens keep their own texts");

    const std::vector<int> numbers = LineTable::FontNumbers(listTextFont);
    listFont.clear();
    for (size_t position = 0; position < numbers.size(); ++position) {
        // A label takes font n from position n, so a gap shifts every later font.
        if (numbers[position] != static_cast<int>(position))
            Log::Error(source + ": font numbers must run 0, 1, 2, ... without gaps; font " +
                       std::to_string(numbers[position]) + " stands at position " + std::to_string(position));
        // An empty name is stored too, so a missing file does not move later fonts. With numbers
        // 0, 2, 3 the files of 2 and 3 land at positions 1 and 2: a line asking for font 2 gets
        // the file of font 3, and one asking for 3 keeps its label's font.
        listFont.push_back(LineTable::FontName(language, numbers[position]));
    }
}

void Modules::GetFlagLanguage() {
    const std::vector<std::string> codes = LineTable::ReadLanguageCodes();
    listFlag.clear();
    // A language without a flag still gets its entry, with an empty picture name, so entry i stays
    // language i.
    for (size_t i = 0; i < codes.size(); ++i) listFlag.push_back({codes[i], LineTable::FlagName(static_cast<int>(i))});
}
