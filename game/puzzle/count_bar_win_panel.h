#pragma once
// A panel of the level-complete screen that shows an event's count going from the count before the
// win to the count after it, on a bar of a few units: the count label ticks up, the bar and its knob
// run, and the badge counts the full bars. The event banks first and hands the panel both counts; the
// panel only shows them, so whatever becomes of it, nothing is lost.
#include <string>

#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"

// When the bar runs to full, drops to empty and runs on to the new count.
enum class CountBarWrap {
    // Whenever the count fills a bar (the badge goes up). Several bars filled show as one wrap.
    EachFullBar,
    // Only when the bar ends lower than it starts. A gain of whole bars leaves the bar where it was:
    // the panel then shows the new count at once.
    WhenBarEndsLower,
};

struct CountBarPanelStyle {
    // For log lines.
    const char* eventName = "";
    // Name ids: the layout, its panel child, and the panel's children.
    int layoutId = 0;
    int panelId = 0;
    int titleId = 0;
    int countLabelId = 0;
    int barId = 0;
    int badgeId = 0;
    // In the badge.
    int badgeLabelId = 0;
    int knobHolderId = 0;
    // In the knob holder.
    int knobId = 0;
    std::string title;
    // The count that fills the bar once.
    int unitsPerBar = 10;
    CountBarWrap wrap = CountBarWrap::EachFullBar;
    // The badge's number for a count, the badge shown while it is above 0 (dice that pieces are worth
    // and the dice held); null: the full bars, count / unitsPerBar.
    int (*badgeOf)(int count) = nullptr;

    // The children of a ticket panel's layout (panel 4; title, count, bar; badge with its label; the
    // knob in its holder), which every such layout shares.
    static CountBarPanelStyle ticketPanel(const char* eventName, int layoutId, std::string title, int unitsPerBar,
                                          CountBarWrap wrap);
};

// An event's count that a won level collected, as its panel banks it.
struct BankedCount {
    const char* eventName = "";
    // The event's clock: nothing is banked or shown unless it is above 0.
    int (*secondsLeft)() = nullptr;
    // The count held, the level's pending count, and how they change.
    int (*held)() = nullptr;
    int (*pending)() = nullptr;
    void (*setPending)(int n) = nullptr;
    void (*bank)(int n) = nullptr;
};

class LayerLevelWin;

class CountBarWinPanel : public engine::Node {
public:
    static constexpr float kBarWidth = 222;
    // The count starts to move once the panel's own entrance is over.
    static constexpr float kCountDelay = 0.78333f;
    static constexpr int kCountTicks = 20;
    static constexpr float kTickSeconds = 1.0f / 21;
    static constexpr float kRunSeconds = 1.0f;
    static constexpr int kTimelineTo = 275;

    // The panel that shows the count going from oldCount to newCount (negative counts read as 0).
    static CountBarWinPanel* create(const CountBarPanelStyle& style, int oldCount, int newCount) {
        return engine::makeObject<CountBarWinPanel>(style, oldCount, newCount);
    }
    bool init(const CountBarPanelStyle& style, int oldCount, int newCount);
    const char* typeName() const override { return "CountBarWinPanel"; }

    // The level-complete screen's part of a count panel: while the event runs, banks the level's pending
    // count into the held count and clears it in the same frame (so once per win), then puts the panel
    // that make builds from the two counts under the screen. The count is banked even when the panel
    // cannot be made. Any panel that shows a banked count can use it, a count bar or not.
    static void bankAndShow(LayerLevelWin& screen, const BankedCount& count, int nameId, int z,
                            engine::Node* (*make)(int oldCount, int newCount));

    // "c/u": the count towards the next full bar, out of the units per bar.
    static std::string partOfBar(int count, int unitsPerBar);

    int oldCount() const { return old_; }
    int newCount() const { return new_; }
    engine::Text* title() const { return title_; }
    engine::Text* countLabel() const { return count_; }
    engine::LoadingBar* bar() const { return bar_; }
    engine::Node* badge() const { return badge_; }
    engine::Text* badgeLabel() const { return badgeLabel_; }
    engine::Node* knob() const { return knob_; }

private:
    float percentOf(int count) const;
    float knobX(float percent) const { return percent / 100 * kBarWidth; }
    // Shows a count at rest: labels, badge, bar and knob, with whatever was moving stopped.
    void showCount(int count);
    void tickLabel(int fromUnits, int toUnits);
    void runBarStraight(float to);
    void runBarWrapped(float from, float to);

    int old_ = 0;
    int new_ = 0;
    int units_ = 10;
    int (*badgeOf_)(int count) = nullptr;
    float knobY_ = 0;
    engine::Text* title_ = nullptr;
    engine::Text* count_ = nullptr;
    engine::LoadingBar* bar_ = nullptr;
    engine::Node* badge_ = nullptr;
    engine::Text* badgeLabel_ = nullptr;
    engine::Node* knob_ = nullptr;
    engine::Ref<engine::Timeline> timeline_;
};
