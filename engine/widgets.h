#pragma once
// The widget set: touchable nodes with a content box, and the kinds of widget that layouts hold.
//
// A widget takes touches while touch is enabled and it is running (in the running scene): it registers
// a one-by-one listener with scene-graph priority on entering and removes it on leaving. A touch is
// taken when it begins inside the content box (in world space, after every transform of the widget and
// its ancestors) and inside every enclosing scroll view, and the widget is enabled and visible in the
// tree. Then the touch event listener receives Began, Moved while it moves, and at the end either
// Ended (released inside, still enabled; the click listener follows) or Cancelled (released outside,
// or the touch was cancelled).
//
// A widget that lets touches pass (setSwallowTouches(false)) inside a scroll view that takes touches
// shares its touch with the view. Once that touch has moved more than kDragThreshold from where it
// began, it is the view's drag: the widget gets Cancelled at once and nothing more of that touch, so a
// drag over a button never clicks it.
//
// Every widget's user data (Node::setUserData) is the custom property that layouts carry.
// Containers (Widget used as a panel, ScrollView) are anchored at their lower left corner; the other
// kinds at their centre.
#include <functional>
#include <string>

#include "engine/action.h"
#include "engine/node.h"
#include "engine/touch.h"

namespace engine {

enum class TouchEventType { Began, Moved, Ended, Cancelled };

// Design units a touch may move before it counts as a drag of the scroll view under it: about a
// third of a finger's width, more than a tap wobbles.
inline constexpr float kDragThreshold = 15.0f;

class Widget : public Node {
public:
    using TouchEventListener = std::function<void(Widget*, TouchEventType)>;
    using ClickListener = std::function<void(Widget*)>;

    static Widget* create() { return makeObject<Widget>(); }
    bool init() override;
    ~Widget() override;
    const char* typeName() const override { return "Widget"; }
    void describe(std::string& out) const override;
    void onEnter() override;
    void onExit() override;

    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Swallowing (the default) keeps a taken touch from the listeners behind this widget.
    void setSwallowTouches(bool on);
    bool isSwallowTouches() const { return swallow_; }
    virtual void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    // A widget that is not bright shows its disabled look; it still takes touches.
    virtual void setBright(bool on) { bright_ = on; }
    bool isBright() const { return bright_; }
    // Held down by a touch that is inside.
    bool isHighlighted() const { return highlighted_; }

    // The world point lies in the content box and inside every enclosing scroll view.
    bool hitTest(Vec2 worldPoint) const;

    void addTouchEventListener(TouchEventListener listener) { touchListener_ = std::move(listener); }
    void addClickEventListener(ClickListener listener) { clickListener_ = std::move(listener); }
    // World positions of the current or last touch.
    Vec2 getTouchBeganPosition() const { return beganAt_; }
    Vec2 getTouchMovePosition() const { return movedAt_; }
    Vec2 getTouchEndPosition() const { return endedAt_; }

protected:
    // Touch steps; subclasses extend them and call the base.
    virtual bool touchBegan(const Touch& t);
    virtual void touchMoved(const Touch& t);
    virtual void touchEnded(const Touch& t);
    virtual void touchCancelled(const Touch& t);
    // Released inside: runs before the Ended event and the click listener.
    virtual void released() {}
    void fire(TouchEventType type);

private:
    void registerListener();
    void unregisterListener();
    TouchListener* listener();
    // The touch moved far enough to be the drag of an enclosing scroll view that shares it.
    bool isDragOfScrollView(const Touch& t) const;

    Ref<TouchListener> listener_;
    TouchEventListener touchListener_;
    ClickListener clickListener_;
    bool touchEnabled_ = false;
    bool swallow_ = true;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    // The current touch became a scroll view's drag and was cancelled here.
    bool lostToDrag_ = false;
    Vec2 beganAt_, movedAt_, endedAt_;
};

class Text;

class Button : public Widget {
public:
    static Button* create(const std::string& normal = "", const std::string& pressed = "",
                          const std::string& disabled = "");
    bool init() override;
    const char* typeName() const override { return "Button"; }
    void describe(std::string& out) const override;
    void setContentSize(const Size& s) override;

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled);
    void loadTextureNormal(const std::string& name) { normal_ = name; }
    void loadTexturePressed(const std::string& name) { pressed_ = name; }
    void loadTextureDisabled(const std::string& name) { disabled_ = name; }
    const std::string& getNormalImage() const { return normal_; }
    const std::string& getPressedImage() const { return pressed_; }
    const std::string& getDisabledImage() const { return disabled_; }
    // The image shown now: the disabled one when not bright, the pressed one while held, else normal.
    const std::string& getCurrentImage() const;

    // The title is the child Text named "Text": made at creation, or handed over by a layout.
    Text* getTitleRenderer() const;
    // Replaces the title child with t (which becomes the child named "Text"); null removes the title.
    void setTitleRenderer(Text* t);
    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontName(const std::string& name);
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleColor(const Color3B& c);

private:
    Text* ensureTitle();

    std::string normal_, pressed_, disabled_;
    bool titleMade_ = false;  // the made title is kept at the centre
};

class Text : public Widget {
public:
    static constexpr float kDefaultFontSize = 20;
    static Text* create(const std::string& text = "", const std::string& fontName = "",
                        float fontSize = kDefaultFontSize);
    bool init() override;
    const char* typeName() const override { return "Text"; }
    void describe(std::string& out) const override;

    // The content size follows the text, the font size and the text area.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& name) { fontName_ = name; }
    const std::string& getFontName() const { return fontName_; }
    // A size that is not positive is refused (logged).
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    // 0 in a dimension: unbounded in it (a width > 0 wraps the lines).
    void setTextAreaSize(const Size& s);
    const Size& getTextAreaSize() const { return area_; }
    void setTextColor(const Color4B& c) { textColor_ = c; }
    const Color4B& getTextColor() const { return textColor_; }
    int getStringNumLines() const { return lines_; }

private:
    void relayout();

    std::string text_;
    std::string fontName_;
    float fontSize_ = kDefaultFontSize;
    Size area_;
    Color4B textColor_;
    int lines_ = 1;
};

enum class TextureSource { File, Frame };

class ImageView : public Widget {
public:
    static ImageView* create(const std::string& image = "", TextureSource source = TextureSource::File);
    bool init() override;
    const char* typeName() const override { return "ImageView"; }
    void describe(std::string& out) const override;

    // No art exists: the name is kept and the content size stays as set.
    void loadTexture(const std::string& name, TextureSource source = TextureSource::File);
    const std::string& getImageName() const { return image_; }
    TextureSource getTextureSource() const { return source_; }

private:
    std::string image_;
    TextureSource source_ = TextureSource::File;
};

// The side the bar grows from.
enum class LoadingBarDirection { Left, Right };

class LoadingBar : public Widget, public HasPercentage {
public:
    static LoadingBar* create(const std::string& image = "", float percent = 0);
    bool init() override;
    const char* typeName() const override { return "LoadingBar"; }
    void describe(std::string& out) const override;

    // Clamped to 0..100; a value that is not a number reads as 0.
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    float getPercentage() const override { return percent_; }
    void setPercentage(float percent) override { setPercent(percent); }
    void setDirection(LoadingBarDirection d) { direction_ = d; }
    LoadingBarDirection getDirection() const { return direction_; }
    void loadTexture(const std::string& name) { image_ = name; }
    const std::string& getImageName() const { return image_; }

private:
    std::string image_;
    float percent_ = 0;
    LoadingBarDirection direction_ = LoadingBarDirection::Left;
};

class TextBMFont : public Widget {
public:
    // Bitmap fonts are measured at this size.
    static constexpr float kNominalFontSize = 32;
    static TextBMFont* create(const std::string& text = "", const std::string& fontFile = "");
    bool init() override;
    const char* typeName() const override { return "TextBMFont"; }
    void describe(std::string& out) const override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontFile(const std::string& file) { fontFile_ = file; }
    const std::string& getFontFile() const { return fontFile_; }

private:
    std::string text_;
    std::string fontFile_;
};

enum class CheckBoxEventType { Selected, Unselected };

class CheckBox : public Widget {
public:
    using CheckBoxListener = std::function<void(CheckBox*, CheckBoxEventType)>;
    static CheckBox* create(const std::string& background = "", const std::string& cross = "");
    bool init() override;
    const char* typeName() const override { return "CheckBox"; }
    void describe(std::string& out) const override;

    // Sets the state without telling the listener; a click toggles it and tells the listener.
    void setSelected(bool on) { selected_ = on; }
    bool isSelected() const { return selected_; }
    void addEventListener(CheckBoxListener listener) { listener_ = std::move(listener); }
    void loadTextures(const std::string& background, const std::string& cross);
    const std::string& getBackgroundImage() const { return background_; }
    const std::string& getCrossImage() const { return cross_; }

protected:
    void released() override;

private:
    CheckBoxListener listener_;
    std::string background_, cross_;
    bool selected_ = false;
};

enum class ScrollDirection { None, Vertical, Horizontal, Both };
enum class ScrollEventType { Scrolling, Ended };

// A clipped view onto a larger inner container. Content goes into getInnerContainer(); findChildByName
// on the scroll view reaches it. The inner container's position is its lower left corner in the view:
// (0, view height - inner height) shows the top (vertical percent 0), (0, 0) the bottom (100);
// (0, y) shows the left edge (horizontal percent 0), (view width - inner width, y) the right edge (100).
class ScrollView : public Widget {
public:
    using ScrollListener = std::function<void(ScrollView*, ScrollEventType)>;
    // Tag of the action that runs an animated scroll.
    static constexpr int kAutoScrollTag = 0x5C0011;

    static ScrollView* create() { return makeObject<ScrollView>(); }
    bool init() override;
    const char* typeName() const override { return "ScrollView"; }
    void describe(std::string& out) const override;
    // Keeps the inner container at least as large as the view and its top edge where it was.
    void setContentSize(const Size& s) override;

    void setDirection(ScrollDirection d) { direction_ = d; }
    ScrollDirection getDirection() const { return direction_; }
    Node* getInnerContainer() const { return inner_.get(); }
    // At least the view size; the top edge keeps its distance from the view's top, within the bounds.
    void setInnerContainerSize(const Size& s);
    const Size& getInnerContainerSize() const { return inner_->getContentSize(); }
    // Placed as given (not clamped).
    void setInnerContainerPosition(const Vec2& p);
    const Vec2& getInnerContainerPosition() const { return inner_->getPosition(); }

    // Percent 0..100 (clamped). A jump stops a running scroll.
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    // Moves there over seconds of simulated time (at once when seconds <= 0); attenuated slows down
    // towards the end (1 - (1 - t)^3), otherwise the speed is even. Ends with an Ended event.
    void scrollToPercentVertical(float percent, float seconds, bool attenuated);
    void scrollToPercentHorizontal(float percent, float seconds, bool attenuated);
    void stopAutoScroll();
    bool isAutoScrolling() const;
    // Where the inner container is, as a percent (0 when there is nothing to scroll).
    float getScrolledPercentVertical() const;
    float getScrolledPercentHorizontal() const;

    // Scrolling on every change of the inner position; Ended when a drag or an animated scroll ends.
    void addEventListener(ScrollListener listener) { scrollListener_ = std::move(listener); }
    void setScrollBarWidth(float w) { scrollBarWidth_ = w; }
    float getScrollBarWidth() const { return scrollBarWidth_; }

    // Used by the scroll animation.
    void moveInner(const Vec2& p);
    void fireScroll(ScrollEventType type);

protected:
    bool touchBegan(const Touch& t) override;
    void touchMoved(const Touch& t) override;
    void touchEnded(const Touch& t) override;
    void touchCancelled(const Touch& t) override;

private:
    Vec2 minPosition() const;  // lower bounds; the upper bounds are (0, 0)
    Vec2 clampPosition(Vec2 p) const;
    Vec2 verticalTarget(float percent) const;
    Vec2 horizontalTarget(float percent) const;
    void scrollTo(Vec2 target, float seconds, bool attenuated);
    void endDrag();

    Ref<Node> inner_;
    ScrollDirection direction_ = ScrollDirection::Vertical;
    ScrollListener scrollListener_;
    float scrollBarWidth_ = 4;
    bool dragged_ = false;
};

}  // namespace engine
