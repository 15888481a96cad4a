#include <string>
#include <vector>

#include "engine/label.h"
#include "engine/widgets.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"
#include "tests/game/services/services_fixture.h"

using tilecore::testing::ServicesTest;

namespace {

class LabelSettersTest : public ServicesTest {
protected:
    // A TTF label of font size 20: an ASCII character is 10 wide, a line 25 high.
    engine::Label* label(const std::string& fitBox = "") {
        engine::Label* l = engine::Label::createWithTTF("", "matching/serverall_west.ttf", 20);
        l->setUserData(fitBox);
        return l;
    }
};

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back().push_back(c);
    }
    return lines;
}

TEST_F(LabelSettersTest, BreakingByWords) {
    struct Case {
        std::string text;
        int lines;
        std::vector<std::string> expected;
    } cases[] = {
        {"one two three four five six seven", 3, {"one two three ", "four five ", "six seven"}},
        {"one two three four", 2, {"one two ", "three four"}},
        {"one  two   three", 2, {"one  two   ", "three"}},  // a word keeps all its blanks
        {"one two three", -1, {"one two three"}},
        {"one two three", 0, {"one ", "two ", "three"}},
        {"one two", 5, {"one ", "two"}},  // never more lines than words
        {"  lead word", 2, {"  lead ", "word"}},
        {"", 3, {""}},
    };
    selectLanguage(0);
    for (const Case& c : cases) EXPECT_EQ(linesOf(breakLongString(c.text, c.lines)), c.expected) << c.text;
}

TEST_F(LabelSettersTest, BreakingByCharacters) {
    const std::string kana = "\xE3\x81\x82";  // one three-byte character
    auto repeat = [&](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += kana;
        return s;
    };
    struct Case {
        int language;
        std::string text;
        int lines;
        std::vector<std::string> expected;
    } cases[] = {
        {4, repeat(10), 4, {repeat(3), repeat(3), repeat(2), repeat(2)}},
        {28, "abcdefg", 3, {"abc", "de", "fg"}},  // blanks do not matter here
        {5, "a b", 0, {"a", " ", "b"}},
        {7, repeat(4), -1, {repeat(4)}},
        {8, repeat(2), 4, {kana, kana}},
    };
    for (const Case& c : cases) {
        selectLanguage(c.language);
        EXPECT_EQ(linesOf(breakLongString(c.text, c.lines)), c.expected) << "language " << c.language;
    }
    // Text that is not UTF-8 cannot be cut into characters.
    selectLanguage(4);
    EXPECT_EQ(breakLongString("ab\xE3\x81", 2), "");
    EXPECT_EQ(breakLongString("ab\xFF", 2), "");
}

TEST_F(LabelSettersTest, FontByLanguageAndText) {
    const std::string wide = "\xE3\x81\x82";
    struct Case {
        int language;
        std::string text;
        std::string font;
    } cases[] = {
        {28, "12345", "matching/serverall_west.ttf"},  // digits only: the west font in every language
        {28, wide, "matching/server28.ttf"},
        {4, wide, "matching/server4.ttf"},
        {29, wide, "matching/server29.ttf"},
        {1, "caf\xC3\xA9", "matching/serverall_west.ttf"},
        {11, "two\nlines", "matching/server11.ttf"},  // a line feed is not printable ASCII
        {0, "Play", "matching/serverall_west.ttf"},
    };
    for (const Case& c : cases) {
        selectLanguage(c.language);
        engine::Label* l = label();
        setLabelText(l, c.text);
        EXPECT_EQ(l->getString(), c.text);
        EXPECT_EQ(l->getFontName(), c.font) << "language " << c.language;
        EXPECT_EQ(l->getKind(), engine::Label::Kind::TTF);
    }
}

TEST_F(LabelSettersTest, FitToTheLabelsOwnBox) {
    struct Case {
        int language;
        std::string box;
        int chars;  // ASCII characters: 10 wide each, 25 high
        float scale;
    } cases[] = {
        {0, "300*100", 40, 0.75f},   // 400 wide in 300
        {0, "300*300", 10, 1.05f},   // grows by 5 % at most
        {0, "300*20", 10, 0.8f},     // the height decides
        {29, "300*20", 10, 1.04f},   // height ratio times 1.3
        {29, "300*300", 10, 1.3f},   // grows by 30 % at most
        {29, "300*100", 40, 0.75f},
        {0, "300.5*25", 10, 1.0f},
        // Not a fit box: the label keeps its scale.
        {0, "", 40, 1.0f},
        {0, "3*", 40, 1.0f},
        {0, "*300", 40, 1.0f},
        {0, "abc*def", 40, 1.0f},
        {0, "300x100", 40, 1.0f},
        {0, "0*100", 40, 1.0f},
    };
    for (const Case& c : cases) {
        selectLanguage(c.language);
        engine::Label* l = label(c.box);
        setLabelText(l, std::string(static_cast<std::size_t>(c.chars), 'a'));
        EXPECT_FLOAT_EQ(l->getScale(), c.scale) << "box \"" << c.box << "\" language " << c.language;
    }
}

TEST_F(LabelSettersTest, SettersByIdAndInAGivenBox) {
    writeTextTable("exciting.csv", "0\tone two three four five six seven\n1\t" + std::string(40, 'w') + "\n");
    loadTextTable();
    engine::Label* l = label("1000*1000");
    setLabelTextByIdStyled(l, 0, 3);
    EXPECT_EQ(l->getString(), "one two three \nfour five \nsix seven");
    EXPECT_EQ(l->getStringNumLines(), 3);

    // The given box wins over the label's own.
    setLabelTextByIdInBox(l, 1, 200, 200);
    EXPECT_FLOAT_EQ(l->getScale(), 0.5f);
    fitLabelToBox(l, 800, 800);
    EXPECT_FLOAT_EQ(l->getScale(), 1.05f);

    // A bitmap-font label keeps its own font.
    engine::Label* digits = engine::Label::createWithBMFont("fonts/digits.fnt", "");
    setLabelText(digits, "\xE3\x81\x82");
    EXPECT_EQ(digits->getFontName(), "fonts/digits.fnt");
    // Null labels are ignored.
    setLabelText(static_cast<engine::Label*>(nullptr), "x");
    setLabelTextByIdInBox(static_cast<engine::Text*>(nullptr), 0, 1, 1);
}

TEST_F(LabelSettersTest, WidgetTextsAreSetAndFittedAlike) {
    writeTextTable("exciting.csv", "0\tone two three four five six seven\n");
    loadTextTable();
    // A layout's text of font size 20 with its fit box as custom property.
    engine::Text* text = engine::Text::create("", "fonts/any.ttf", 20);
    text->setUserData("300*100");
    setLabelText(text, std::string(40, 'a'));
    EXPECT_FLOAT_EQ(text->getScale(), 0.75f);
    EXPECT_EQ(text->getFontName(), "matching/serverall_west.ttf");

    selectLanguage(16);
    setLabelText(text, "\xE3\x81\x82");
    EXPECT_EQ(text->getFontName(), "matching/server16.ttf");
    EXPECT_FLOAT_EQ(text->getScale(), 1.05f);

    selectLanguage(0);
    setLabelTextByIdStyled(text, 0, 2);
    EXPECT_EQ(text->getString(), "one two three four \nfive six seven");
    // By id in a box: one line of 33 characters, 330 wide.
    setLabelTextByIdInBox(text, 0, 165, 100);
    EXPECT_FLOAT_EQ(text->getScale(), 0.5f);
}

}  // namespace
