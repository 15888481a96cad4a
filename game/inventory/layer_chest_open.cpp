/*
 * Runs the opening of a chest as a chain of timed sequences between two button releases. init
 * binds the layout, draws the rewards and puts them in claim nodes; setType then brings in the
 * chest and, after a delay, the button. The first release goes to open, which plays the chest and
 * reveals the slots one by one, the second to take, which settles the claims and closes the popup.
 * ready_, opened and taken_ decide what a release does, and the sequences set ready_ again when
 * the button returns.
 */
#include "game/inventory/layer_chest_open.h"

#include <algorithm>
#include <string>

#include "engine/actions.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/seams.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/inventory/node_burst_effect.h"
#include "game/inventory/reward_popup.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"

namespace {

constexpr int kLayoutId = 928;
constexpr int kContentId = 3;
constexpr int kButtonId = 10;
constexpr int kHolderId = 142;
constexpr int kSlotGroupId = 773;
constexpr int kSlotPrefixId = 935;
constexpr int kIconHolderId = 936;
constexpr int kEffectHolderId = 937;
constexpr int kOpeningEffectId = 784;
// The opening effect stays 2 s: its timeline's frames 0..120.
constexpr int kOpeningEffectFrames = 120;
constexpr int kOpenTextId = 35;
constexpr int kCollectTextId = 36;
constexpr engine::Vec2 kIconPosition{45, 80};
constexpr float kIconScale = 0.6f;
constexpr float kChestScale = 0.6f;
constexpr float kOpeningTimeScale = 1.3f;
constexpr engine::Vec2 kCoinsFrom{360, 640};
constexpr engine::Vec2 kCoinsFromTall{360, 800};

std::string name(int id) { return getNameTableString(id); }
int cRand() { return engine::Random::cRand(); }

engine::FiniteTimeAction* call(std::function<void()> fn) { return engine::CallFunc::create(std::move(fn)); }
engine::FiniteTimeAction* wait(float seconds) { return engine::DelayTime::create(seconds); }

// Steps of 50 from 1000 to 1450: a remainder of 7 gives 1350.
int coinAmount() { return 1000 + 50 * (cRand() % 10); }

}  // namespace

std::array<LayerChestOpen::Reward, LayerChestOpen::kSlots> LayerChestOpen::drawRewards() {
    std::array<Reward, kSlots> drawn{};
    drawn[0] = {kItemCoins, coinAmount()};
    // The usual booster is drawn first and replaced in 20 of 100 cases (remainders 0..19) by 0 or
    // 1, so the generator is called twice or three times here. A first draw of 8 gives 2 + 3 = 5,
    // which stays if the second draw's remainder is 20 or more.
    int booster = 2 + cRand() % 5;
    if (cRand() % 100 <= 19) booster = cRand() % 2;
    drawn[1] = {static_cast<GameItem>(booster), 1};
    drawn[2] = {kItemCoins, coinAmount()};
    return drawn;
}

bool LayerChestOpen::init() {
    if (!Layer::init()) return false;
    const std::string file = name(kLayoutId);
    PopupLayout layout;
    if (!loadPopupLayout(file, "chest opening popup", layout)) return false;
    engine::Node* panel = engine::Layout::child(layout.root, name(kContentId));
    button_ = panel ? engine::Layout::child<engine::Button>(panel, name(kButtonId)) : nullptr;
    label_ = button_ ? button_->getTitleRenderer() : nullptr;
    holder_ = panel ? engine::Layout::child(panel, name(kHolderId)) : nullptr;
    engine::Node* group = panel ? engine::Layout::child(panel, name(kSlotGroupId)) : nullptr;
    // Every node is checked before the layout is added to the popup, so the later methods use
    // button_, label_, holder_ and the slot arrays without null checks.
    bool found = button_ && label_ && holder_ && group;
    std::array<engine::Node*, kSlots> iconHolders{};
    for (int i = 0; i < kSlots && group; ++i) {
        // The layout numbers its slots from 1, the arrays from 0: slots_[0] is the node whose name
        // ends in 1.
        engine::Node* s = engine::Layout::child(group, name(kSlotPrefixId) + std::to_string(i + 1));
        iconHolders[i] = s ? engine::Layout::child(s, name(kIconHolderId)) : nullptr;
        effectHolders_[i] = s ? engine::Layout::child(s, name(kEffectHolderId)) : nullptr;
        slots_[i] = s;
        found = found && s && iconHolders[i] && effectHolders_[i];
    }
    if (!found) {
        TC_ERROR("chest opening popup: \"%s\" lacks a node it needs", engine::printable(file).c_str());
        return false;
    }
    root_ = layout.root;
    timeline_ = layout.timeline;

    addChild(root_);
    if (isTallScreen()) root_->setPositionY(root_->getPositionY() + 80);
    const engine::Size size = layout.background->getContentSize();
    // Black at alpha 200 of 255, in the size of the background node, dims what lies behind the
    // popup.
    layout.background->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 200), size.width, size.height));
    root_->runAction(timeline_.get());
    // The layout's timeline is used in three stretches: 0..20 to appear, 30..196 while the chest
    // opens and 300..320 to close.
    timeline_->gotoFrameAndPlay(0, 20, false);

    // Hidden until setType's sequence shows it; ready_ is still false, so a release before that
    // does nothing.
    button_->setVisible(false);
    setLabelTextById(label_, kOpenTextId);
    button_->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType type) { onTouch(w, type); });

    // Drawn and claimed now, in the frame of the chest's tap: what the chest gives is decided here and
    // paid once, by the second press or by whatever ends the popup first.
    rewards_ = drawRewards();
    for (int i = 0; i < kSlots; ++i) {
        const Reward& r = rewards_[i];
        // The icon is only the display: if none is made, the slot stays empty but its reward is
        // claimed all the same.
        if (engine::Node* icon = ItemInventory::makeIcon(r.item, r.count, -15, false)) {
            icon->setPosition(kIconPosition);
            icon->setScale(kIconScale);
            iconHolders[i]->addChild(icon);
        }
        // Coins are left out here because both coin slots share the single claim made after the
        // loop; claiming them here too would pay them twice.
        if (r.item == kItemCoins) continue;
        if ((itemClaims_[i] = PendingRewardNode::create(r.item, r.count))) addChild(itemClaims_[i].get());
    }
    // Needs rewards_ filled, as coinTotal sums it: slots of 1100 and 1450 coins make one claim of
    // 2550. As a child of the popup the claim ends with it.
    if ((coinClaim_ = PendingRewardNode::create(kItemCoins, coinTotal()))) addChild(coinClaim_.get());
    return true;
}

const LayerChestOpen::Reward& LayerChestOpen::reward(int index) const {
    // An index out of range is pulled to the nearest slot, so -1 reads slot 0 and 7 reads slot 2;
    // slot() and itemClaimEntry() answer null and 0 instead.
    return rewards_[static_cast<std::size_t>(std::clamp(index, 0, kSlots - 1))];
}

int LayerChestOpen::coinTotal() const {
    int total = 0;
    for (const Reward& r : rewards_)
        if (r.item == kItemCoins) total += r.count;
    return total;
}

engine::Node* LayerChestOpen::slot(int index) const {
    return index >= 0 && index < kSlots ? slots_[static_cast<std::size_t>(index)] : nullptr;
}

int LayerChestOpen::itemClaimEntry(int index) const {
    if (index < 0 || index >= kSlots) return 0;
    const auto& claim = itemClaims_[static_cast<std::size_t>(index)];
    // A coin slot has no claim of its own and reads 0, as does a booster that take has already
    // settled.
    return claim ? claim->entry() : 0;
}

void LayerChestOpen::setType(int type) {
    // Once open, the popup's own actions include the sequence that brings the button back for the
    // second press; the stopAllActions below would cut it and the rewards could not be taken by
    // hand.
    if (opened) {
        TC_WARN("chest opening popup: the chest is already open; type %d ignored", type);
        return;
    }
    // A repeated call replaces the chest. The old sequence holds a plain pointer to the old chest,
    // so it is stopped before chest_ lets go of that node.
    if (chest_) chest_->removeFromParent();
    stopAllActions();
    // Every type other than 0 gets the purple chest.
    const bool blue = type == 0;
    chest_ = engine::SkeletonAnimation::create(blue ? kBlueSkeleton : kPurpleSkeleton, blue ? kBlueAtlas : kPurpleAtlas,
                                               kChestScale);
    if (!chest_) {
        TC_ERROR("chest opening popup: the chest of type %d cannot be made", type);
        return;
    }
    chest_->setTimeScale(1);
    holder_->addChild(chest_.get());
    chest_->setAnimation(0, "init", false);
    // These run on the popup itself, not on the layout's root, whose actions hold its timeline: the
    // first release stops them (and with them a pending "standby").
    engine::SkeletonAnimation* chest = chest_.get();
    // The button shows 0.5 + 0.9 = 1.4 s after the call and the idle loop starts at about 1.77 s.
    // The captured pointer stays valid because chest_ holds the node while the sequence runs.
    runAction(engine::Sequence::create({
        wait(kArrivalSeconds),
        call([chest] {
            playSoundEffect("aad_und_give");
            chest->setAnimation(0, "whereabouts", false);
        }),
        wait(kButtonSeconds),
        call([this] {
            button_->setVisible(true);
            ready_ = true;
        }),
        wait(kStandbySeconds),
        call([chest] { chest->setAnimation(0, "standby", true); }),
    }));
}

void LayerChestOpen::onTouch(engine::Widget* sender, engine::TouchEventType type) {
    // A button acts once: dead from its release until it is shown again, and for good once taken.
    if (!ready_ || taken_) return;
    if (!buttonReleased(sender, type)) return;
    // Cleared before the action, so a quick second release cannot take the rewards while the chest
    // is still opening; open's sequence sets it again.
    ready_ = false;
    playSoundEffect("aad_far_if");
    if (!opened)
        open();
    else
        take();
}

void LayerChestOpen::open() {
    opened = true;
    button_->setVisible(false);
    // The button works from 1.4 s but "standby" is due at about 1.77 s, so a press in between
    // would otherwise have its opening animation replaced by the idle one.
    stopAllActions();
    engine::SkeletonAnimation* chest = chest_.get();
    if (chest) {
        chest->setTimeScale(kOpeningTimeScale);
        chest->setAnimation(0, "oppen1", false);
    }
    playSoundEffect("aad_cur_cache");

    // The reveals run on a node of their own, which removes itself at the end. Each effect starts
    // a third of a second before its slot: the slots come out at about 1.03, 1.9 and 2.73 s.
    engine::Node* timer = engine::Node::create();
    addChild(timer);
    timer->runAction(engine::Sequence::create({
        wait(0.7f),
        call([this] {
            playSoundEffect("aad_sti_cloudy");
            addOpeningEffect();
        }),
        wait(1.0f / 3.0f),
        call([this] { revealSlot(0); }),
        wait(0.53333f),
        call([this] { addOpeningEffect(); }),
        wait(1.0f / 3.0f),
        call([this] { revealSlot(1); }),
        wait(0.5f),
        call([this] { addOpeningEffect(); }),
        wait(1.0f / 3.0f),
        call([this] { revealSlot(2); }),
        engine::RemoveSelf::create(),
    }));

    // Lets the sequence run on without a chest: the animation is skipped, but the button still
    // comes back.
    auto play = [chest](const char* animation, bool loop) {
        if (chest) chest->setAnimation(0, animation, loop);
    };
    // Runs beside the reveals, with no link between them but the times. At speed 1.3 the first
    // 0.87 s cover about 1.13 s of "oppen1"; then the speed returns to 1 for two rounds of
    // "oppen2". The button is back after about 2.41 s, shortly before the third slot shows, so a
    // change to one chain has to be weighed against the other and against kRewardsOutSeconds.
    runAction(engine::Sequence::create({
        wait(0.15385f),
        call([this] { timeline_->gotoFrameAndPlay(30, 196, false); }),
        wait(0.71795f),
        call([chest, play] {
            if (chest) chest->setTimeScale(1);
            play("oppen2", false);
        }),
        wait(0.76667f),
        call([play] { play("oppen2", false); }),
        wait(0.76667f),
        call([this, play] {
            setLabelTextById(label_, kCollectTextId);
            button_->setVisible(true);
            ready_ = true;
            play("box", true);
        }),
    }));
}

void LayerChestOpen::take() {
    // Never cleared again, so onTouch ignores all further releases during the closing frames.
    taken_ = true;
    timeline_->gotoFrameAndPlay(300, 320, false);
    // Opened by a chest's icon, so the map's popup chain may go on once it has closed.
    closeChainPopupAfter(this, 1.0f / 3.0f);

    // The chest's items are boosters, for which the journal's credit is the inventory's grant.
    for (auto& claim : itemClaims_) {
        if (!claim) continue;
        // Settled before it is removed, and then dropped, so the popup's end finds no booster left
        // to credit and itemClaimEntry reads 0.
        claim->settle();
        claim->removeFromParent();
        claim.reset();
    }
    // The coins are given to the popup's parent, because the popup itself closes after a third of
    // a second.
    engine::Node* screen = getParent();
    const engine::Vec2 from = isTallScreen() ? kCoinsFromTall : kCoinsFrom;
    const engine::Vec2 to = coinCounterTarget(screen, "chest opening popup");
    if (coinClaim_) {
        // The claim goes along with the flight instead of being settled here; after that this
        // popup lets go of it.
        CoinWallet::flyClaimedCoins(screen, from, to, coinClaim_.get());
        coinClaim_.reset();
    }
}

void LayerChestOpen::revealSlot(int index) {
    engine::Node* s = slots_[static_cast<std::size_t>(index)];
    // The turns add up to 2 - 4 + 2 = 0 degrees over 4 s and the moves below to 0 over 3.6 s, so
    // the endless repetition does not let the slot drift from its place.
    engine::FiniteTimeAction* sway = engine::Sequence::create({
        engine::RotateBy::create(1, 2),
        engine::RotateBy::create(2, -4),
        engine::RotateBy::create(1, 2),
    });
    engine::FiniteTimeAction* bob = engine::Sequence::create({
        engine::MoveBy::create(0.8f, {0, 2}),
        engine::MoveBy::create(2, {0, -4}),
        engine::MoveBy::create(0.8f, {0, 2}),
    });
    s->runAction(engine::RepeatForever::create(engine::Spawn::create({sway, bob})));
    // The glow may fail to be made; the slot then sways without it.
    if (NodeFadeBurstEffect* glow = NodeFadeBurstEffect::play(kSlotGlow, effectHolders_[static_cast<std::size_t>(index)]))
        glow->setPosition(engine::Vec2());
}

void LayerChestOpen::addOpeningEffect() {
    playLayoutEffectOnce(holder_, name(kOpeningEffectId), kOpeningEffectFrames, engine::Vec2());
}
