/*
 * Keeps the tickets collected in a level in the settings store and shows them on a counter node.
 * The stored number is the one source: taking tickets writes it, and refresh() reads it back for
 * the label, so the two differ only while a ticket is in flight. bind() has to succeed before
 * flyIn() is used, because the flight needs the counter node. The static entry points find the
 * controller by its name under that node, and flyInto() can still store tickets when there is
 * none.
 */
#include "game/minigames/ticket_counter_node.h"

#include <algorithm>
#include <cstdint>

#include "engine/actions.h"
#include "engine/effects.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "game/inventory/item_inventory.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"

namespace {
engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
}  // namespace

bool TicketCounterNode::init(const TicketCounterStyle& style) {
    if (!Node::init()) return false;
    style_ = style;
    setName(kControllerName);
    return true;
}

// A style without a clock counts as closed, as does one with exactly 0 seconds left.
bool TicketCounterNode::isOpen(const TicketCounterStyle& style) { return style.secondsLeft && style.secondsLeft() > 0; }

int TicketCounterNode::pendingCount(const TicketCounterStyle& style) {
    return store().getIntInRange(style.pendingKey, 0, 0, kMaxPending);
}

void TicketCounterNode::setPendingCount(const TicketCounterStyle& style, int n) {
    // Out-of-range counts are pulled to the nearest end: -3 is stored as 0, 10005 as 10000.
    store().setInt(style.pendingKey, std::clamp(n, 0, kMaxPending));
}

bool TicketCounterNode::bind(engine::Node* counterNode) {
    if (!counterNode) return false;
    const std::string file = getNameTableString(style_.counterLayoutId);
    engine::Node* body = engine::Layout::loadNode(file);
    engine::Timeline* timeline = body ? engine::Layout::loadTimeline(file) : nullptr;
    engine::Text* label = body ? engine::Layout::child<engine::Text>(body, "Text") : nullptr;
    // All three parts are checked before a member is set or a child added, so a failed bind leaves
    // the counter node as it was.
    if (!body || !timeline || !label) {
        TC_ERROR("%s counter: layout \"%s\" cannot be used", style_.eventName, engine::printable(file).c_str());
        return false;
    }
    counterNode_ = counterNode;
    label_ = label;
    timeline_ = timeline;
    counterNode->addChild(body);
    body->runAction(timeline);
    timeline->gotoFrameAndPause(0);
    // From here of() can find the controller, by the name that init() gave it.
    counterNode->addChild(this);
    updateVisible();
    refresh();
    return true;
}

void TicketCounterNode::refresh() {
    // Without a successful bind there is no label, and the call does nothing.
    if (!label_) return;
    // Appended, not "x" + text: GCC 12 at -O3 warns of an overlap that cannot happen.
    std::string text = "x";
    text += std::to_string(pendingCount(style_));
    setLabelText(label_, text);
}

void TicketCounterNode::updateVisible() {
    if (counterNode_) counterNode_->setVisible(isOpen(style_));
}

bool TicketCounterNode::flyIn(engine::Vec2 fromWorld, int n) {
    // Also keeps a negative n from lowering the stored count.
    if (n < 1) return false;
    if (!isOpen(style_)) {
        TC_INFO("%s counter: the event has ended, %d tickets not taken", style_.eventName, n);
        return false;
    }
    // Taken now, shown when the flight lands.
    setPendingCount(style_, static_cast<int>(std::min<int64_t>(int64_t{pendingCount(style_)} + n, kMaxPending)));

    // The ticket and the particle become children of the counter node, so their path must be in
    // its coordinates.
    const engine::Vec2 start = counterNode_->convertToNodeSpace(fromWorld);
    const engine::Vec2 end;
    const auto controls = ItemInventory::curveControlPoints(start, end);

    engine::Node* ticket = engine::Layout::loadNode(getNameTableString(style_.flyingTicketLayoutId));
    if (!ticket) {
        TC_WARN("%s counter: no flying ticket, the count shows at once", style_.eventName);
        // The tickets are already stored, so a missing picture costs only the flight and the
        // result is still true.
        refresh();
        return true;
    }
    ticket->setPosition(start);
    counterNode_->addChild(ticket);
    // The callbacks hold this reference, so the controller stays alive for them even if it leaves
    // the counter node during the flight.
    engine::Ref<TicketCounterNode> self(this);
    // The ticket is hidden on landing and removed last, because the rest of the sequence runs on
    // it. The label changes a third of a second after the landing and shows the whole stored
    // count: with 3 stored and flights of 2 and 1 both under way, the first to land already shows
    // "x6".
    ticket->runAction(engine::Sequence::create({
        engine::BezierTo::create(kFlightSeconds, controls[0], controls[1], end),
        engine::Hide::create(),
        engine::CallFunc::create([self] {
            if (self->timeline_) self->timeline_->gotoFrameAndPlay(0, 40, false);
        }),
        engine::DelayTime::create(1.0f / 3.0f),
        engine::CallFunc::create([self] { self->refresh(); }),
        engine::RemoveSelf::create(),
    }));

    // Decoration only: it follows the ticket's curve for the same time, and without it the flight
    // goes on.
    if (engine::ParticleSystem* particle = engine::ParticleSystem::create(kParticle)) {
        particle->setPosition(start);
        counterNode_->addChild(particle);
        particle->runAction(engine::Sequence::create({
            engine::BezierTo::create(kFlightSeconds, controls[0], controls[1], end),
            engine::RemoveSelf::create(),
        }));
    }
    return true;
}

TicketCounterNode* TicketCounterNode::of(engine::Node* counterNode) {
    return counterNode ? counterNode->getChildByName<TicketCounterNode>(kControllerName) : nullptr;
}

engine::Node* TicketCounterNode::attachNew(TicketCounterNode* counter, engine::Node* counterNode, const LayerLevelBar&) {
    if (!counter || !counter->bind(counterNode)) return nullptr;
    return counterNode;
}

void TicketCounterNode::refreshVisibilityOf(engine::Node* counterNode) {
    if (TicketCounterNode* counter = of(counterNode)) counter->updateVisible();
}

bool TicketCounterNode::flyInto(const TicketCounterStyle& style, engine::Node* counterNode, engine::Vec2 fromWorld,
                                int n) {
    // A bound controller goes by its own style; the style passed in serves only the path without
    // one.
    if (TicketCounterNode* counter = of(counterNode)) return counter->flyIn(fromWorld, n);
    if (n < 1 || !isOpen(style)) return false;
    // No counter to fly to: the tickets are taken all the same.
    TC_WARN("%s counter: not there, %d tickets counted without a flight", style.eventName, n);
    // Summed in 64 bits, since a large n could overflow an int, and capped before the cast back:
    // 9998 + 5 gives 10003 and is stored as 10000.
    setPendingCount(style, static_cast<int>(std::min<int64_t>(int64_t{pendingCount(style)} + n, kMaxPending)));
    return true;
}
