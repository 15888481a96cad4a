/*
 * Drives buttons, check boxes, bars, texts and scroll views through simulated touches and time,
 * then compares the events, state and geometry that come out. A test builds a small tree, under
 * the fixture's scene wherever touches are involved, and feeds the director screen positions,
 * which it turns into calls on the listeners the test has attached. Those listeners write into
 * locals or fixture counters, so the order of events can be checked as well as their number. The
 * scroll view tests build on the same button and recording helpers and add a standard list whose
 * inner position runs from -400 to 0.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/widgets.h"
#include "tests/support/fixture.h"

using namespace engine;
using tilecore::testing::EngineTest;

namespace {

using Events = std::vector<TouchEventType>;

class WidgetsTest : public EngineTest {
protected:
    // A button with its lower left corner at (x, y) in its parent.
    Button* button(Node* parent, float x, float y, float w = 100, float h = 50) {
        Button* b = Button::create("btn.png", "btn_down.png", "btn_off.png");
        // With the default anchor the position would be the centre, as the check box test shows:
        // 40 wide at 100 covers 80..120.
        b->setAnchorPoint({0, 0});
        b->setContentSize({w, h});
        b->setPosition(x, y);
        parent->addChild(b);
        return b;
    }
    // The listener holds a reference to the vector, so events has to outlive every touch that can
    // still reach w.
    void record(Widget* w, Events& events) {
        w->addTouchEventListener([&events](Widget*, TouchEventType t) { events.push_back(t); });
    }
    Director& director() { return Director::instance(); }
};

TEST_F(WidgetsTest, ButtonReportsBeganEndedAndClickOrCancelledWhenReleasedOutside) {
    Button* b = button(scene(), 100, 100);
    Events events;
    int clicks = 0;
    record(b, events);
    b->addClickEventListener([&](Widget* w) {
        EXPECT_EQ(w, b);
        ++clicks;
    });

    // The button covers x 100..200, y 100..150. The finger starts inside, leaves to (300, 300) and
    // returns to (110, 110): leaving drops the highlight but not the touch, so a release back
    // inside still ends it with a click.
    EXPECT_TRUE(director().touchBegan({150, 120}));
    EXPECT_TRUE(b->isHighlighted());
    EXPECT_EQ(b->getCurrentImage(), "btn_down.png");
    director().touchMoved({300, 300});
    EXPECT_FALSE(b->isHighlighted());
    director().touchMoved({110, 110});
    EXPECT_TRUE(b->isHighlighted());
    director().touchEnded({110, 110});
    EXPECT_EQ(events, (Events{TouchEventType::Began, TouchEventType::Moved, TouchEventType::Moved,
                              TouchEventType::Ended}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(b->getCurrentImage(), "btn.png");
    // The began position is the first point of the touch; neither the moves nor the release
    // overwrite it.
    EXPECT_EQ(b->getTouchBeganPosition(), Vec2(150, 120));

    events.clear();
    director().touchBegan({150, 120});
    // The right edge is at 200. No move comes before this release, so the button is still
    // highlighted and the choice of Cancelled has to come from the release point itself.
    director().touchEnded({250, 120});  // released outside
    EXPECT_EQ(events, (Events{TouchEventType::Began, TouchEventType::Cancelled}));
    EXPECT_EQ(clicks, 1);

    events.clear();
    director().touchBegan({150, 120});
    // The point is on the button, yet a cancelled touch is never a click.
    director().touchCancelled({150, 120});
    EXPECT_EQ(events, (Events{TouchEventType::Began, TouchEventType::Cancelled}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetsTest, HiddenDisabledOrTouchDisabledWidgetsLetTheTouchThrough) {
    enum class Block { None, HiddenSelf, HiddenParent, Disabled, TouchDisabled, NotSwallowing };
    struct Case {
        Block block;
        bool frontTakes, backTakes;
    };
    // The front button covers 50..150 both ways and lies within the back one's 0..200, so the tap
    // at (60, 60) is over both. A blocked front button must not use up the touch, and only without
    // swallowing do both get it.
    const Case cases[] = {
        {Block::None, true, false},          {Block::HiddenSelf, false, true},
        {Block::HiddenParent, false, true},  {Block::Disabled, false, true},
        {Block::TouchDisabled, false, true}, {Block::NotSwallowing, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.block));
        // The pair of the previous round would otherwise still be in the scene and could take this
        // round's tap.
        scene()->removeAllChildren();
        Widget* back = button(scene(), 0, 0, 200, 200);
        Node* holder = Node::create();
        // The holder is added after the back button, which puts its content in front. It also lets
        // a hidden parent be tested apart from a hidden widget.
        scene()->addChild(holder);
        Widget* front = button(holder, 50, 50);
        switch (c.block) {
            case Block::None: break;
            case Block::HiddenSelf: front->setVisible(false); break;
            case Block::HiddenParent: holder->setVisible(false); break;
            case Block::Disabled: front->setEnabled(false); break;
            case Block::TouchDisabled: front->setTouchEnabled(false); break;
            case Block::NotSwallowing: front->setSwallowTouches(false); break;
        }
        Events frontEvents, backEvents;
        record(front, frontEvents);
        record(back, backEvents);
        director().tap({60, 60});
        EXPECT_EQ(!frontEvents.empty(), c.frontTakes);
        EXPECT_EQ(!backEvents.empty(), c.backTakes);
    }
}

TEST_F(WidgetsTest, HitTestFollowsAScaledAndRotatedParent) {
    // Parent at (100, 100), turned 90 degrees clockwise and doubled: the button's local (x, y) lands at
    // (100 + 2y, 100 - 2x), so its 10 x 20 box covers x 100..140, y 80..100 on the screen.
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setRotation(90);
    parent->setScale(2);
    scene()->addChild(parent);
    Button* b = button(parent, 0, 0, 10, 20);
    struct Case {
        Vec2 p;
        bool hit;
    };
    // Undoing the transform gives local x = (100 - screen y) / 2 and local y = (screen x - 100) /
    // 2. (139, 81) becomes (9.5, 19.5), just inside 10 x 20; (145, 90) has y 22.5, (130, 75) has x
    // 12.5 and (95, 90) has y -2.5, each just outside.
    const Case cases[] = {
        {{130, 90}, true},  {{101, 99}, true},   {{139, 81}, true},
        {{105, 110}, false},  // inside the box the button would have unturned
        {{145, 90}, false}, {{130, 75}, false},  {{95, 90}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        // The direct query and the director's dispatch must agree on the same point, so both are
        // checked. The counter lives for one round, hence a new listener each time.
        EXPECT_EQ(b->hitTest(c.p), c.hit);
        int clicks = 0;
        b->addClickEventListener([&](Widget*) { ++clicks; });
        director().tap(c.p);
        EXPECT_EQ(clicks, c.hit ? 1 : 0);
    }
}

TEST_F(WidgetsTest, AWidgetRemovedInItsOwnEndedHandlerIsSafe) {
    struct Tracked : Button {
        bool* gone = nullptr;
        // The destructor writes through the pointer, so gone has to be set before the object can
        // die.
        ~Tracked() override { *gone = true; }
    };
    bool gone = false;
    Widget* back = button(scene(), 0, 0, 300, 300);
    auto* front = makeObject<Tracked>();
    front->gone = &gone;
    front->setAnchorPoint({0, 0});
    front->setContentSize({100, 100});
    scene()->addChild(front);
    // A reference left over from creation would keep the button alive after its removal, and the
    // flag would then say nothing about who held it last.
    frame();  // only the scene holds the button now
    int frontClicks = 0;
    // The scene's reference goes away while the button is still in the middle of delivering its
    // touch. Something in the dispatch has to hold it until the click has been sent, and let go by
    // the time tap returns, which is when the flag is checked.
    front->addTouchEventListener([&](Widget* w, TouchEventType t) {
        if (t == TouchEventType::Ended) w->removeFromParent();
    });
    front->addClickEventListener([&](Widget*) { ++frontClicks; });
    Events backEvents;
    record(back, backEvents);

    director().tap({50, 50});
    EXPECT_TRUE(gone);
    EXPECT_EQ(frontClicks, 1);  // the click still follows the Ended event
    EXPECT_TRUE(backEvents.empty());
    // The front button no longer exists, so the same point now reaches the one behind. From here
    // on front must not be used.
    director().tap({50, 50});
    EXPECT_EQ(backEvents, (Events{TouchEventType::Began, TouchEventType::Ended}));
}

TEST_F(WidgetsTest, AWidgetOutOfTheSceneOrWithTouchTurnedOffTakesNothing) {
    // The Ref keeps the button alive while it has no parent, so that the same object can be added
    // again.
    Ref<Button> b(button(scene(), 0, 0));
    Events events;
    record(b.get(), events);
    b->removeFromParent();
    // The button is the only widget here, so a false result means that nothing took the touch.
    EXPECT_FALSE(director().tap({10, 10}));
    scene()->addChild(b.get());
    EXPECT_TRUE(director().tap({10, 10}));
    EXPECT_EQ(events.size(), 2u);

    // Turned off while held down: the rest of that touch is not delivered.
    director().touchBegan({10, 10});
    b->setTouchEnabled(false);
    // The earlier tap left two events and this touch's Began is the third. Neither Ended nor
    // Cancelled follows, and the director reports the release as not taken.
    EXPECT_FALSE(director().touchEnded({10, 10}));
    EXPECT_EQ(events.size(), 3u);
    // The dropped touch must leave nothing behind that blocks the next one.
    b->setTouchEnabled(true);
    EXPECT_TRUE(director().tap({10, 10}));
}

TEST_F(WidgetsTest, CheckBoxTogglesOnClickOnly) {
    CheckBox* box = CheckBox::create("box.png", "tick.png");
    box->setContentSize({40, 40});
    box->setPosition(100, 100);  // centred: covers 80..120
    scene()->addChild(box);
    std::vector<CheckBoxEventType> events;
    box->addEventListener([&](CheckBox* c, CheckBoxEventType t) {
        // The state has to change before the event is sent, so that a listener can read the new
        // value from the box.
        EXPECT_EQ(c->isSelected(), t == CheckBoxEventType::Selected);
        events.push_back(t);
    });

    director().tap({100, 100});
    EXPECT_TRUE(box->isSelected());
    director().touchBegan({100, 100});
    director().touchEnded({200, 200});  // released outside
    EXPECT_TRUE(box->isSelected());
    director().tap({85, 115});
    EXPECT_FALSE(box->isSelected());
    box->setSelected(true);  // not a click: no event
    EXPECT_EQ(events, (std::vector<CheckBoxEventType>{CheckBoxEventType::Selected, CheckBoxEventType::Unselected}));
    // The leading space keeps a word such as "unselected" from matching.
    EXPECT_NE(dumpTree(box).find(" selected"), std::string::npos);
}

TEST_F(WidgetsTest, LoadingBarClampsItsPercent) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float in, out;
    };
    // NaN compares false with both limits, so a clamp made of plain comparisons could let it
    // through; it has to come out as 0.
    const Case cases[] = {{-5, 0},      {0, 0},        {42.5f, 42.5f}, {100, 100}, {250, 100},
                          {inf, 100},   {-inf, 0},     {std::nanf(""), 0}};
    LoadingBar* bar = LoadingBar::create("bar.png", 300);
    EXPECT_EQ(bar->getPercent(), 100);
    // The same bar reached through its base type: both setters have to clamp alike.
    HasPercentage* asProgress = bar;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        bar->setPercent(c.in);
        EXPECT_EQ(bar->getPercent(), c.out);
        asProgress->setPercentage(c.in);
        EXPECT_EQ(asProgress->getPercentage(), c.out);
    }
}

// The counters belong to the fixture object, which is new for each test. A test that loops over
// cases has to set them back to 0 itself.
class ScrollViewTest : public WidgetsTest {
protected:
    // A 100 x 200 view onto a 100 x 600 list: the inner y runs from -400 (top shown) to 0 (bottom).
    ScrollView* list() {
        ScrollView* v = ScrollView::create();
        v->setContentSize({100, 200});
        v->setInnerContainerSize({100, 600});
        scene()->addChild(v);
        // Anything other than Scrolling counts as ended, so an unexpected event type would show as
        // a wrong ended count.
        v->addEventListener([this](ScrollView*, ScrollEventType t) {
            (t == ScrollEventType::Scrolling ? scrolling : ended)++;
        });
        return v;
    }
    float y(ScrollView* v) { return v->getInnerContainerPosition().y; }
    int scrolling = 0, ended = 0;
};

TEST_F(ScrollViewTest, StartsAtTheTopAndJumpsToPercents) {
    ScrollView* v = list();
    EXPECT_FLOAT_EQ(y(v), -400);
    EXPECT_FLOAT_EQ(v->getScrolledPercentVertical(), 0);
    struct Case {
        float percent, y;
    };
    // The position is -400 + 4 * percent: 25 gives -300. Percents outside 0..100 are clamped, so
    // -10 lands at the top and 140 at the bottom.
    for (Case c : {Case{100, 0}, Case{25, -300}, Case{-10, -400}, Case{140, 0}}) {
        v->jumpToPercentVertical(c.percent);
        EXPECT_FLOAT_EQ(y(v), c.y) << c.percent;
    }
    // The list grows at the bottom: its top stays where it is.
    v->jumpToPercentVertical(0);
    // The top edge was at -400 + 600 = 200, the view's top. At a height of 800 it stays there only
    // if y becomes 200 - 800 = -600.
    v->setInnerContainerSize({100, 800});
    EXPECT_FLOAT_EQ(y(v), -600);
    v->jumpToPercentVertical(100);  // the top edge 600 above the view's top
    // At y 0 the top edge is at 800, so a height of 1000 needs y = 800 - 1000 = -200. Keeping the
    // position instead of the top would make the visible rows jump.
    v->setInnerContainerSize({100, 1000});
    EXPECT_FLOAT_EQ(y(v), -200);
    // Never smaller than the view.
    v->setInnerContainerSize({10, 10});
    EXPECT_EQ(v->getInnerContainerSize(), Size(100, 200));
}

TEST_F(ScrollViewTest, ScrollsToAPercentInSimulatedTime) {
    struct Case {
        bool attenuated;
        float atQuarter, atHalf;  // inner y after 0.25 s and 0.5 s of a 1 s scroll from -400 to 0
    };
    // Even: -400 + 400 t. Attenuated: -400 + 400 (1 - (1 - t)^3).
    const Case cases[] = {{false, -300, -200}, {true, -400 + 400 * (1 - 0.421875f), -50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attenuated);
        scene()->removeAllChildren();
        // The previous round counted into these same members.
        scrolling = ended = 0;
        ScrollView* v = list();
        v->scrollToPercentVertical(100, 1.0f, c.attenuated);
        EXPECT_TRUE(v->isAutoScrolling());
        advance(0.25);
        EXPECT_NEAR(y(v), c.atQuarter, 0.01);
        advance(0.25);
        EXPECT_NEAR(y(v), c.atHalf, 0.01);
        EXPECT_EQ(ended, 0);
        advance(0.5);
        EXPECT_FLOAT_EQ(y(v), 0);
        EXPECT_EQ(ended, 1);
        EXPECT_FALSE(v->isAutoScrolling());
        EXPECT_EQ(scrolling, 60);  // one change a frame
        // Time that passes after the end must not report the end again.
        advance(0.5);
        EXPECT_EQ(ended, 1);
    }
}

TEST_F(ScrollViewTest, AJumpOrAZeroDurationStopsOrSkipsTheAnimation) {
    ScrollView* v = list();
    // The view and its content are both 100 wide. Even a scroll that moves nothing reports its
    // end, so a caller waiting for it is not left hanging.
    v->scrollToPercentHorizontal(50, 0, false);  // nothing to scroll sideways: ends at once
    EXPECT_EQ(ended, 1);
    v->scrollToPercentVertical(100, 2.0f, false);
    advance(0.5);
    // The jump comes 0.5 s into a 2 s scroll. The 2 s that follow are longer than the 1.5 s left,
    // so an animation still running would move the list or raise the count. A scroll that is cut
    // short reports no end.
    v->jumpToPercentVertical(0);
    advance(2.0);
    EXPECT_FLOAT_EQ(y(v), -400);
    EXPECT_EQ(ended, 1);
}

TEST_F(ScrollViewTest, DraggingScrollsAlongItsDirectionWithinTheBounds) {
    ScrollView* v = list();
    director().touchBegan({50, 100});
    // The finger rises from 100 to 250, so the inner y goes from -400 to -250.
    director().touchMoved({80, 250});  // 150 up; the sideways part is ignored
    EXPECT_EQ(v->getInnerContainerPosition(), Vec2(0, -250));
    // Unclamped, 800 of travel would give y 400. The finger is far outside the 200 high view by
    // now, but the touch stays with the view it began on.
    director().touchMoved({80, 900});  // far past the bottom end
    EXPECT_FLOAT_EQ(y(v), 0);
    // The end is reported when the finger lifts, not when the content reaches its bound.
    EXPECT_EQ(ended, 0);
    director().touchEnded({80, 900});
    EXPECT_EQ(ended, 1);
    EXPECT_FLOAT_EQ(v->getScrolledPercentVertical(), 100);

    // Content outside the view cannot be touched through it.
    v->jumpToPercentVertical(0);
    Button* inside = button(v->getInnerContainer(), 0, 500, 100, 50);  // on screen at y 100..150
    Button* below = button(v->getInnerContainer(), 0, 300, 100, 50);   // on screen at y -100..-50
    // The two listeners add different amounts, so a total of 1 proves that the visible button was
    // clicked and the hidden one was not.
    int clicks = 0;
    inside->addClickEventListener([&](Widget*) { ++clicks; });
    below->addClickEventListener([&](Widget*) { clicks += 100; });
    EXPECT_EQ(v->findChildByName("Text"), inside->getTitleRenderer());
    director().tap({50, 120});
    // This point is inside the lower button's own box, but the view stops at y 0.
    director().tap({50, -80});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollViewTest, ADragOverAButtonThatLetsTouchesPassScrollsAndDoesNotClick) {
    struct Case {
        const char* what;
        bool inView;         // in the scroll view's content, or beside it on the scene
        bool passes;         // lets the touch pass to what lies behind
        ScrollDirection direction;
        float moveBy;        // upwards (after a first 10), then back down to the start
        bool clicks;
        // In the second case the move equals the threshold and still clicks: only a longer one
        // takes the touch from the button. The view follows the finger before that, so its content
        // has moved all the same. Where nothing scrolls, by direction or for want of a view, no
        // distance costs the button its click.
        float scrolledBy;    // of the view's content at the furthest point
    } cases[] = {
        {"a drag in the view", true, true, ScrollDirection::Vertical, 40, false, 40},
        {"a wobble within the threshold", true, true, ScrollDirection::Vertical, kDragThreshold, true, kDragThreshold},
        {"a swallowing button keeps its touch", true, false, ScrollDirection::Vertical, 40, true, 0},
        {"a view that does not scroll", true, true, ScrollDirection::None, 40, true, 0},
        {"no scroll view", false, true, ScrollDirection::Vertical, 40, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene()->removeAllChildren();
        ScrollView* v = list();
        v->setDirection(c.direction);
        v->jumpToPercentVertical(50);  // room to scroll both ways: the inner y is -200
        // On screen at y 40..90 either way.
        Button* b = c.inView ? button(v->getInnerContainer(), 0, 240, 100, 50) : button(scene(), 200, 40, 100, 50);
        b->setSwallowTouches(!c.passes);
        Events events;
        int clicks = 0;
        record(b, events);
        b->addClickEventListener([&](Widget*) { ++clicks; });
        const Vec2 start = b->worldPosition();
        const float innerY = y(v);

        ASSERT_TRUE(director().touchBegan(start));
        director().touchMoved({start.x, start.y + 10});
        director().touchMoved({start.x, start.y + c.moveBy});
        EXPECT_FLOAT_EQ(y(v) - innerY, c.scrolledBy);
        // The content moves with the finger, so the finger never leaves the button. The lost
        // highlight therefore comes from the scrolling and not from a touch that slid off.
        if (!c.clicks) {
            EXPECT_TRUE(b->hitTest({start.x, start.y + c.moveBy})) << "the button moved with the finger";
            EXPECT_FALSE(b->isHighlighted());
        }
        // The finger ends where it began. Judging by the distance at release would see no drag, so
        // the cancellation has to stick once it has happened.
        director().touchMoved({start.x, start.y});
        director().touchEnded({start.x, start.y});
        EXPECT_EQ(clicks, c.clicks ? 1 : 0);
        if (c.clicks) {
            EXPECT_EQ(events.back(), TouchEventType::Ended);
        } else {
            // Cancelled once, when the drag passed the threshold, and nothing after it.
            EXPECT_EQ(events, (Events{TouchEventType::Began, TouchEventType::Moved, TouchEventType::Cancelled}));
        }

        // The next touch is the button's again.
        events.clear();
        director().tap(b->worldPosition());
        EXPECT_EQ(events, (Events{TouchEventType::Began, TouchEventType::Ended}));
        EXPECT_EQ(clicks, c.clicks ? 2 : 1);
    }
}

TEST_F(WidgetsTest, TextSizeAndLinesComeFromTheMetrics) {
    // Printable ASCII is half the font size wide, other characters a full size; lines are 1.25 sizes.
    struct Case {
        const char* text;
        float fontSize;
        Size area;
        Size size;
        int lines;
    };
    const Case cases[] = {
        {"Hello", 20, {}, {50, 25}, 1},
        {"ab\ncde", 20, {}, {30, 50}, 2},
        {"\xE6\x97\xA5\xE6\x9C\xAC!", 10, {}, {25, 12.5f}, 1},
        {"aaaa bbbb cc", 20, {50, 0}, {50, 75}, 3},
        {"aaaa bbbb", 20, {100, 30}, {100, 30}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Text* t = Text::create(c.text, "font.ttf", c.fontSize);
        t->setTextAreaSize(c.area);
        EXPECT_EQ(t->getContentSize(), c.size);
        EXPECT_EQ(t->getStringNumLines(), c.lines);
    }
    Text* t = Text::create("abcd", "", 20);
    t->setFontSize(0);  // refused
    EXPECT_EQ(t->getFontSize(), 20);
    // Measured with the size kept from before the refusal: six letters of 10 each.
    t->setString("abcdef");
    EXPECT_EQ(t->getContentSize(), Size(60, 25));

    TextBMFont* bm = TextBMFont::create("123", "digits.fnt");
    EXPECT_EQ(bm->getContentSize(), Size(48, 40));
}

TEST_F(WidgetsTest, ButtonTitleIsTheChildNamedText) {
    Button* b = Button::create("b.png");
    b->setContentSize({200, 80});
    b->setTitleText("Play");
    Text* made = b->getTitleRenderer();
    ASSERT_NE(made, nullptr);
    // A title the button makes itself is centred: half of 200 x 80.
    EXPECT_EQ(made->getPosition(), Vec2(100, 40));
    EXPECT_EQ(b->getChildByName("Text"), made);

    // A layout hands over its own title: it replaces the made one.
    Text* fromLayout = Text::create("Go", "", 30);
    fromLayout->setPosition(10, 10);
    b->setTitleRenderer(fromLayout);
    // The count of one shows that the made title has left the tree, so made must not be used any
    // more.
    EXPECT_EQ(b->getChildrenCount(), 1u);
    EXPECT_EQ(b->getTitleRenderer(), fromLayout);
    EXPECT_EQ(b->getTitleText(), "Go");
    b->setContentSize({300, 90});
    EXPECT_EQ(fromLayout->getPosition(), Vec2(10, 10));  // a layout's title stays where it was put

    b->setName("play");
    b->setUserData("next");
    b->setBright(false);
    std::string dump = dumpTree(b);
    EXPECT_NE(dump.find("Button 'play'"), std::string::npos) << dump;
    EXPECT_NE(dump.find("data=\"next\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("title=\"Go\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("unbright"), std::string::npos) << dump;
    EXPECT_NE(dump.find("Text 'Text'"), std::string::npos) << dump;
}

}  // namespace
