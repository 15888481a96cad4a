/*
 * Drives one cell of the deals' row: it looks up the cell's parts once, fills them from the static
 * deal table of WonderDealsLayer, and turns a press into a purchase or a free grant. attachToNode
 * must succeed before the cell is used; after that the layer picks the deal with setDeal and calls
 * refresh to draw it. A paid press only sends the request and locks the button. A free press
 * stores the result first and then plays flights, the first of which tells the layer to move the
 * row on.
 */
#include "game/shop/wonder_deals_item.h"

#include <string>

#include "engine/actions.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "game/inventory/item_inventory.h"
#include "game/map/flying_reward_popup.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"
#include "game/shop/wonder_deals_layer.h"

namespace {

std::string name(int id) { return getNameTableString(id); }

// Name ids of the cell's parts.
constexpr int kPreviewFaceId = 262;
constexpr int kOfferFaceId = 271;
constexpr int kPanelId = 263;
constexpr int kSlotPrefixId = 264;
constexpr int kPriceId = 267;
constexpr int kButtonId = 276;
constexpr int kPriceHolderId = 277;

constexpr int kGroupSizes[3] = {1, 2, 4};
constexpr const char* kGroupNames[3] = {"Node1", "Node2", "Node4"};

// Turns an item count into an index of the group arrays: 1, 2 and 4 give 0, 1 and 2. Another
// count, such as 3, gives -1, which group and slot answer with null.
int groupOf(int n) { return n == 1 ? 0 : n == 2 ? 1 : n == 4 ? 2 : -1; }

// The icons' label sits this far up.
constexpr int kLabelDy = 5;

// The flight of a free deal's item.
constexpr float kEffectScale = 0.6f;
constexpr float kJumpSeconds = 0.8f;
constexpr float kJumpHeight = 150.0f;
constexpr float kJumpScale = 0.8f;
constexpr float kJumpY = 640.0f;
constexpr float kJumpTallY = 720.0f;
constexpr float kRestSeconds = 0.5f;
constexpr float kFlySeconds = 0.6f;
constexpr float kFlyScale = 0.5f;
const engine::Vec2 kFlyEnd{70.0f, 1200.0f};
const engine::Vec2 kFlyTallEnd{70.0f, 1280.0f};

}  // namespace

// Goes on through all three groups after a miss and reports the result at the end. Slots are named
// by a shared prefix and their index, so the group of 4 needs the suffixes 0 to 3. The slots of a
// missing group are not looked up and stay null.
bool WonderDealsItem::findPanel(Panel& panel, engine::Node* face) {
    panel.node = face ? engine::Layout::child(face, name(kPanelId)) : nullptr;
    if (!panel.node) return false;
    bool found = true;
    for (int g = 0; g < 3; ++g) {
        engine::Node* group = engine::Layout::child(panel.node, kGroupNames[g]);
        panel.groups[static_cast<std::size_t>(g)] = group;
        found = found && group;
        for (int k = 0; k < kGroupSizes[g] && group; ++k) {
            engine::Node* slot = engine::Layout::child(group, name(kSlotPrefixId) + std::to_string(k));
            panel.slots[static_cast<std::size_t>(g)][static_cast<std::size_t>(k)] = slot;
            found = found && slot;
        }
    }
    return found;
}

bool WonderDealsItem::attachToNode(engine::Node* cellNode, WonderDealsLayer* layer) {
    if (!cellNode || !layer) return false;
    const std::string file = name(kTimelineId);
    // Loaded before the cell changes anything, so a missing timeline leaves the node and the layer
    // as they were. A part missing further down is found only after this item has joined the
    // layer; the layer's init then removes all its children.
    timeline_ = engine::Layout::loadTimeline(file);
    if (!timeline_) {
        TC_ERROR("wonder deals: no cell timeline in \"%s\"", engine::printable(file).c_str());
        return false;
    }
    cell_ = cellNode;
    layer_ = layer;
    cell_->runAction(timeline_.get());
    timeline_->gotoFrameAndPause(kPreviewFrame);
    layer->addChild(this, 0, kNodeName);

    Panel& a = panels_[0];
    Panel& b = panels_[1];
    bool found = findPanel(a, engine::Layout::child(cell_, name(kPreviewFaceId)));
    // The search stands to the left of the && so that the second face is looked up even when the
    // first one failed.
    found = findPanel(b, engine::Layout::child(cell_, name(kOfferFaceId))) && found;
    a.price = a.node ? engine::Layout::child<engine::Text>(a.node, name(kPriceId)) : nullptr;
    button_ = b.node ? engine::Layout::child<engine::Button>(b.node, name(kButtonId)) : nullptr;
    engine::Node* holder = button_ ? engine::Layout::child(button_, name(kPriceHolderId)) : nullptr;
    b.price = holder ? engine::Layout::child<engine::Text>(holder, name(kPriceId)) : nullptr;
    if (!found || !a.price || !button_ || !b.price) {
        TC_ERROR("wonder deals: a cell lacks a part it needs");
        return false;
    }
    button_->setTag(0);
    button_->setTouchEnabled(true);
    button_->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onButtonTouch(w, t); });
    refresh();
    return true;
}

engine::Node* WonderDealsItem::group(int panel, int n) const {
    const int g = groupOf(n);
    // The mask keeps the panel index at 0 or 1, so it cannot leave the array; a panel of 2 would
    // read as 0.
    return g < 0 ? nullptr : panels_[static_cast<std::size_t>(panel & 1)].groups[static_cast<std::size_t>(g)];
}

engine::Node* WonderDealsItem::slot(int panel, int n, int k) const {
    const int g = groupOf(n);
    if (g < 0 || k < 0 || k >= kGroupSizes[g]) return nullptr;
    return panels_[static_cast<std::size_t>(panel & 1)].slots[static_cast<std::size_t>(g)][static_cast<std::size_t>(k)];
}

// Can be called again at any time after attaching. The items are drawn into both panels because
// the timeline's frames decide which face is seen. A count without a group of its own hides all
// three groups, and the null slots are then skipped.
void WonderDealsItem::refresh() {
    if (!button_) return;
    const int n = WonderDealsLayer::itemCount(index_);
    const std::string price = WonderDealsLayer::priceText(index_);
    for (Panel& p : panels_) {
        setLabelText(p.price, price);
        for (int g = 0; g < 3; ++g) p.groups[static_cast<std::size_t>(g)]->setVisible(kGroupSizes[g] == n);
    }
    for (int panel = 0; panel < kPanels; ++panel) {
        for (int k = 0; k < n; ++k) {
            engine::Node* s = slot(panel, n, k);
            if (!s) continue;
            // The icons of the former deal go first; otherwise each refresh would stack new ones
            // on top of them.
            s->removeAllChildren();
            const auto [item, count] = WonderDealsLayer::dealItem(index_, k);
            if (engine::Node* icon = ItemInventory::makeIcon(item, count, kLabelDy, true)) s->addChild(icon);
        }
    }
    // This pause also ends whatever stretch the timeline was playing. A special look, such as the
    // last preview's, must therefore be set after refresh, as the layer's showDeals does.
    timeline_->gotoFrameAndPause(current_ ? kCurrentFrame : kPreviewFrame);
}

void WonderDealsItem::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (!buttonReleased(sender, type)) return;
    // Only the deal that can be taken now acts; a preview cell shows its deal and nothing more.
    if (!current_ || !layer_->takesDeals()) return;
    if (WonderDealsLayer::priceCents(index_) != 0)
        buy();
    else
        takeFree();
}

void WonderDealsItem::buy() {
    // Locked until the deal is delivered or the layer is made again, so a second press never pays twice.
    if (buyLocked_) return;
    playSoundEffect("aad_far_if");
    // A refusal means this cell no longer shows the current paid deal, so the layer redraws from
    // the stored index and the button stays unlocked.
    if (!WonderDealsLayer::requestDeal(index_)) {
        layer_->refresh();
        return;
    }
    buyLocked_ = true;
}

void WonderDealsItem::takeFree() {
    // The grant below moves the stored index to the next deal while the cell still shows this one,
    // so the items that fly are read by this number and not by the current index.
    const int deal = index_;
    playSoundEffect("aad_far_if");
    // Granted and the chain moved on now; the flights and the move only show it.
    if (!WonderDealsLayer::takeFreeDeal(deal)) {
        layer_->refresh();
        return;
    }
    // The layer's finishMove enables the button again. beginTaking keeps the layer from being
    // closed until the first flight ends and calls advance.
    button_->setEnabled(false);
    layer_->beginTaking();
    const int n = WonderDealsLayer::itemCount(deal);
    for (int k = 0; k < n; ++k) {
        const auto [item, count] = WonderDealsLayer::dealItem(deal, k);
        flyItem(k, n, item, count);
    }
}

void WonderDealsItem::flyItem(int k, int n, int item, int count) {
    engine::Node* effect = ItemInventory::makeRewardEffect(item, count, kLabelDy, true, true);
    if (!effect) {
        // The move waits for the first flight, so a missing picture still flies an empty node.
        TC_WARN("wonder deals: no reward effect for item %d; its flight shows nothing", item);
        effect = engine::Node::create();
        if (!effect) {
            if (k == 0) {
                // Even without a node to fly, item 0 must do what its flight would have done at
                // the end. Otherwise the layer would wait in its taking state and its close button
                // would stay dead.
                layer_->setOverlayVisible(false);
                layer_->advance();
            }
            return;
        }
    }
    effect->setScale(kEffectScale);
    cell_->addChild(effect, 0, kFlightName);
    // The start is the slot on the button's face. A slot's position is given in its parent's
    // space, so it goes from there to the world and then into the cell, where the effect lives.
    engine::Node* from = slot(1, n, k);
    if (from && from->getParent())
        effect->setPosition(cell_->convertToNodeSpace(from->getParent()->convertToWorldSpace(from->getPosition())));
    // The flight's points are screen points.
    const bool tall = isTallScreen();
    const engine::Vec2 jumpEnd =
        cell_->convertToNodeSpace({FlyingRewardPopup::rewardPosition(k, n).x, tall ? kJumpTallY : kJumpY});
    const engine::Vec2 flyEnd = cell_->convertToNodeSpace(tall ? kFlyTallEnd : kFlyEnd);
    const auto controls = ItemInventory::curveControlPoints(jumpEnd, flyEnd);
    WonderDealsLayer* layer = layer_;
    std::vector<engine::FiniteTimeAction*> steps;
    steps.push_back(engine::CallFunc::create([layer] { layer->setOverlayVisible(true); }));
    // All flights start together and last 0.8 + 0.5 + 0.6 = 1.9 seconds, jump, rest and curve, so
    // the items leave the screen at the same time whatever their number.
    steps.push_back(engine::Spawn::create({engine::JumpTo::create(kJumpSeconds, jumpEnd, kJumpHeight, 1),
                                           engine::ScaleTo::create(kJumpSeconds, kJumpScale)}));
    steps.push_back(engine::DelayTime::create(kRestSeconds));
    steps.push_back(engine::CallFunc::create([] { playSoundEffect("aad_par_edge"); }));
    steps.push_back(engine::Spawn::create({engine::BezierTo::create(kFlySeconds, controls[0], controls[1], flyEnd),
                                           engine::ScaleTo::create(kFlySeconds, kFlyScale)}));
    // Only the first item ends the show. The overlay goes off once and the row moves once, also
    // for a deal of four items.
    if (k == 0)
        steps.push_back(engine::CallFunc::create([layer] {
            layer->setOverlayVisible(false);
            layer->advance();
        }));
    steps.push_back(engine::RemoveSelf::create());
    effect->runAction(engine::Sequence::create(std::move(steps)));
}
