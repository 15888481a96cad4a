/*
 * Keeps a label's text, font and box, and derives its line count and content size from them. The
 * setters here that affect measurement end in relayout, which asks TextMetrics for the layout, so
 * both values stay in step with the text. Bad font sizes are turned away before anything is
 * stored, leaving the label as it was.
 */
#include "engine/label.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/sprites.h"
#include "engine/text_metrics.h"

namespace engine {

namespace {
// NaN fails the first test and infinity the second.
bool validSize(float s) { return s > 0 && std::isfinite(s); }

const char* kindName(Label::Kind k) {
    switch (k) {
        case Label::Kind::TTF: return "ttf";
        case Label::Kind::SystemFont: return "system";
        case Label::Kind::BMFont: return "bmfont";
    }
    return "?";
}
}  // namespace

// The longer init ends here once its fields are set, because relayout measures with them.
bool Label::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    relayout();
    return true;
}

bool Label::init(Kind kind, const std::string& text, const std::string& font, float fontSize,
                 const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    // A system font may have an empty name; the other kinds need a font file.
    if (kind != Kind::SystemFont && font.empty()) {
        TC_ERROR("label: no font file for \"%s\"", printable(text).c_str());
        return false;
    }
    if (!validSize(fontSize)) {
        TC_ERROR("label: bad font size %g for \"%s\"", static_cast<double>(fontSize), printable(text).c_str());
        return false;
    }
    kind_ = kind;
    text_ = text;
    font_ = font;
    fontSize_ = fontSize;
    // A negative side becomes 0, which describe treats as no box.
    dimensions_ = Size(std::max(0.0f, dimensions.width), std::max(0.0f, dimensions.height));
    hAlign_ = h;
    vAlign_ = v;
    return init();
}

void Label::relayout() {
    // Empty text has no lines and is not measured; the label takes the size of its box, which is
    // zero when no box is set.
    if (text_.empty()) {
        lines_ = 0;
        setContentSize(dimensions_);
        return;
    }
    TextLayout l = TextMetrics::layout(text_, fontSize_, dimensions_);
    lines_ = static_cast<int>(l.lines.size());
    setContentSize(l.size);
}

void Label::setString(const std::string& text) {
    // The same text would give the same layout, so measuring is skipped.
    if (text == text_) return;
    text_ = text;
    relayout();
}

// Both parts of the config are checked before the first assignment, so a rejected one keeps the
// old kind, font and size. An accepted one turns a label of another kind into TTF.
bool Label::setTTFConfig(const TTFConfig& config) {
    if (config.fontFilePath.empty() || !validSize(config.fontSize)) {
        TC_ERROR("label: bad font config (file \"%s\", size %g)", printable(config.fontFilePath).c_str(),
                 static_cast<double>(config.fontSize));
        return false;
    }
    kind_ = Kind::TTF;
    font_ = config.fontFilePath;
    fontSize_ = config.fontSize;
    relayout();
    return true;
}

void Label::setFontSize(float size) {
    if (!validSize(size)) {
        TC_WARN("label: bad font size %g ignored", static_cast<double>(size));
        return;
    }
    fontSize_ = size;
    relayout();
}

void Label::setDimensions(float width, float height) {
    // Negative and non-finite sides both end up as 0: (-5, infinity) gives (0, 0).
    dimensions_ = Size(std::isfinite(width) ? std::max(0.0f, width) : 0.0f,
                       std::isfinite(height) ? std::max(0.0f, height) : 0.0f);
    relayout();
}

// Appends to what Node wrote. Text, font, size and line count are always printed; the parts after
// them appear just when they differ from the plain state.
void Label::describe(std::string& out) const {
    Node::describe(out);
    out += " text=" + dumpQuoted(text_);
    out += formatText(" font=%s:%s size=%g lines=%d", kindName(kind_), dumpQuoted(font_).c_str(),
                      static_cast<double>(fontSize_), lines_);
    if (dimensions_.width > 0 || dimensions_.height > 0)
        out += formatText(" dims=(%g,%g)", static_cast<double>(dimensions_.width),
                          static_cast<double>(dimensions_.height));
    if (hAlign_ != TextHAlignment::Left || vAlign_ != TextVAlignment::Top) {
        // Indexed by the enum values, so the order of these names has to follow that of the
        // enumerators.
        static const char* const h[] = {"left", "center", "right"};
        static const char* const v[] = {"top", "center", "bottom"};
        out += formatText(" align=%s/%s", h[static_cast<int>(hAlign_)], v[static_cast<int>(vAlign_)]);
    }
    if (!(textColor_ == Color4B()))
        out += formatText(" textColor=(%d,%d,%d,%d)", textColor_.r, textColor_.g, textColor_.b, textColor_.a);
    if (outline_.enabled)
        out += formatText(" outline=(%d,%d,%d,%d)x%d", outline_.color.r, outline_.color.g, outline_.color.b,
                          outline_.color.a, outline_.size);
    if (shadow_.enabled)
        out += formatText(" shadow=(%d,%d,%d,%d)@(%g,%g)", shadow_.color.r, shadow_.color.g, shadow_.color.b,
                          shadow_.color.a, static_cast<double>(shadow_.offset.width),
                          static_cast<double>(shadow_.offset.height));
}

}  // namespace engine
