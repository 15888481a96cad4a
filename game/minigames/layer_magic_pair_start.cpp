/*
 * Keeps the event's lasting state in the settings store and plays the show that follows a won
 * level. payForPlay takes the level's tickets once; storeLevelWon settles a win by moving the
 * level on, claiming the rewards and raising the finish flag. The next refresh of the start layer
 * sees that flag through wonLevel and goes through runFinish, finishStep and openRewards on
 * timers, ending in endFinish or, after the last level, in the restart popup. The show decides no
 * reward, as the outcome is stored before it starts.
 */
#include "game/minigames/layer_magic_pair_start.h"

#include <algorithm>
#include <climits>

#include "engine/actions.h"
#include "engine/log.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "game/inventory/chest_reward_popup.h"
#include "game/inventory/positioned_reward_popup.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_popups.h"
#include "game/minigames/magic_pair_screens.h"
#include "game/services/display_helpers.h"
#include "game/services/event_clock.h"
#include "game/services/reward_journal.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

int32_t LayerMagicPairStart::endTime = -1;

namespace {
engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
constexpr int kFreshSeconds = 15;
}  // namespace

int LayerMagicPairStart::secondsLeft() { return windowSecondsLeft(endTime, kEndTimeKey, kWindowSeconds); }

int LayerMagicPairStart::tickets() { return store().getIntInRange(kTicketKey, kStartTickets, 0, INT_MAX); }

// The sum is made in 64 bits, so INT_MAX tickets plus 1 stays at INT_MAX instead of overflowing; a
// negative n takes tickets away, but not below 0.
void LayerMagicPairStart::addTickets(int n) {
    const int64_t next = std::clamp<int64_t>(static_cast<int64_t>(tickets()) + n, 0, INT_MAX);
    store().setInt(kTicketKey, static_cast<int>(next));
}

int LayerMagicPairStart::level() { return store().getIntInRange(kLevelKey, 1, 1, kLevelCount); }

int LayerMagicPairStart::costOfLevel(int level) {
    return levelCosts[std::clamp(level, 1, kLevelCount) - 1];
}

// Counts the plays the tickets pay for when the path wraps from the last level to the first. If a
// round cost 20, 47 tickets would give 2 rounds, so 16 plays, and 7 tickets to spend level by
// level from the given one.
LayerMagicPairStart::Plays LayerMagicPairStart::playsAffordable(int tickets, int level) {
    // A round of the eight levels costs the sum of the table, so whole rounds are counted at once.
    int round = 0;
    for (int cost : levelCosts) round += cost;
    int n = tickets > 0 ? tickets : 0;
    Plays plays;
    plays.plays = n / round * kLevelCount;
    n %= round;
    int at = level >= 1 && level <= kLevelCount ? level - 1 : 0;
    // Fewer tickets than a round are left here, so the walk stops before it comes back to its
    // start.
    while (n >= levelCosts[at]) {
        n -= levelCosts[at];
        ++plays.plays;
        at = (at + 1) % kLevelCount;
    }
    plays.remainder = n;
    plays.nextCost = levelCosts[at];
    return plays;
}

int LayerMagicPairStart::paidLevel() { return store().getIntInRange(kPaidLevelKey, 0, 0, kLevelCount); }

void LayerMagicPairStart::clearPaidLevel() { store().setInt(kPaidLevelKey, 0); }

// Charges a level once. While the paid level equals the stored one, a further call returns true
// without taking tickets; winning, quitting or a reset clears the mark. When the tickets fall
// short, nothing is written.
bool LayerMagicPairStart::payForPlay() {
    const int at = level();
    if (paidLevel() == at) return true;
    const int cost = costOfLevel(at);
    if (tickets() < cost) return false;
    store().setInt(kTicketKey, tickets() - cost);
    store().setInt(kPaidLevelKey, at);
    return true;
}

void LayerMagicPairStart::storeLevelWon() {
    // Read before the level is moved on, since the rewards belong to the level just won: after
    // level 3 the store holds 4, which would draw the rewards of level 4.
    const int won = level();
    store().setInt(kLevelFinishKey, 1);
    store().setInt(kLevelKey, won < kLevelCount ? won + 1 : 1);
    clearPaidLevel();
    // The rewards are claimed with the win; the finish's popup only shows and flies them.
    const std::vector<LevelReward> rewards = drawLevelRewards(won);
    // Writes each slot, not just those with a drawn reward: level 2 draws two where level 8 draws
    // three, and a slot left alone would still hold the count of an earlier win. Padding with
    // count 0 claims nothing and gets entry 0.
    for (int k = 0; k < kMaxStoredRewards; ++k) {
        const auto at = static_cast<std::size_t>(k);
        const LevelReward r = at < rewards.size() ? rewards[at] : LevelReward{kItemCoins, 0};
        const int entry = r.count > 0 ? RewardJournal::claim(r.item, r.count) : 0;
        store().setInt(TextFormatter::numbered(kRewardEntryPrefix, k), entry);
        store().setInt(TextFormatter::numbered(kRewardItemPrefix, k), static_cast<int>(r.item));
        store().setInt(TextFormatter::numbered(kRewardCountPrefix, k), r.count);
    }
}

// Levels 2 and 8 draw one item from the C generator, so a second call may give another one.
// storeLevelWon calls it once and stores the result for the show to read.
std::vector<LayerMagicPairStart::LevelReward> LayerMagicPairStart::drawLevelRewards(int level) {
    switch (level) {
        case 2:
            return {{kItemCoins, 3000}, {static_cast<GameItem>(engine::Random::cRand() % 2), 1}};
        case 4:
            return {{kItemCoins, 5000}, {kItemPreLevel5, 2}};
        case 6:
            return {{kItemCoins, 7500}, {kItemRocket, 1}};
        case 8: {
            std::vector<LevelReward> r{{kItemCoins, 10000}, {kItemPreLevel4, 1}};
            r.push_back({static_cast<GameItem>(engine::Random::cRand() % 4 + 2), 1});
            return r;
        }
        default:
            return {};
    }
}

std::vector<LayerMagicPairStart::StoredReward> LayerMagicPairStart::storedRewards() {
    std::vector<StoredReward> out;
    for (int k = 0; k < kMaxStoredRewards; ++k) {
        const int item = store().getIntInRange(TextFormatter::numbered(kRewardItemPrefix, k), kItemCoins, 0,
                                               RewardJournal::kLastItem);
        const int most = RewardJournal::maxPerEntry(item);
        const int count = store().getIntInRange(TextFormatter::numbered(kRewardCountPrefix, k), 0, 0, most);
        if (count <= 0) continue;
        const int entry = store().getIntInRange(TextFormatter::numbered(kRewardEntryPrefix, k), 0, 0, INT_MAX);
        out.push_back({{static_cast<GameItem>(item), count}, entry});
    }
    return out;
}

// Works back from the stored level, which storeLevelWon has already moved on: 4 means level 3 was
// won, and 1 means the last level was, as the path wraps. Returns 0 when no finish is waiting.
int LayerMagicPairStart::wonLevel() {
    if (store().getIntInRange(kLevelFinishKey, 0, 0, 1) == 0) return 0;
    // The level was moved on when the last pair matched.
    const int next = level();
    return next > 1 ? next - 1 : kLevelCount;
}

bool LayerMagicPairStart::shouldAutoShow() {
    return eventAutoShowGate(cachedEndTime(endTime, kEndTimeKey), kWindowSeconds, kFreshSeconds,
                             hasTicketsForLevel(), kShownKey, kShowIntervalSeconds);
}

void LayerMagicPairStart::markShown() { storeShownNow(kShownKey); }

void LayerMagicPairStart::resetProgress() {
    store().setInt(kLevelKey, 1);
    store().setInt(kLevelFinishKey, 0);
    clearPaidLevel();
}

// --- the screen

namespace {
constexpr const char* kWhat = "magic pair";
constexpr const char* kSkeleton = "los_land/los_profile/curtain_purple.skel";
constexpr const char* kAtlas = "los_land/los_profile/curtain_purple.atlas";
}  // namespace

bool LayerMagicPairStart::init() {
    if (!Layer::init()) return false;
    if (!initStartLayer({.what = kWhat, .layoutId = kLayoutId, .skeleton = kSkeleton, .atlas = kAtlas, .hasBar = true}))
        return false;
    refresh();
    return true;
}

void LayerMagicPairStart::refresh() {
    // runFinish has cleared the flag by now, so without this branch wonLevel would give 0 and a
    // refresh from outside would redraw the layer in the middle of the show.
    if (finishing_) {
        onTick();
        return;
    }
    const int won = wonLevel();
    if (won == 0) {
        TicketGameStartLayer::refresh();
        return;
    }
    runFinish(won);
}

void LayerMagicPairStart::runFinish(int won) {
    finishing_ = true;
    finished_ = won;
    // Has to come before the counts are set to 0 below, after which storedRewards returns an empty
    // list.
    rewards_ = storedRewards();
    for (const StoredReward& r : rewards_) {
        PendingRewardNode* claim = PendingRewardNode::adopt(r.entry);
        if (claim) addChild(claim);
        // A null claim is kept too, so that claims_[k] still belongs to rewards_[k] in
        // openRewards.
        claims_.emplace_back(claim);
    }
    // The outcome was stored with the last match; from here on the finish is only shown, once.
    store().setInt(kLevelFinishKey, 0);
    for (int k = 0; k < kMaxStoredRewards; ++k) store().setInt(TextFormatter::numbered(kRewardCountPrefix, k), 0);
    if (playButton_) playButton_->setEnabled(false);
    onTick();
    showPath(won, true);
    engine::Timeline* light = levelTimeline(won - 1);
    if (light) light->gotoFrameAndPause(0);
    runAfterDelay(
        this,
        [this, won] {
            if (engine::Timeline* t = levelTimeline(won - 1)) t->gotoFrameAndPlay(0, kLitFrame, false);
            playSoundEffect("aad_saf_disturb");
            runAfterDelay(this, [this, won] { finishStep(won); }, kFinishStepDelay);
        },
        kFinishLightDelay);
}

// Odd levels only move the bar on; even ones open a chest first. Level 3 is i = 2 and runs the bar
// from levelPercents[2] to levelPercents[3]; level 4 has chest 4 / 2 - 1 = 1. Without a bar
// endFinish is called directly, or the play button would stay disabled.
void LayerMagicPairStart::finishStep(int won) {
    const auto i = static_cast<std::size_t>(won - 1);
    if (won % 2 == 1) {
        if (bar_) bar_->runAction(engine::Sequence::create({
                engine::ProgressFromTo::create(kBarSeconds, static_cast<float>(levelPercents[i]),
                                               static_cast<float>(levelPercents[i + 1])),
                engine::CallFunc::create([this] { endFinish(); }),
            }));
        else
            endFinish();
        return;
    }
    const auto chest = static_cast<std::size_t>(won / 2 - 1);
    if (bar_) bar_->runAction(engine::ProgressTo::create(kBarSeconds, static_cast<float>(rewardTargets[chest])));
    runAfterDelay(
        this,
        [this, won, chest] {
            if (engine::Timeline* t = rewardTimeline(static_cast<int>(chest))) t->gotoFrameAndPlay(0, kLitFrame, false);
            openRewards(won);
            runAfterDelay(
                this,
                [this, won] {
                    if (won == kLevelCount) {
                        openMagicPairRestart(getParent());
                        // The path starts again at level 1.
                        finishing_ = false;
                        TicketGameStartLayer::refresh();
                        if (playButton_) playButton_->setEnabled(true);
                        return;
                    }
                    // won counts from 1 and the table from 0, so won is the index of the next
                    // level: after level 2 the bar goes to levelPercents[2], the third. The last
                    // level has returned above.
                    const auto next = static_cast<std::size_t>(won);
                    if (bar_)
                        bar_->runAction(engine::Sequence::create({
                            engine::ProgressTo::create(kBarSeconds, static_cast<float>(levelPercents[next])),
                            engine::CallFunc::create([this] { endFinish(); }),
                        }));
                    else
                        endFinish();
                },
                kRewardShowSeconds);
        },
        kBarSeconds + kRewardDelay);
}

void LayerMagicPairStart::endFinish() {
    finishing_ = false;
    finished_ = 0;
    if (playButton_) playButton_->setEnabled(true);
    onTick();
}

// Hands the rewards over once: the lists are cleared at the end, so a further call finds nothing
// to show. When the popup cannot be made, the lists are left as they are.
void LayerMagicPairStart::openRewards(int won) {
    engine::Node* parent = getParent();
    if (!parent || rewards_.empty()) return;
    // Each reward's journal entry goes to the popup: its flight credits what the entry still holds.
    if (won == kLevelCount) {
        PositionedRewardPopup* popup = PositionedRewardPopup::create();
        if (!popup) return;
        const engine::Vec2 home(PositionedRewardPopup::kDefaultTarget, PositionedRewardPopup::kDefaultTarget);
        for (std::size_t k = 0; k < rewards_.size(); ++k)
            popup->addClaimedMessage(rewards_[k].reward.item, rewards_[k].reward.count, home, claims_[k].get());
        parent->addChild(popup);
    } else {
        ChestRewardPopup* popup = ChestRewardPopup::create();
        if (!popup) return;
        for (std::size_t k = 0; k < rewards_.size(); ++k)
            popup->addClaimedMessage(rewards_[k].reward.item, rewards_[k].reward.count, claims_[k].get());
        parent->addChild(popup);
    }
    rewards_.clear();
    claims_.clear();
}

void LayerMagicPairStart::openShop() { openMagicPairShop(getParent()); }

void LayerMagicPairStart::openHelp() { openMagicPairHelp(getParent()); }

bool LayerMagicPairStart::handOver(engine::Node* parent) { return openMagicPairBoard(parent) != nullptr; }

engine::Node* openMagicPairStart(engine::Node* parent) {
    return openStartLayer<LayerMagicPairStart>(parent, kMagicPairStartNameId, kWhat);
}

// Does nothing when the start layer is not on the parent, so the restart popup can call it without
// knowing what lies below.
void refreshMagicPairStart(engine::Node* parent) {
    if (!parent) return;
    if (auto* layer = parent->getChildByName<LayerMagicPairStart>(popupName(kMagicPairStartNameId))) layer->refresh();
}

void registerMagicPairChainStep() {
    addPopupChainStep({.order = LayerMagicPairStart::kChainStep,
                       .due = [] { return LayerMagicPairStart::shouldAutoShow(); },
                       .show = [](MainMapScene& map) {
                           // Marked before the layer is made, so the showing counts even when the
                           // layer cannot be created.
                           LayerMagicPairStart::markShown();
                           return showChainLayer(map, [] { return LayerMagicPairStart::create(); },
                                                 popupName(kMagicPairStartNameId), kWhat);
                       }});
}
