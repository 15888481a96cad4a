/*
 * Sets label text in the font of the current language and scales it to a box. The order is fixed:
 * the string goes in first, since the font is chosen from it, then the font, and only then is the
 * size measured for the scale. The steps are templates shared by both label classes, and the
 * public functions at the end only forward to them. Text can be split into lines beforehand, by
 * words or by characters.
 */
#include "game/services/label_setters.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/label.h"
#include "engine/log.h"
#include "engine/utf8.h"
#include "engine/widgets.h"
#include "game/services/text_service.h"

namespace {

constexpr const char* kWestFont = "matching/serverall_west.ttf";
constexpr int kTallScriptLanguage = 29;
// Text smaller than its box grows by at most 5 percent.
constexpr float kLargestScale = 1.05f;
// Serves twice for language 29: as the allowance on the box height and as the cap on the scale.
constexpr float kTallScriptFactor = 1.3f;

// Cuts UTF-8 into one piece per character; false when the text is not valid UTF-8.
bool splitCharacters(const std::string& s, std::vector<std::string>& out) {
    // On a bad sequence the pieces found so far stay in out, so the caller must not use them after
    // false.
    for (std::size_t i = 0; i < s.size();) {
        std::size_t len = engine::utf8SequenceLength(s, i);
        if (len == 0) return false;
        out.push_back(s.substr(i, len));
        i += len;
    }
    return true;
}

// A new word starts at every non-blank that follows a blank, so each word keeps its blanks.
std::vector<std::string> splitWords(const std::string& s) {
    std::vector<std::string> words;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // The empty test comes first, so s[i - 1] is not read at i = 0. "a  b c" gives "a  ", "b "
        // and "c"; blanks at the very start form a piece of their own.
        if (words.empty() || (s[i] != ' ' && s[i - 1] == ' '))
            words.emplace_back(1, s[i]);
        else
            words.back().push_back(s[i]);
    }
    return words;
}

// The fit box "width*height"; false when the text holds no such box.
bool parseFitBox(const std::string& data, float& width, float& height) {
    // The shortest box is "1*1".
    if (data.size() < 3) return false;
    std::size_t star = data.find('*');
    if (star == std::string::npos || star == 0 || star + 1 >= data.size()) return false;
    std::string w = data.substr(0, star), h = data.substr(star + 1);
    char* end = nullptr;
    width = std::strtof(w.c_str(), &end);
    // Anything left after the number rejects the box: "200px*40" fails here, and "200*40*5" fails
    // on the height, which still holds the second star. width may already be written by then, so
    // the outputs count only after true.
    if (*end != '\0') return false;
    height = std::strtof(h.c_str(), &end);
    if (*end != '\0') return false;
    return width > 0 && height > 0;
}

void setFont(engine::Label* label, const std::string& font) {
    // A bitmap font carries its own glyphs; only TTF and system-font labels take the language's font.
    if (label->getKind() == engine::Label::Kind::BMFont) return;
    label->setTTFConfig({font, label->getFontSize()});
}

void setFont(engine::Text* text, const std::string& font) { text->setFontName(font); }

void fitToBox(engine::Node* label, float width, float height) {
    const engine::Size size = label->getContentSize();
    // An empty label has nothing to fit.
    if (size.width <= 0 || size.height <= 0) return;
    bool tall = currentLanguageIndex() == kTallScriptLanguage;
    // The tighter side decides: a text of 250 x 40 in a box of 200 x 40 gives min(0.8, 1.0) = 0.8.
    // In language 29 a text of 100 x 40 in that box gives min(2.0, 1.3) = 1.3, so it may stand
    // taller than the box.
    float scale = std::min(width / size.width, height / size.height * (tall ? kTallScriptFactor : 1.0f));
    label->setScale(std::min(scale, tall ? kTallScriptFactor : kLargestScale));
}

}  // namespace

std::string languageFontFor(const std::string& text) {
    // Tested before the language, so a plain number keeps the west font in every language.
    if (isPlainText(text)) return kWestFont;
    switch (currentLanguageIndex()) {
        case 4: return "matching/server4.ttf";
        case 5: return "matching/server5.ttf";
        case 7: return "matching/server7.ttf";
        case 8: return "matching/server8.ttf";
        case 9: return "matching/server9.ttf";
        case 11: return "matching/server11.ttf";
        case 15: return "matching/server15.ttf";
        case 16: return "matching/server16.ttf";
        case 18: return "matching/server18.ttf";
        case 28: return "matching/server28.ttf";
        case 29: return "matching/server29.ttf";
        default: return kWestFont;
    }
}

std::string breakLongString(const std::string& text, int lines) {
    std::vector<std::string> units;
    if (languageUsesSpaces()) {
        units = splitWords(text);
    } else if (!splitCharacters(text, units)) {
        TC_WARN("breakLongString: text is not valid UTF-8");
        // Invalid text yields an empty string, and the styled setters then blank the label.
        return "";
    }
    const int count = static_cast<int>(units.size());
    if (count == 0) return "";
    int n = lines;
    // The clamp also turns -1, like any other negative count, into a single line.
    if (n == 0) n = count;
    // More lines than pieces would only add empty lines under the text.
    n = std::clamp(n, 1, count);
    std::string out;
    std::size_t next = 0;
    for (int line = 0; line < n; ++line) {
        // The first count % n lines take one piece more: 7 pieces on 3 lines give 3, 2 and 2. The
        // shares add up to count, so next stays within units.
        int take = count / n + (line < count % n ? 1 : 0);
        for (int k = 0; k < take; ++k) out += units[next++];
        if (line + 1 < n) out += '\n';
    }
    return out;
}

namespace {

// The setFont overload picked by L makes the difference between the classes: a bitmap-font Label
// keeps its font, while a Text takes the new one without such a check.
template <class L>
void applyLanguageFontOf(L* label) {
    if (label) setFont(label, languageFontFor(label->getString()));
}

template <class L>
void fitLabelToBoxOf(L* label, float width, float height) {
    if (!label) return;
    // The font must change before fitToBox measures, or the scale would be worked out for the old
    // glyphs.
    applyLanguageFontOf(label);
    fitToBox(label, width, height);
}

template <class L>
void setLabelTextOf(L* label, const std::string& text) {
    if (!label) return;
    // The string must be in place before the font is chosen, because languageFontFor reads it back
    // from the label.
    label->setString(text);
    float width = 0, height = 0;
    // Without a valid box in the user data only the font is set, and a scale from an earlier fit
    // stays on the label.
    if (parseFitBox(label->getUserData(), width, height))
        fitLabelToBoxOf(label, width, height);
    else
        applyLanguageFontOf(label);
}

template <class L>
void setLabelTextByIdOf(L* label, int textId) { setLabelTextOf(label, getStringById(textId)); }

template <class L>
void setLabelTextStyledOf(L* label, const std::string& text, int lines) {
    setLabelTextOf(label, breakLongString(text, lines));
}

template <class L>
void setLabelTextByIdStyledOf(L* label, int textId, int lines) {
    setLabelTextStyledOf(label, getStringById(textId), lines);
}

template <class L>
void setLabelTextByIdInBoxOf(L* label, int textId, float width, float height) {
    if (!label) return;
    setLabelTextByIdOf(label, textId);
    // This fit comes last so that the box passed in wins over one in the user data, which the call
    // above may already have applied.
    fitLabelToBoxOf(label, width, height);
}

}  // namespace

void applyLanguageFont(engine::Label* label) { applyLanguageFontOf(label); }
void fitLabelToBox(engine::Label* label, float width, float height) { fitLabelToBoxOf(label, width, height); }
void setLabelText(engine::Label* label, const std::string& text) { setLabelTextOf(label, text); }
void setLabelTextById(engine::Label* label, int textId) { setLabelTextByIdOf(label, textId); }
void setLabelTextStyled(engine::Label* label, const std::string& text, int lines) {
    setLabelTextStyledOf(label, text, lines);
}
void setLabelTextByIdStyled(engine::Label* label, int textId, int lines) {
    setLabelTextByIdStyledOf(label, textId, lines);
}
void setLabelTextByIdInBox(engine::Label* label, int textId, float width, float height) {
    setLabelTextByIdInBoxOf(label, textId, width, height);
}

void applyLanguageFont(engine::Text* label) { applyLanguageFontOf(label); }
void fitLabelToBox(engine::Text* label, float width, float height) { fitLabelToBoxOf(label, width, height); }
void setLabelText(engine::Text* label, const std::string& text) { setLabelTextOf(label, text); }
void setLabelTextById(engine::Text* label, int textId) { setLabelTextByIdOf(label, textId); }
void setLabelTextStyled(engine::Text* label, const std::string& text, int lines) {
    setLabelTextStyledOf(label, text, lines);
}
void setLabelTextByIdStyled(engine::Text* label, int textId, int lines) {
    setLabelTextByIdStyledOf(label, textId, lines);
}
void setLabelTextByIdInBox(engine::Text* label, int textId, float width, float height) {
    setLabelTextByIdInBoxOf(label, textId, width, height);
}
