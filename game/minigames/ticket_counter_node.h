#pragma once
// The in-level ticket counter that the timed events share. A controller node lives on the level bar's
// counter node: it shows the counter only while its event runs, labels it "x" and the tickets collected
// and not yet banked, and flies tickets from a matched tile into it. The collected count is written to
// the settings store the moment the tickets are taken, so a flight cut short or a crash loses nothing;
// the event's panel on the level-complete screen banks it into the event's own tickets.
#include <string>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/timeline.h"

namespace engine {
class Text;
}  // namespace engine

// What tells one event's counter from another's.
class LayerLevelBar;

struct TicketCounterStyle {
    const char* eventName = "";           // for log lines
    const char* pendingKey = "";          // settings key of the tickets collected in this level
    int counterLayoutId = 0;              // name id of the counter's layout: its label "Text" and timeline
    int flyingTicketLayoutId = 0;         // name id of the layout of one flying ticket
    int (*secondsLeft)() = nullptr;       // the event's clock; the counter takes tickets while it is above 0
};

class TicketCounterNode : public engine::Node {
public:
    // The name of the controller under the counter node it binds.
    static constexpr const char* kControllerName = "ticketCounterController";
    // More than any level can carry (five tiles of at most six); a larger stored count is damage.
    static constexpr int kMaxPending = 10000;
    static constexpr const char* kParticle = "ok/juic_beautiful.plist";
    static constexpr float kFlightSeconds = 1.0f;

    static TicketCounterNode* create(const TicketCounterStyle& style) {
        return engine::makeObject<TicketCounterNode>(style);
    }
    bool init(const TicketCounterStyle& style);
    const char* typeName() const override { return "TicketCounterNode"; }

    // Builds the counter on the bar's node: its layout goes inside it, the timeline holds frame 0. The
    // collected count is left as it is: only the event's level-complete panel banks and clears it, so
    // tickets that no panel has taken yet wait across levels and restarts. False (logged) when the
    // counter's layout is not there.
    bool bind(engine::Node* counterNode);
    // The label shows "x" and the collected count.
    void refresh();
    // Shows the counter only while its event runs.
    void updateVisible();
    // Takes n tickets from a world point: the count grows and is stored at once, the tickets fly in and
    // the label follows when they land. Nothing is taken (false) for n < 1 or once the event has ended.
    bool flyIn(engine::Vec2 fromWorld, int n);

    engine::Node* counterNode() const { return counterNode_; }
    engine::Text* label() const { return label_; }
    const TicketCounterStyle& style() const { return style_; }

    // The controller bound to a counter node, or null.
    static TicketCounterNode* of(engine::Node* counterNode);
    static bool isOpen(const TicketCounterStyle& style);
    // The stored collected count, read within 0..kMaxPending.
    static int pendingCount(const TicketCounterStyle& style);
    static void setPendingCount(const TicketCounterStyle& style, int n);

    // The level bar's hooks (LevelBarCounter): a new controller bound to the node, which is returned to
    // be stacked (null when it could not be made); a new look at the clock; a flight into the counter.
    static engine::Node* attachNew(TicketCounterNode* counter, engine::Node* counterNode, const LayerLevelBar& bar);
    static void refreshVisibilityOf(engine::Node* counterNode);
    // Without a controller on the node the tickets are taken all the same (logged).
    static bool flyInto(const TicketCounterStyle& style, engine::Node* counterNode, engine::Vec2 fromWorld, int n);

private:
    TicketCounterStyle style_;
    engine::Node* counterNode_ = nullptr;  // our parent
    engine::Text* label_ = nullptr;
    engine::Ref<engine::Timeline> timeline_;
};
