/*
 * Turns dispatched touches into widget events and keeps the state that the button, text, bar,
 * check box and scroll view kinds show. A touch enters through the lambdas of one lazily made
 * listener, passes the virtual touchBegan, touchMoved, touchEnded and touchCancelled steps, and
 * leaves through fire() and the click listener. Subclasses hook in at released() or override the
 * steps and call the base. Text sizes come from TextMetrics, through a small per-thread cache for
 * Text. In ScrollView, drags, jumps and animated scrolls meet in moveInner(), which reports a
 * change of position to the scroll listener.
 */
#include "engine/widgets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/log.h"
#include "engine/text_metrics.h"

namespace engine {

namespace {

void appendQuoted(std::string& out, const char* key, const std::string& value) {
    out += ' ';
    out += key;
    out += "=\"" + value + "\"";
}

// Uses %g, so trailing zeros are dropped: key "percent" with 50.0f appends " percent=50".
void appendNumber(std::string& out, const char* key, float value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, " %s=%g", key, value);
    out += buf;
}

// The NaN test has to come first: comparisons with NaN are false, so std::clamp would hand NaN
// back. Infinities clamp normally, to 0 or 100.
float clampPercent(float p) { return std::isnan(p) ? 0.0f : std::clamp(p, 0.0f, 100.0f); }

}  // namespace

// --- Widget

bool Widget::init() { return true; }

// Made when the widget first takes touches: most widgets (labels, pictures) never do.
TouchListener* Widget::listener() {
    if (listener_) return listener_.get();
    listener_ = TouchListener::create();
    // The listener dies with the widget and is unregistered before that, so a raw pointer is safe.
    listener_->onBegan = [this](const Touch& t) {
        // A handler may remove this widget from its parent and drop the last other reference; this
        // one keeps it alive until the step has returned. The other three lambdas do the same.
        Ref<Widget> keep(this);
        return touchBegan(t);
    };
    listener_->onMoved = [this](const Touch& t) {
        Ref<Widget> keep(this);
        touchMoved(t);
    };
    listener_->onEnded = [this](const Touch& t) {
        Ref<Widget> keep(this);
        touchEnded(t);
    };
    listener_->onCancelled = [this](const Touch& t) {
        Ref<Widget> keep(this);
        touchCancelled(t);
    };
    // setSwallowTouches may have run before the listener existed, when it could only store the
    // flag, so the flag is carried over here.
    listener_->swallowTouches = swallow_;
    return listener_.get();
}

Widget::~Widget() { unregisterListener(); }

// Appends only what differs from the defaults, so a plain enabled widget adds nothing to the
// node's own text.
void Widget::describe(std::string& out) const {
    Node::describe(out);
    if (touchEnabled_) out += swallow_ ? " touch" : " touch(passes)";
    if (!enabled_) out += " disabled";
    if (!bright_) out += " unbright";
}

void Widget::onEnter() {
    Node::onEnter();
    if (touchEnabled_) registerListener();
}

// The highlight is cleared so that a widget taken out while held does not come back looking
// pressed. lostToDrag_ may stay set, because the next touchBegan resets it.
void Widget::onExit() {
    unregisterListener();
    highlighted_ = false;
    Node::onExit();
}

void Widget::registerListener() {
    auto& d = TouchDispatcher::instance();
    TouchListener* listener = this->listener();
    // onEnter and setTouchEnabled both lead here; the check keeps the listener from being added
    // twice.
    if (!d.hasListener(listener)) d.addListenerWithSceneGraphPriority(listener, this);
}

void Widget::unregisterListener() {
    // Tests listener_ directly instead of calling listener(), which would create one just to
    // remove it.
    if (listener_) TouchDispatcher::instance().removeListener(listener_.get());
}

void Widget::setTouchEnabled(bool on) {
    if (on == touchEnabled_) return;
    touchEnabled_ = on;
    // Outside the running scene only the flag changes; onEnter registers the listener later if the
    // flag is still set.
    if (!isRunning()) return;
    if (on) {
        registerListener();
    } else {
        unregisterListener();
        highlighted_ = false;
    }
}

void Widget::setSwallowTouches(bool on) {
    swallow_ = on;
    if (listener_) listener_->swallowTouches = on;
}

bool Widget::hitTest(Vec2 worldPoint) const {
    const Size& s = getContentSize();
    // Written as a negated test so that a NaN dimension fails as well as a zero or negative one. A
    // widget without a size can therefore never be touched.
    if (!(s.width > 0 && s.height > 0)) return false;
    if (!Rect(0, 0, s.width, s.height).containsPoint(convertToNodeSpace(worldPoint))) return false;
    // Content scrolled out of a view still has a valid box of its own, so each enclosing scroll
    // view must contain the point too. Without this walk, clipped buttons would react outside the
    // visible area.
    for (const Node* p = getParent(); p; p = p->getParent())
        if (auto* view = dynamic_cast<const ScrollView*>(p); view && !view->hitTest(worldPoint)) return false;
    return true;
}

void Widget::fire(TouchEventType type) {
    // A copy: the listener may replace itself.
    if (TouchEventListener fn = touchListener_) fn(this, type);
}

bool Widget::touchBegan(const Touch& t) {
    // A refused touch returns before any state changes, so the positions and the highlight of the
    // previous touch stay as they were.
    if (!enabled_ || !isVisibleInTree() || !hitTest(t.location)) return false;
    // The positions and flags are set before fire(), so the listener can already read them during
    // Began.
    beganAt_ = movedAt_ = t.location;
    highlighted_ = true;
    lostToDrag_ = false;
    fire(TouchEventType::Began);
    return true;
}

// Tells whether this widget must give up its touch. The distance is in world units and strict:
// from (100,100) to (109,112) is exactly 15 and still a tap, while (100,116) is 16 and a drag if a
// qualifying view encloses the widget.
bool Widget::isDragOfScrollView(const Touch& t) const {
    // A swallowing widget does not share its touch, so there is no drag to lose it to. A scroll
    // view is left out because it handles its own drags.
    if (swallow_ || dynamic_cast<const ScrollView*>(this)) return false;
    if (t.location.distance(beganAt_) <= kDragThreshold) return false;
    for (const Node* p = getParent(); p; p = p->getParent())
        if (auto* view = dynamic_cast<const ScrollView*>(p);
            view && view->isTouchEnabled() && view->getDirection() != ScrollDirection::None)
            return true;
    return false;
}

void Widget::touchMoved(const Touch& t) {
    // The loss is final for this touch: moving back to the start neither restores the highlight
    // nor sends Moved, and movedAt_ stays at the point where the drag was recognised.
    if (lostToDrag_) return;
    movedAt_ = t.location;
    if (isDragOfScrollView(t)) {
        lostToDrag_ = true;
        highlighted_ = false;
        fire(TouchEventType::Cancelled);
        return;
    }
    // Follows the finger in both directions: sliding off drops the pressed look, sliding back in
    // restores it.
    highlighted_ = hitTest(t.location);
    fire(TouchEventType::Moved);
}

void Widget::touchEnded(const Touch& t) {
    endedAt_ = t.location;
    highlighted_ = false;
    // Cancelled was already sent when the drag took over, so the end of the touch only resets the
    // flag. Going on would send a second closing event, or a click.
    if (lostToDrag_) {
        lostToDrag_ = false;
        return;
    }
    // enabled_ is tested again because a listener may have disabled the widget while it was held.
    if (!enabled_ || !hitTest(t.location)) {
        fire(TouchEventType::Cancelled);
        return;
    }
    // The order matters: released() updates the widget's own state first, so the Ended and click
    // listeners see the result, such as a check box that is already toggled.
    released();
    fire(TouchEventType::Ended);
    if (ClickListener fn = clickListener_) fn(this);
}

void Widget::touchCancelled(const Touch& t) {
    endedAt_ = t.location;
    highlighted_ = false;
    if (lostToDrag_) {
        lostToDrag_ = false;
        return;
    }
    fire(TouchEventType::Cancelled);
}

// --- Button

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    Button* b = makeObject<Button>();
    if (b) b->loadTextures(normal, pressed, disabled);
    return b;
}

bool Button::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    setAnchorPoint({0.5f, 0.5f});
    // Gives each button an empty title from the start; describe() leaves it out until it has text.
    ensureTitle();
    return true;
}

void Button::describe(std::string& out) const {
    Widget::describe(out);
    if (!getCurrentImage().empty()) appendQuoted(out, "image", getCurrentImage());
    if (Text* t = getTitleRenderer(); t && !t->getString().empty()) appendQuoted(out, "title", t->getString());
}

void Button::setContentSize(const Size& s) {
    Widget::setContentSize(s);
    // Only a title made by ensureTitle() is centred again; one handed over keeps its own position.
    // For a size of 100 by 40 the made title goes to (50, 20).
    if (Text* t = getTitleRenderer(); t && titleMade_) t->setPosition(s.width / 2, s.height / 2);
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    normal_ = normal;
    pressed_ = pressed;
    disabled_ = disabled;
}

// An empty name falls through to the next choice: a button that is not bright and has no disabled
// image still shows the pressed one while held, and otherwise the normal one.
const std::string& Button::getCurrentImage() const {
    if (!isBright() && !disabled_.empty()) return disabled_;
    if (isHighlighted() && !pressed_.empty()) return pressed_;
    return normal_;
}

Text* Button::getTitleRenderer() const {
    // A layout's title arrives after the one made at creation: the front-most one counts.
    const auto& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if ((*it)->getName() == "Text")
            if (auto* t = dynamic_cast<Text*>(*it)) return t;
    return nullptr;
}

// The title setters go through here, so setting text, font or colour on a button whose title was
// removed makes a new centred one. The getters use getTitleRenderer() and create nothing.
Text* Button::ensureTitle() {
    if (Text* t = getTitleRenderer()) return t;
    Text* t = Text::create();
    if (!t) return nullptr;
    t->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(t, 0, "Text");
    titleMade_ = true;
    return t;
}

void Button::setTitleRenderer(Text* t) {
    // Detaching t from another parent below could release its last reference; this one holds it
    // until it is a child here.
    Ref<Text> keep(t);
    titleMade_ = false;
    // The old titles are collected first, because removing a child while looping over
    // getChildren() would change the list being walked.
    std::vector<Node*> old;
    for (Node* c : getChildren())
        if (c != t && c->getName() == "Text" && dynamic_cast<Text*>(c)) old.push_back(c);
    for (Node* c : old) removeChild(c);
    if (!t) return;
    if (t->getParent() != this) {
        // Detaches without cleanup, since the title is only moving to a new parent. Its own
        // z-order is kept when it is added below.
        t->removeFromParentAndCleanup(false);
        addChild(t, t->getLocalZOrder());
    }
    t->setName("Text");
}

void Button::setTitleText(const std::string& text) {
    if (Text* t = ensureTitle()) t->setString(text);
}

std::string Button::getTitleText() const {
    Text* t = getTitleRenderer();
    return t ? t->getString() : std::string();
}

void Button::setTitleFontName(const std::string& name) {
    if (Text* t = ensureTitle()) t->setFontName(name);
}

void Button::setTitleFontSize(float size) {
    if (Text* t = ensureTitle()) t->setFontSize(size);
}

float Button::getTitleFontSize() const {
    Text* t = getTitleRenderer();
    return t ? t->getFontSize() : 0.0f;
}

void Button::setTitleColor(const Color3B& c) {
    // Color3B carries no alpha, so the title becomes fully opaque even if its earlier colour was
    // translucent.
    if (Text* t = ensureTitle()) t->setTextColor(Color4B(c.r, c.g, c.b, 255));
}

// --- Text

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    Text* t = makeObject<Text>();
    if (!t) return nullptr;
    t->fontName_ = fontName;
    // A refused size leaves the default font size in place, and creation still succeeds.
    t->setFontSize(fontSize);
    t->setString(text);
    return t;
}

bool Text::init() {
    if (!Widget::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    relayout();
    return true;
}

void Text::describe(std::string& out) const {
    Widget::describe(out);
    appendQuoted(out, "text", text_);
    if (!fontName_.empty()) appendQuoted(out, "font", fontName_);
    appendNumber(out, "fontSize", fontSize_);
    if (area_.width > 0 || area_.height > 0) {
        char buf[80];
        std::snprintf(buf, sizeof buf, " area=(%g,%g)", area_.width, area_.height);
        out += buf;
    }
    // The colour is written only when it differs from a default-constructed Color4B.
    if (!(textColor_ == Color4B())) {
        char buf[80];
        std::snprintf(buf, sizeof buf, " textColor=(%d,%d,%d,%d)", textColor_.r, textColor_.g, textColor_.b,
                      textColor_.a);
        out += buf;
    }
}

void Text::setString(const std::string& text) {
    text_ = text;
    relayout();
}

void Text::setFontSize(float size) {
    // The negated comparison also catches NaN. A refused size keeps the old one and its layout.
    if (!(size > 0) || !std::isfinite(size)) {
        TC_WARN("text '%s': font size %g refused", printable(getName()).c_str(), size);
        return;
    }
    fontSize_ = size;
    relayout();
}

void Text::setTextAreaSize(const Size& s) {
    // A negative or broken dimension means unbounded.
    auto fix = [](float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; };
    area_ = Size(fix(s.width), fix(s.height));
    relayout();
}

namespace {
// The last layouts, by text, font size and box: the labels of a long list are mostly the same texts,
// and a label is laid out again at each of its settings.
struct LaidOutText {
    std::string text;
    float fontSize = 0;
    Size area;
    int lines = 0;
    Size size;
    bool used = false;
};
constexpr std::size_t kLaidOutSlots = 64;

// A direct-mapped cache: each key has a single slot, and a different key that hashes there
// replaces it. The returned reference stays valid, but a later call on the same thread may
// overwrite what it refers to, so callers should copy what they need at once. The font name is not
// part of the key because the layout does not depend on it.
const LaidOutText& laidOut(const std::string& text, float fontSize, const Size& area) {
    // One table per thread, so lookups need no lock.
    thread_local std::array<LaidOutText, kLaidOutSlots> slots;
    // The different multipliers keep the parts from cancelling: with a plain xor, equal width and
    // height would contribute nothing.
    const std::size_t h = std::hash<std::string_view>{}(text) ^ (std::hash<float>{}(fontSize) * 31) ^
                          (std::hash<float>{}(area.width) * 131) ^ (std::hash<float>{}(area.height) * 1031);
    LaidOutText& slot = slots[h % kLaidOutSlots];
    // The hash only picks the slot, so the whole key is compared. The used flag keeps a slot that
    // was never filled from counting as a match, and the string comparison comes last as the
    // costliest.
    if (slot.used && slot.fontSize == fontSize && slot.area.width == area.width &&
        slot.area.height == area.height && slot.text == text)
        return slot;
    TextLayout l = TextMetrics::layout(text, fontSize, area);
    slot.text = text;
    slot.fontSize = fontSize;
    slot.area = area;
    slot.lines = static_cast<int>(l.lines.size());
    slot.size = l.size;
    slot.used = true;
    return slot;
}
}  // namespace

// Must run after each change of text_, fontSize_ or area_, or the line count and content size go
// stale. It also replaces a content size that was set from outside.
void Text::relayout() {
    const LaidOutText& l = laidOut(text_, fontSize_, area_);
    lines_ = l.lines;
    Widget::setContentSize(l.size);
}

// --- ImageView

ImageView* ImageView::create(const std::string& image, TextureSource source) {
    ImageView* v = makeObject<ImageView>();
    if (v) v->loadTexture(image, source);
    return v;
}

bool ImageView::init() {
    if (!Widget::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void ImageView::describe(std::string& out) const {
    Widget::describe(out);
    if (!image_.empty()) appendQuoted(out, source_ == TextureSource::Frame ? "frame" : "image", image_);
}

void ImageView::loadTexture(const std::string& name, TextureSource source) {
    image_ = name;
    source_ = source;
}

// --- LoadingBar

LoadingBar* LoadingBar::create(const std::string& image, float percent) {
    LoadingBar* b = makeObject<LoadingBar>();
    if (!b) return nullptr;
    b->image_ = image;
    // Goes through setPercent, so a percent given at creation is clamped like one set later.
    b->setPercent(percent);
    return b;
}

bool LoadingBar::init() {
    if (!Widget::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void LoadingBar::describe(std::string& out) const {
    Widget::describe(out);
    if (!image_.empty()) appendQuoted(out, "image", image_);
    appendNumber(out, "percent", percent_);
    if (direction_ == LoadingBarDirection::Right) out += " fromRight";
}

void LoadingBar::setPercent(float percent) { percent_ = clampPercent(percent); }

// --- TextBMFont

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fontFile) {
    TextBMFont* t = makeObject<TextBMFont>();
    if (!t) return nullptr;
    t->fontFile_ = fontFile;
    t->setString(text);
    return t;
}

bool TextBMFont::init() {
    if (!Widget::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    // Gives the new widget the measured size of an empty text before any string is set.
    setString("");
    return true;
}

void TextBMFont::describe(std::string& out) const {
    Widget::describe(out);
    appendQuoted(out, "text", text_);
    if (!fontFile_.empty()) appendQuoted(out, "font", fontFile_);
}

void TextBMFont::setString(const std::string& text) {
    text_ = text;
    // Measured at the fixed nominal size and without a box, so lines are not wrapped to a width.
    // The font file plays no part, which is why setFontFile needs no new measurement.
    setContentSize(TextMetrics::layout(text_, kNominalFontSize).size);
}

// --- CheckBox

CheckBox* CheckBox::create(const std::string& background, const std::string& cross) {
    CheckBox* c = makeObject<CheckBox>();
    if (c) c->loadTextures(background, cross);
    return c;
}

bool CheckBox::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void CheckBox::describe(std::string& out) const {
    Widget::describe(out);
    if (!background_.empty()) appendQuoted(out, "image", background_);
    if (!cross_.empty()) appendQuoted(out, "cross", cross_);
    if (selected_) out += " selected";
}

void CheckBox::loadTextures(const std::string& background, const std::string& cross) {
    background_ = background;
    cross_ = cross;
}

// Runs only for a touch released inside an enabled box, so a cancelled touch or one lost to a drag
// does not toggle. The state flips before the listener is called, and the listener is copied
// because it may replace itself.
void CheckBox::released() {
    selected_ = !selected_;
    if (CheckBoxListener fn = listener_) fn(this, selected_ ? CheckBoxEventType::Selected : CheckBoxEventType::Unselected);
}

// --- ScrollView

namespace {

// Moves the inner container from where it is when started to a target, optionally slowing down.
class AutoScroll : public ActionInterval {
public:
    static AutoScroll* create(float seconds, Vec2 to, bool attenuated) {
        AutoScroll* a = makeObject<AutoScroll>(seconds, to, attenuated);
        return a;
    }
    bool init(float seconds, Vec2 to, bool attenuated) {
        to_ = to;
        attenuated_ = attenuated;
        return initWithDuration(seconds);
    }
    // The start point is read here and not at creation, so the scroll begins wherever the
    // container is by then. With a target that is not a ScrollView, view_ stays null and update()
    // does nothing.
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        view_ = dynamic_cast<ScrollView*>(target);
        if (view_) from_ = view_->getInnerContainerPosition();
    }
    void update(float t) override {
        if (!view_ || ended_) return;
        // Cubic ease-out: halfway through, at t = 0.5, k is 1 - 0.125 = 0.875, so most of the way
        // is covered early.
        float k = attenuated_ ? 1.0f - std::pow(1.0f - t, 3.0f) : t;
        // The last step uses to_ itself, so rounding in the interpolation cannot leave the
        // container slightly off.
        view_->moveInner(t >= 1.0f ? to_ : from_ + (to_ - from_) * k);
        if (t >= 1.0f) {
            ended_ = true;
            view_->fireScroll(ScrollEventType::Ended);
        }
    }
    void stop() override {
        view_ = nullptr;
        ActionInterval::stop();
    }
    // The copy gets the duration, target and easing, but not the view or start point, which it
    // takes when it is started.
    AutoScroll* clone() const override { return create(duration_, to_, attenuated_); }

private:
    ScrollView* view_ = nullptr;
    Vec2 from_, to_;
    bool attenuated_ = false;
    bool ended_ = false;
};

}  // namespace

bool ScrollView::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    inner_ = Node::create();
    if (!inner_) return false;
    addChild(inner_.get(), 0, "InnerContainer");
    return true;
}

void ScrollView::describe(std::string& out) const {
    Widget::describe(out);
    // Indexed by the value of ScrollDirection, so the order must match that enum.
    static const char* const kNames[] = {"none", "vertical", "horizontal", "both"};
    out += " dir=";
    out += kNames[static_cast<int>(direction_)];
    char buf[96];
    const Size& s = inner_->getContentSize();
    const Vec2& p = inner_->getPosition();
    std::snprintf(buf, sizeof buf, " inner=(%g,%g) at (%g,%g)", s.width, s.height, p.x, p.y);
    out += buf;
}

void ScrollView::setContentSize(const Size& s) {
    // The distance of the inner top edge from the view's top, before the view changes.
    float topGap = getContentSize().height - (inner_ ? inner_->getPositionY() + inner_->getContentSize().height : 0);
    Widget::setContentSize(s);
    // inner_ is null until init() has made it, and a size set before then has no container to
    // adjust.
    if (!inner_) return;
    Size in = inner_->getContentSize();
    in = Size(std::max(in.width, s.width), std::max(in.height, s.height));
    inner_->setContentSize(in);
    // With a view 100 high and an inner height of 300 at y = -200, the top gap is 0; growing the
    // view to 150 gives y = 150 - 300 - 0 = -150, and the top edges still meet. The position is
    // set directly, so resizing the view sends no Scrolling event.
    inner_->setPosition(clampPosition(Vec2(inner_->getPositionX(), s.height - in.height - topGap)));
}

void ScrollView::setInnerContainerSize(const Size& s) {
    const Size& view = getContentSize();
    float topGap = view.height - (inner_->getPositionY() + inner_->getContentSize().height);
    Size in(std::max(s.width, view.width), std::max(s.height, view.height));
    // The size must change before the position, because clampPosition() reads the bounds from it.
    // With a view of 100 and an inner height of 300 at y = -150, the gap is -50; growing to 400
    // gives y = 100 - 400 + 50 = -250, which still shows the content 50 below its top.
    inner_->setContentSize(in);
    moveInner(clampPosition(Vec2(inner_->getPositionX(), view.height - in.height - topGap)));
}

void ScrollView::setInnerContainerPosition(const Vec2& p) { moveInner(p); }

// A view of 100 over an inner height of 300 gives -200. The cap at 0 covers content that is no
// larger than the view and keeps the low bound from passing the high one, which std::clamp
// requires.
Vec2 ScrollView::minPosition() const {
    const Size& view = getContentSize();
    const Size& in = inner_->getContentSize();
    return Vec2(std::min(0.0f, view.width - in.width), std::min(0.0f, view.height - in.height));
}

Vec2 ScrollView::clampPosition(Vec2 p) const {
    Vec2 lo = minPosition();
    return Vec2(std::clamp(p.x, lo.x, 0.0f), std::clamp(p.y, lo.y, 0.0f));
}

Vec2 ScrollView::verticalTarget(float percent) const {
    // Vertical percent counts from the top, where y is lowest: with a minimum of -200, 0 gives
    // -200, 25 gives -150 and 100 gives 0. x stays where it is.
    float y = minPosition().y * (1.0f - clampPercent(percent) / 100.0f);
    return Vec2(inner_->getPositionX(), y);
}

Vec2 ScrollView::horizontalTarget(float percent) const {
    // Runs the opposite way to the vertical case, since the left edge is at x = 0: with a minimum
    // of -200, 25 gives -50.
    float x = minPosition().x * clampPercent(percent) / 100.0f;
    return Vec2(x, inner_->getPositionY());
}

void ScrollView::moveInner(const Vec2& p) {
    // No change means no event, so a scroll to the current position sends Ended without any
    // Scrolling.
    if (p == inner_->getPosition()) return;
    inner_->setPosition(p);
    fireScroll(ScrollEventType::Scrolling);
}

void ScrollView::fireScroll(ScrollEventType type) {
    if (ScrollListener fn = scrollListener_) fn(this, type);
}

void ScrollView::jumpToPercentVertical(float percent) {
    stopAutoScroll();
    moveInner(verticalTarget(percent));
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    stopAutoScroll();
    moveInner(horizontalTarget(percent));
}

void ScrollView::scrollTo(Vec2 target, float seconds, bool attenuated) {
    // Animated scrolls in both directions share one tag, so a new one replaces the one running,
    // even along the other axis. The replaced scroll sends no Ended, as AutoScroll sends it only
    // on reaching its end.
    stopAutoScroll();
    // Zero, negative and NaN durations all take the immediate path, which still sends Ended so
    // that listeners waiting for it are served.
    if (!(seconds > 0)) {
        moveInner(target);
        fireScroll(ScrollEventType::Ended);
        return;
    }
    if (AutoScroll* a = AutoScroll::create(seconds, target, attenuated)) {
        a->setTag(kAutoScrollTag);
        runAction(a);
    }
}

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
    scrollTo(verticalTarget(percent), seconds, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float seconds, bool attenuated) {
    scrollTo(horizontalTarget(percent), seconds, attenuated);
}

void ScrollView::stopAutoScroll() { stopAllActionsByTag(kAutoScrollTag); }

bool ScrollView::isAutoScrolling() const { return getActionByTag(kAutoScrollTag) != nullptr; }

float ScrollView::getScrolledPercentVertical() const {
    float lo = minPosition().y;
    // The inverse of verticalTarget(): y = -150 with a minimum of -200 gives (1 - 0.75) * 100 =
    // 25. The test avoids dividing by zero when nothing can scroll, and the clamp covers positions
    // placed outside the bounds.
    return lo < 0 ? clampPercent((1.0f - inner_->getPositionY() / lo) * 100.0f) : 0.0f;
}

float ScrollView::getScrolledPercentHorizontal() const {
    float lo = minPosition().x;
    return lo < 0 ? clampPercent(inner_->getPositionX() / lo * 100.0f) : 0.0f;
}

bool ScrollView::touchBegan(const Touch& t) {
    if (!Widget::touchBegan(t)) return false;
    // A taken touch stops the animation so that it does not work against the finger; a refused one
    // leaves it running.
    stopAutoScroll();
    dragged_ = false;
    return true;
}

void ScrollView::touchMoved(const Touch& t) {
    // The drag in the view's own space, so that a scaled or rotated view follows the finger.
    Vec2 d = convertToNodeSpace(t.location) - convertToNodeSpace(t.previousLocation);
    // Movement along an axis that does not scroll is dropped; None drops both, so the view stays
    // still but its touch events go on.
    if (direction_ == ScrollDirection::Vertical || direction_ == ScrollDirection::None) d.x = 0;
    if (direction_ == ScrollDirection::Horizontal || direction_ == ScrollDirection::None) d.y = 0;
    Vec2 before = inner_->getPosition();
    if (d.x != 0 || d.y != 0) moveInner(clampPosition(before + d));
    // Compares positions instead of trusting the finger: pulling against a bound moves nothing, so
    // it does not count as a drag and brings no Ended scroll event.
    if (!(inner_->getPosition() == before)) dragged_ = true;
    Widget::touchMoved(t);
}

void ScrollView::endDrag() {
    if (!dragged_) return;
    // Cleared before the event, so each drag reports its end once.
    dragged_ = false;
    fireScroll(ScrollEventType::Ended);
}

void ScrollView::touchEnded(const Touch& t) {
    // The base step comes first, so the widget's own Ended or Cancelled event, and any click,
    // precede the scroll's Ended.
    Widget::touchEnded(t);
    endDrag();
}

void ScrollView::touchCancelled(const Touch& t) {
    Widget::touchCancelled(t);
    endDrag();
}

}  // namespace engine
