/*
 * Offers the current island's next items for stars, takes the payment at once and then acts it
 * out. refresh copies the offers from the build record into offers_, and a buy button's tag gives
 * the index into that list, so slot and item stay matched. buy stores the purchase and calls
 * flyStar once for each star of the price; the last call of onStarLanded starts the closing and
 * the hand-over to the island view. closing_ shuts out further presses from the purchase on, so
 * the offer index held by the flying stars stays valid.
 */
#include "game/building/layer_build_select.h"

#include <string>

#include "engine/actions.h"
#include "engine/effects.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "game/building/island_screens.h"
#include "game/building/scene_build_island.h"
#include "game/building/scene_villa.h"
#include "game/building/villa_screens.h"
#include "game/inventory/node_villa_stars.h"
#include "game/map/main_map_scene.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"
#include "game/services/utility_helpers.h"

namespace {

std::string name(int id) { return getNameTableString(id); }

constexpr int kContentId = 3;
constexpr int kPanelId = 4;
constexpr int kCloseId = 5;
constexpr int kTitleId = 8;
constexpr int kPictureId = 89;
constexpr int kSlotPrefixId = 127;
constexpr int kProgressBarId = 134;
constexpr int kCostId = 141;
constexpr int kProgressLabelId = 208;
constexpr int kProgressGroupId = 700;
constexpr int kBuyButtonId = 707;

constexpr const char* kStarFrame = "pop/year/terr_printer.png";
constexpr const char* kArrivalParticles = "array/bbe_nor_ruler.plist";
constexpr float kStarScale = 0.5f;
constexpr float kStarEndScale = 0.37f;
constexpr float kStarTurn = 720.0f;
constexpr float kArrivalScale = 0.8f;
constexpr float kSlotBump = 1.1f;
constexpr float kSlotBumpSeconds = 0.1f;
constexpr int kStarZ = 2;
constexpr int kArrivalZ = 1;

// The stars leave from the top of the screen, where the map's star counter sits.
engine::Vec2 starStart() { return isTallScreen() ? engine::Vec2(550, 1396) : engine::Vec2(550, 1236); }

// A sideways bow of 30 to 38 % of the flight.
float bowRatio() { return 0.3f + static_cast<float>(randomInt() % 9) * 0.01f; }

}  // namespace

bool LayerBuildSelect::init() {
    if (!Layer::init()) return false;
    island_ = SceneBuildIsland::currentIsland();

    PopupLayout popup;
    if (!loadPopupLayout(name(kLayoutId), "island build popup", popup)) return false;
    // A missing parent leaves null in what depends on it, so the lookups can run on without a test
    // after each; complete gathers the result.
    engine::Node* panel = engine::Layout::childByPath(popup.root, name(kContentId) + "/" + name(kPanelId));
    engine::Node* titleNode = panel ? engine::Layout::child(panel, name(kTitleId)) : nullptr;
    title_ = titleNode ? engine::Layout::child<engine::Text>(titleNode, "Text") : nullptr;
    engine::Node* progress = panel ? engine::Layout::child(panel, name(kProgressGroupId)) : nullptr;
    progressBar_ = progress ? engine::Layout::child<engine::LoadingBar>(progress, name(kProgressBarId)) : nullptr;
    progressLabel_ = progress ? engine::Layout::child<engine::Text>(progress, name(kProgressLabelId)) : nullptr;
    closeButton_ = panel ? engine::Layout::child<engine::Button>(panel, name(kCloseId)) : nullptr;
    bool complete = title_ && progressBar_ && progressLabel_ && closeButton_;
    for (int i = 0; i < kSlots && complete; ++i) {
        Slot& s = slots_[static_cast<std::size_t>(i)];
        std::string slotName = name(kSlotPrefixId);
        // The names end in 0 to 2, while the label the player sees counts from 1.
        slotName += static_cast<char>('0' + i);
        s.node = engine::Layout::child(panel, slotName);
        s.label = s.node ? engine::Layout::child<engine::Text>(s.node, "Text") : nullptr;
        s.buy = s.node ? engine::Layout::child<engine::Button>(s.node, name(kBuyButtonId)) : nullptr;
        engine::Node* cost = s.buy ? engine::Layout::child(s.buy, name(kCostId)) : nullptr;
        s.cost = cost ? engine::Layout::child<engine::Text>(cost, "Text") : nullptr;
        s.picture = s.node ? engine::Layout::child<engine::Sprite>(s.node, name(kPictureId)) : nullptr;
        // The first incomplete slot also ends the loop. refresh and the loop below use the slot
        // pointers without testing them, so the popup must not open with one missing.
        complete = s.label && s.buy && s.cost && s.picture;
    }
    if (!complete) {
        TC_ERROR("island build popup: \"%s\" lacks a child it needs", engine::printable(name(kLayoutId)).c_str());
        return false;
    }
    root_ = popup.root;
    timeline_ = popup.timeline;
    openPopupLayout(this, popup, 200, 0, 20, nullptr);

    std::string title = getStringById(kTitleTextId);
    title += " 1";
    setLabelText(title_, title);
    auto bind = [this](engine::Button* button, int tag) {
        button->setTag(tag);
        button->setTouchEnabled(true);
        button->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onButton(w, t); });
    };
    bind(closeButton_, kCloseTag);
    for (int i = 0; i < kSlots; ++i) {
        Slot& s = slots_[static_cast<std::size_t>(i)];
        std::string label = getStringById(kSlotTextId);
        label += ' ';
        label += std::to_string(i + 1);
        setLabelText(s.label, label);
        // Slots 0, 1 and 2 get tags 1, 2 and 3; onButton subtracts kFirstBuyTag to get back to the
        // slot. Tag 0 is left for the close button.
        bind(s.buy, kFirstBuyTag + i);
    }
    refresh();
    return true;
}

// Reads the island and its offers anew, then redraws the slots and the progress from them. Slots
// beyond the offers are hidden and keep their old content. It needs the children that init has
// found.
void LayerBuildSelect::refresh() {
    island_ = SceneBuildIsland::currentIsland();
    offers_ = SceneBuildIsland::offeredItems();
    for (int i = 0; i < kSlots; ++i) {
        Slot& s = slots_[static_cast<std::size_t>(i)];
        // With two offers left, slots 0 and 1 are shown and slot 2 is hidden; with none, all three
        // are hidden and just the progress remains.
        const bool offered = i < static_cast<int>(offers_.size());
        s.node->setVisible(offered);
        if (!offered) continue;
        const int item = offers_[static_cast<std::size_t>(i)];
        setLabelText(s.cost, std::to_string(SceneBuildIsland::itemCost(island_, item)));
        const std::string picture = SceneBuildIsland::getHallFrameName(island_, item, 0);
        // Without a frame name the slot keeps the picture it already has.
        if (!picture.empty()) s.picture->setSpriteFrame(picture);
    }
    const int total = SceneBuildIsland::itemCouns[island_];
    const int finished = SceneBuildIsland::getIslandFinishedCount(island_);
    // 100.0 makes the division a floating one and the inner cast cuts it to whole percent: 1 of 3
    // gives 33.3 and shows as 33. The total is the divisor, so an island's entry in itemCouns must
    // not be 0.
    progressBar_->setPercent(static_cast<float>(static_cast<int>(finished * 100.0 / total)));
    std::string progress = std::to_string(finished);
    progress += '/';
    progress += std::to_string(total);
    setLabelText(progressLabel_, progress);
}

// The exit without a purchase, used by the close button and by a price that cannot be paid.
// Removal waits for the closing frames; 80 to 100 take the 1/3 s of kCloseSeconds at 60 frames a
// second.
void LayerBuildSelect::close() {
    closing_ = true;
    timeline_->gotoFrameAndPlay(80, 100, false);
    runAfterDelay(this, [this] { removeFromParent(); }, kCloseSeconds);
    playSoundEffect("aad_abs_ghost");
}

void LayerBuildSelect::onButton(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !sender || !buttonReleased(sender, type)) return;
    // The close button's tag 0 gives -1 and so falls into the closing branch, as does a tag beyond
    // the current offers. What passes is a valid index into offers_.
    const int offer = sender->getTag() - kFirstBuyTag;
    if (offer < 0 || offer >= static_cast<int>(offers_.size())) {
        close();
        return;
    }
    buy(offer);
}

// Expects an index that onButton has checked. It either gives way to the not-enough-stars popup or
// pays, stores the item and starts the stars; the popup then stays open until the last of them has
// landed.
void LayerBuildSelect::buy(int offer) {
    const int item = offers_[static_cast<std::size_t>(offer)];
    const int cost = SceneBuildIsland::itemCost(island_, item);
    const int stars = SceneVilla::getStarCount();
    // A price of 0 or less must not go further: no star would fly, and it is the last star's
    // landing that closes the popup. A count equal to the price is enough.
    if (stars < cost || cost <= 0) {
        if (cost <= 0) TC_WARN("island build popup: item %d of island %d has no price", item, island_);
        close();
        // Opened on the parent, so that it stays when this popup is removed.
        openBuildNotEnough(getParent());
        return;
    }
    closing_ = true;
    slots_[static_cast<std::size_t>(offer)].buy->setEnabled(false);
    closeButton_->setEnabled(false);
    // Paid and stored now; the flight only shows it, so a game closed meanwhile keeps the item.
    SceneVilla::setStarCount(stars - cost);
    // The island view's refresh further down comes after this, so that the view is redrawn with
    // the item already stored.
    SceneBuildIsland::setItemValue(island_, item, 1);
    boughtItem_ = item;
    TC_INFO("island build popup: item %d of island %d bought for %d stars", item, island_, cost);
    if (MainMapScene* map = MainMapScene::instance) {
        if (SceneBuildIsland* view = map->buildIsland()) view->refresh();
        // The star counter is found by its node name. The cast gives null when there is no such
        // node or it is of another type, and the refresh is then skipped.
        if (auto* counter = dynamic_cast<NodeVillaStars*>(map->getChildByName(name(NodeVillaStars::kNodeNameId))))
            counter->refresh();
    }
    // A price of 3 sends stars 0, 1 and 2. Each one is told the price, so that it can tell whether
    // it is the last.
    for (int i = 0; i < cost; ++i) flyStar(i, cost, offer);
}

// Sends one star from the top of the screen to the offer's buy button, with a streak behind it. i
// is its place in the row and sets its wait; the landing is reported to onStarLanded.
void LayerBuildSelect::flyStar(int i, int cost, int offer) {
    // Both ends are world positions and are turned into this popup's space, because the star and
    // the streak are its children.
    const engine::Vec2 start = convertToNodeSpace(starStart());
    const engine::Vec2 end = convertToNodeSpace(slots_[static_cast<std::size_t>(offer)].buy->worldPosition());
    engine::Node* star = engine::Sprite::createWithSpriteFrameName(kStarFrame);
    if (!star) {
        // Without its picture the star still keeps the flight's time.
        TC_WARN("island build popup: no star picture \"%s\"", kStarFrame);
        star = engine::Node::create();
    }
    addChild(star, kStarZ);
    star->setScale(kStarScale);
    star->setPosition(start);
    // Hidden until its wait is over; otherwise all the stars would lie on top of each other at the
    // start.
    star->setVisible(false);
    // Each control point draws its own bow, so the stars of one purchase take slightly different
    // curves.
    const engine::Vec2 c1 = bezierControlPointCounterClockwise(start, end, bowRatio(), 0.2f);
    const engine::Vec2 c2 = bezierControlPointCounterClockwise(start, end, bowRatio(), 0.8f);
    // The third star, i = 2, waits 0.4 s and lands at 0.4 + 0.7 = 1.1 s.
    const float wait = kStarStagger * static_cast<float>(i);
    star->runAction(engine::Sequence::create({
        engine::DelayTime::create(wait),
        engine::Show::create(),
        engine::CallFunc::create([] { playSoundEffect("aad_hyp_shout"); }),
        engine::Spawn::create({engine::BezierTo::create(kStarFlightSeconds, c1, c2, end),
                               engine::RotateBy::create(kStarFlightSeconds, kStarTurn),
                               engine::ScaleTo::create(kStarFlightSeconds, kStarEndScale)}),
        engine::CallFunc::create([this, i, cost, offer, end] { onStarLanded(i, cost, offer, end); }),
        engine::RemoveSelf::create(),
    }));
    // The streak gets the same wait, control points and flight time as the star, which is what
    // keeps the two together.
    addStreakEffect(this, start,
                    engine::Sequence::create({
                        engine::DelayTime::create(wait),
                        engine::BezierTo::create(kStarFlightSeconds, c1, c2, end),
                        engine::RemoveSelf::create(),
                    }));
}

// Runs once for each star. The flights are equally long and start 0.2 s apart, so the stars land
// in the order of i, and the one numbered cost - 1 is the last.
void LayerBuildSelect::onStarLanded(int i, int cost, int offer, engine::Vec2 end) {
    ++starsLanded_;
    playSoundEffect("aad_tha_stream");
    if (engine::Node* burst = addParticleEffect(this, kArrivalParticles, end, {0.5f, 0.5f}, kArrivalScale))
        burst->setLocalZOrder(kArrivalZ);
    engine::Node* slotNode = slots_[static_cast<std::size_t>(offer)].node;
    // Up and down take 0.1 s each, together the 0.2 s between two landings, so one bump is over
    // when the next is due.
    slotNode->runAction(engine::Sequence::create({engine::ScaleTo::create(kSlotBumpSeconds, kSlotBump),
                                                  engine::ScaleTo::create(kSlotBumpSeconds, 1.0f)}));
    if (i != cost - 1) return;
    timeline_->gotoFrameAndPlay(80, 100, false);
    playSoundEffect("aad_abs_ghost");
    // The 2/3 s is longer than the closing frames take. The hand-over must come before the
    // removal, because it reads boughtItem_ from this popup.
    runAfterDelay(
        this,
        [this] {
            handOver();
            removeFromParent();
        },
        kHandOverSeconds);
}

// Passes the item to the island view, which is looked up only now because the map may have changed
// during the flights. handedOver_ turns true only if there was a view to take it.
void LayerBuildSelect::handOver() {
    MainMapScene* map = MainMapScene::instance;
    SceneBuildIsland* view = map ? map->buildIsland() : nullptr;
    if (!view) {
        // The item is stored already; it shows in its first style.
        TC_WARN("island build popup: no island view to take item %d", boughtItem_);
        return;
    }
    view->takeBoughtItem(boughtItem_);
    handedOver_ = true;
}

engine::Node* openBuildSelect(engine::Node* parent) {
    if (!parent) return nullptr;
    if (engine::Node* open = parent->getChildByName(SceneBuildIsland::kSelectName)) return open;
    LayerBuildSelect* popup = LayerBuildSelect::create();
    if (!popup) {
        TC_WARN("island build popup: it could not be made");
        return nullptr;
    }
    parent->addChild(popup, 0, SceneBuildIsland::kSelectName);
    return popup;
}
