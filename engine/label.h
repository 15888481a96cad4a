#pragma once
// Text labels. Nothing is drawn: a label keeps its text, font and styling, and its content size and line
// count come from the deterministic text metrics (text_metrics.h).
#include <string>

#include "engine/geometry.h"
#include "engine/node.h"

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

struct TTFConfig {
    std::string fontFilePath;
    float fontSize = 12;
};

class Label : public Node {
public:
    enum class Kind { TTF, SystemFont, BMFont };
    // Bitmap fonts carry their own size; with no art, they all get this one.
    static constexpr float kBMFontNominalSize = 24;

    // An empty label in the system font.
    static Label* create() { return makeObject<Label>(); }
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = {}, TextHAlignment h = TextHAlignment::Left,
                                TextVAlignment v = TextVAlignment::Top) {
        return makeObject<Label>(Kind::TTF, text, fontFile, fontSize, dimensions, h, v);
    }
    static Label* createWithTTF(const TTFConfig& config, const std::string& text,
                                TextHAlignment h = TextHAlignment::Left, float maxLineWidth = 0) {
        return makeObject<Label>(Kind::TTF, text, config.fontFilePath, config.fontSize, Size(maxLineWidth, 0), h,
                                 TextVAlignment::Top);
    }
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = {}, TextHAlignment h = TextHAlignment::Left,
                                       TextVAlignment v = TextVAlignment::Top) {
        return makeObject<Label>(Kind::SystemFont, text, fontName, fontSize, dimensions, h, v);
    }
    static Label* createWithBMFont(const std::string& fontFile, const std::string& text,
                                   TextHAlignment h = TextHAlignment::Left, float maxLineWidth = 0) {
        return makeObject<Label>(Kind::BMFont, text, fontFile, kBMFontNominalSize, Size(maxLineWidth, 0), h,
                                 TextVAlignment::Top);
    }
    bool init() override;
    bool init(Kind kind, const std::string& text, const std::string& font, float fontSize, const Size& dimensions,
              TextHAlignment h, TextVAlignment v);

    const char* typeName() const override { return "Label"; }
    void describe(std::string& out) const override;

    Kind getKind() const { return kind_; }
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    // The font file (TTF, bitmap font) or the system font's name.
    void setFontName(const std::string& font) { font_ = font; }
    const std::string& getFontName() const { return font_; }
    // Makes the label a TTF label; a config without a file or with a size <= 0 is refused.
    bool setTTFConfig(const TTFConfig& config);
    TTFConfig getTTFConfig() const { return {font_, fontSize_}; }
    // Sizes <= 0 are refused.
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    // A width > 0 wraps lines; a height > 0 fixes the height. 0 means: as the text needs.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return dimensions_; }
    void setMaxLineWidth(float width) { setDimensions(width, dimensions_.height); }

    void setAlignment(TextHAlignment h) { hAlign_ = h; }
    void setAlignment(TextHAlignment h, TextVAlignment v) { hAlign_ = h; vAlign_ = v; }
    void setHorizontalAlignment(TextHAlignment h) { hAlign_ = h; }
    void setVerticalAlignment(TextVAlignment v) { vAlign_ = v; }
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }

    void setTextColor(const Color4B& c) { textColor_ = c; }
    const Color4B& getTextColor() const { return textColor_; }

    struct Outline {
        bool enabled = false;
        Color4B color;
        int size = 0;
    };
    struct Shadow {
        bool enabled = false;
        Color4B color{0, 0, 0, 255};
        Size offset{2, -2};
        int blur = 0;
    };
    void enableOutline(const Color4B& color, int size = 1) { outline_ = {true, color, size}; }
    void enableShadow(const Color4B& color = {0, 0, 0, 255}, const Size& offset = {2, -2}, int blur = 0) {
        shadow_ = {true, color, offset, blur};
    }
    // Turns outline and shadow off.
    void disableEffect() { outline_ = {}; shadow_ = {}; }
    const Outline& getOutline() const { return outline_; }
    const Shadow& getShadow() const { return shadow_; }

    int getStringNumLines() const { return lines_; }

private:
    void relayout();

    Kind kind_ = Kind::SystemFont;
    std::string text_;
    std::string font_;
    float fontSize_ = 12;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    Color4B textColor_;
    Outline outline_;
    Shadow shadow_;
    int lines_ = 1;
};

}  // namespace engine
