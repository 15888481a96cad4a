/*
 * Keeps the coin balance in the settings store and posts a notification after each add, which an
 * attached counter answers by reading the balance again and redrawing. Won coins pass through the
 * reward journal: flyCoins opens a new claim, flyClaimedCoins takes an existing one, and both hand
 * it to burst, which credits it in shares as the coins land and closes it with a last step. endPos
 * is set by attach, so a counter has to be attached before that point is used as a target.
 */
#include "game/inventory/coin_wallet.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/actions.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "engine/timeline.h"
#include "engine/widgets.h"
#include "game/inventory/item_inventory.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/reward_journal.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {

constexpr const char* kBalanceKey = "goldCount";
constexpr const char* kChanged = "gold_count_change";
constexpr int kCounterLayoutId = 94;
constexpr int kCounterButtonId = 95;
constexpr int kCoinLayoutId = 96;

int cRand() { return engine::Random::cRand(); }


}  // namespace

engine::Vec2 CoinWallet::endPos;

void CoinWallet::add(int n) {
    const int held = balance();
    // Added in 64 bits, so neither a large win nor a large cost can overflow int. A balance of 100
    // with n = -150 gives -50 and is stored as 0.
    const int64_t next = std::max<int64_t>(0, static_cast<int64_t>(held) + n);
    if (next > INT_MAX)
        TC_WARN("coins: %lld of %d coins won are lost, the balance is full at %d", static_cast<long long>(next - INT_MAX),
                n, INT_MAX);
    // Stored before the post, because refresh takes the balance from the store and not from the
    // notification.
    engine::SettingsStore::instance().setInt(kBalanceKey, static_cast<int>(std::min<int64_t>(next, INT_MAX)));
    engine::NotificationCenter::instance().post(kChanged);
}

int CoinWallet::balance() {
    // A damaged balance (below 0, not whole, past the int range, not a number) is logged by the read.
    return engine::SettingsStore::instance().getIntInRange(kBalanceKey, kStartBalance, 0, INT_MAX);
}

void CoinWallet::flyCoins(engine::Node* parent, engine::Vec2 from, engine::Vec2 to, int amount) {
    if (amount < 0) {
        TC_WARN("coin burst: amount %d taken as 0", amount);
        amount = 0;
    }
    if (!parent) {
        TC_WARN("coin burst without a screen: %d coins credited at once", amount);
        add(amount);
        return;
    }
    // The journal entry is written now; the coins and the last step credit it, and whatever they have not
    // credited when the owner goes is credited then.
    PendingRewardNode* owner = PendingRewardNode::create(kItemCoins, amount);
    parent->addChild(owner);
    burst(parent, from, to, owner);
}

void CoinWallet::flyClaimedCoins(engine::Node* parent, engine::Vec2 from, engine::Vec2 to, PendingRewardNode* claim) {
    if (!claim) {
        TC_WARN("coin burst: no claim to fly");
        return;
    }
    if (!parent) {
        TC_WARN("coin burst without a screen: %d claimed coins credited at once",
                RewardJournal::pendingCount(claim->entry()));
        claim->settle();
        return;
    }
    // Under parent the claim lives and goes with the screen that shows its coins.
    if (claim->getParent() != parent) claim->moveToParent(parent);
    burst(parent, from, to, claim);
}

void CoinWallet::burst(engine::Node* parent, engine::Vec2 from, engine::Vec2 to, PendingRewardNode* owner) {
    playSoundEffect("aad_sol_cladssify");
    // Read from the journal and not passed in, so a claim that was partly credited earlier flies
    // only what it still holds.
    const int amount = RewardJournal::pendingCount(owner->entry());
    // An amount of 100 gives twelve shares of 8 and a rest of 4. An amount of 7 gives shares of 0,
    // and all 7 come with the last step.
    int share = amount / kBurstCoins;
    int rest = amount % kBurstCoins;
    // The coins capture this number instead of the node, so their callbacks do not depend on owner
    // still being there.
    int entry = owner->entry();

    const std::string coinFile = getNameTableString(kCoinLayoutId);
    float longestWait = 0;
    for (int i = 0; i < kBurstCoins; ++i) {
        engine::Node* coin = engine::Layout::loadNode(coinFile);
        engine::Timeline* spin = coin ? engine::Layout::loadTimeline(coinFile) : nullptr;
        if (!coin || !spin) {
            TC_ERROR("coin burst: coin %d cannot be made from \"%s\"; its share comes with the last step", i,
                     engine::printable(coinFile).c_str());
            continue;
        }
        coin->runAction(spin);
        spin->gotoFrameAndPlay(0, 11, true);
        parent->addChild(coin, 11);
        coin->setRotation(static_cast<float>(cRand() % 360));
        coin->setPosition(from);
        coin->setVisible(false);

        // The coins rise on their way up to the counter.
        const auto [c1, c2] = ItemInventory::curveControlPointsUp(from, to);
        // Coins start 0.04 s apart, plus 0, 0.02 or 0.04 s of jitter, so the last one waits
        // between 0.44 and 0.48 s.
        float wait = static_cast<float>(i) * 0.04f + static_cast<float>(cRand() % 3) * 0.02f;
        longestWait = std::max(longestWait, wait);
        bool first = i == 0;
        // Show stands before the delay, so a waiting coin is already seen at from.
        coin->runAction(engine::Sequence::create({
            engine::Show::create(),
            engine::DelayTime::create(wait),
            engine::BezierTo::create(kFlightSeconds, c1, c2, to),
            engine::CallFunc::create([entry, share, first] {
                RewardJournal::credit(entry, share);
                if (first) playSoundEffect("aad_tea_bury");
            }),
            engine::RemoveSelf::create(),
        }));
    }
    // Timed 0.1 s after the latest landing: with a longest wait of 0.48 s it runs at 2.08 s.
    // Earlier, it would take the owner away while coins are still flying.
    owner->scheduleOnce(
        [owner, rest](float) {
            // Only the division's rest is credited here. The share of a coin that could not be
            // made is still pending, and is credited as the owner goes.
            owner->credit(rest);
            owner->removeFromParent();
        },
        longestWait + 0.1f + kFlightSeconds, "coin_burst_rest");
}

bool CoinWallet::init() {
    if (!Node::init()) return false;
    setup();
    return true;
}

CoinWallet::~CoinWallet() {
    // The observer captures this, so it must not outlive the counter.
    engine::NotificationCenter::instance().removeAllObservers(this);
    if (button_) button_->addTouchEventListener(nullptr);
}

bool CoinWallet::attach(engine::Node* root, engine::Node* parent) {
    if (!root || !parent) {
        TC_ERROR("coin counter: nothing to attach to");
        return false;
    }
    // The button and its label are looked up before anything is changed, so a failed attach leaves
    // the counter unbound and outside the tree.
    auto* button = engine::Layout::child<engine::Button>(root, getNameTableString(kCounterButtonId));
    engine::Text* label = button ? button->getTitleRenderer() : nullptr;
    if (!label) {
        TC_ERROR("coin counter: \"%s\" has no store button with a label", engine::printable(root->getName()).c_str());
        return false;
    }
    if (engine::Timeline* timeline = engine::Layout::loadTimeline(getNameTableString(kCounterLayoutId))) {
        // Held at its first frame.
        root->runAction(timeline);
        timeline->gotoFrameAndPause(0);
    }
    parent->addChild(this);
    button_ = button;
    label_ = label;
    button->setTouchEnabled(true);
    button->addTouchEventListener([](engine::Widget* w, engine::TouchEventType type) {
        if (buttonReleased(w, type)) engine::NotificationCenter::instance().post("show_coins_store");
    });
    refresh();
    // A point 84 units left of root's origin, converted once: endPos does not follow if root moves
    // later.
    endPos = root->convertToWorldSpace({-84, 0});
    engine::NotificationCenter::instance().addObserver(this, kChanged, [this](engine::Object*) { refresh(); });
    return true;
}

void CoinWallet::refresh() {
    // Without a label, as before attach, this does nothing.
    if (label_) setLabelText(label_.get(), TextFormatter::formatNumber(balance()));
}
