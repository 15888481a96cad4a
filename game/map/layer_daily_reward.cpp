/*
 * Runs a seven-day reward calendar whose progress lives in the settings store as a day index, the
 * day of the year of the last claim and that claim's year. The static rules turn those values into
 * today's index and a claimed flag, and refresh draws the cells, buttons and plant from them. A
 * claim is stored at the moment of the press; the rain, the growing plant and the jumping reward
 * bands only play out what is already decided. The last band closes the calendar, as the close
 * button does, and closeBy lets the popup chain continue. Days are counted from 0 in the code and
 * from 1 on screen.
 */
#include "game/map/layer_daily_reward.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "engine/sprites.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/inventory/reward_popup.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_popups.h"
#include "game/puzzle/level_store.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"

namespace {

constexpr int kHeadingTextId = 104;
constexpr int kDueTextId = 105;
constexpr int kClaimTextId = 106;
constexpr int kClaimedTextId = 107;
constexpr int kDayTextId = 108;
constexpr int kTitleLines = 3;

// The layout timeline's ranges.
constexpr int kOpenFrom = 0;
constexpr int kOpenTo = 30;
constexpr int kClaimFrom = 120;
constexpr int kClaimTo = 247;
constexpr int kCloseFrom = 483;
constexpr int kCloseTo = 513;

// The reveal: the bands start at x 110 and jump once, 100 high, in 1 s, over a black layer.
constexpr float kBandStartX = 110;
constexpr float kJumpSeconds = 1.0f;
constexpr float kJumpHeight = 100;
constexpr float kBandWait = 1.0f;
constexpr float kAfterFly = 0.3f;
constexpr float kShrinkSeconds = 0.5f;
constexpr uint8_t kRevealAlpha = 170;
constexpr int kRevealZ = 10;
constexpr int kBandZ = 11;
constexpr float kRevealYTall = 720;
constexpr float kRevealY = 640;

constexpr int kLastDayOfYear = 365;

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
std::string name(int id) { return getNameTableString(id); }
// Short forms for the action sequences below; a callback built with call runs when the sequence
// reaches it, not when it is built.
engine::FiniteTimeAction* call(std::function<void()> fn) { return engine::CallFunc::create(std::move(fn)); }
engine::FiniteTimeAction* wait(float seconds) { return engine::DelayTime::create(seconds); }

// The stored calendar day, clamped to -1 (never claimed) .. 6.
int storedIndex() {
    // An index of 9 reads as 6 and one of -4 as -1. The stored value itself is not corrected here.
    const int index = store().getInt(LayerDailyReward::kIndexKey, -1);
    if (index >= -1 && index < LayerDailyReward::kDays) return index;
    TC_WARN("daily reward: stored day %d is out of range; read as %d", index,
            std::clamp(index, -1, LayerDailyReward::kDays - 1));
    return std::clamp(index, -1, LayerDailyReward::kDays - 1);
}

// The stored day of the last claim: -1 (none) or a day of the year. Any other value is damaged and
// counts as no claim, so that it can neither block the calendar nor overflow when the next day is
// worked out.
int storedDay() {
    const int day = store().getInt(LayerDailyReward::kDayKey, -1);
    if (day >= -1 && day <= kLastDayOfYear) return day;
    // The rules read this value again and again, so the flag keeps one damaged entry from filling
    // the log.
    if (!LayerDailyReward::dayWarned) {
        LayerDailyReward::dayWarned = true;
        TC_WARN("daily reward: stored day %d is not a day of the year; read as no claim", day);
    }
    return -1;
}

// The year of the stored claim, or -1 for a claim stored before the year was kept.
int storedYear() { return store().getInt(LayerDailyReward::kYearKey, -1); }

// Whether the stored claim is of this year. A claim stored without its year reads by the day alone,
// as it always did.
bool claimOfThisYear() {
    // With no stored year the answer is true, so a streak begun before the year was kept can still
    // go on.
    const int year = storedYear();
    return year == -1 || year == currentYear();
}

}  // namespace

// --- the rules

int LayerDailyReward::currentDayIndex() {
    // Gives today's index, 0 to 6. With index 2 stored on day 40 of this year, day 41 gives (2 +
    // 1) % 7 = 3, while day 42 has missed a day and gives 0. Index 6 wraps to 0 on the next day.
    // This is not a pure read: the restart case also writes 0 to the store.
    const int today = dayOfYear();
    const int last = storedDay();
    // Has to come before the other cases: on the day of a claim today equals last, not last + 1,
    // and the code would fall through to the restart and lose the index. A stored -1 beside a
    // valid claim counts as index 0.
    if (isClaimedToday()) return std::max(storedIndex(), 0);
    if (last != -1 && claimOfThisYear() && today == last + 1) return (storedIndex() + 1) % kDays;
    // Never claimed, a missed day, another year: day 1 again.
    store().setInt(kIndexKey, 0);
    return 0;
}

bool LayerDailyReward::isClaimedToday() {
    const int last = storedDay();
    if (last == -1) return false;
    const int year = storedYear();
    // Without a year there is no order between days across years, so only the very same day counts
    // as claimed.
    if (year == -1) return last == dayOfYear();
    // A day before the last claim (a clock set back) is no new day: the claim still holds.
    const int64_t today = static_cast<int64_t>(currentYear()) * 1000 + dayOfYear();
    return today <= static_cast<int64_t>(year) * 1000 + last;
}

bool LayerDailyReward::shouldShow() {
    // init sets hasShow once the calendar is built, so after that it is not offered again, claimed
    // or not.
    if (hasShow) return false;
    return !isClaimedToday() && LevelStore::currentLevel() > kMinLevel;
}

void LayerDailyReward::saveClaim() {
    // The index is worked out before any write. Once today's date is stored, currentDayIndex takes
    // the claimed branch and would return the old stored index instead of the new one.
    const int d = currentDayIndex();
    store().setInt(kIndexKey, d);
    store().setInt(kDayKey, dayOfYear());
    store().setInt(kYearKey, currentYear());
}

// Grows by 500 a day, from 2000 at index 0 to 5000 at index 6; an index outside the week counts as
// the nearest end.
int LayerDailyReward::coinsOfDay(int d) { return 2000 + 500 * std::clamp(d, 0, kDays - 1); }

// Indices 0 to 2 give none, 3 to 5 give one and 6 gives two. claim, showRewards and the band
// layout all rely on this number staying between 0 and 2.
int LayerDailyReward::boostersOfDay(int d) {
    if (d < 3) return 0;
    return d < kDays - 1 ? 1 : 2;
}

// There are eight idle looks for seven days, because the plant has one more stage once the last
// day is claimed: 0 gives "plant1" and 7 gives "plant8".
std::string LayerDailyReward::idleAnimation(int n) {
    std::string out = "plant";
    out += std::to_string(std::clamp(n, 0, 7) + 1);
    return out;
}

// Names the change between two idle looks: index 2 gives "plant3_4", which leads from
// idleAnimation(2), "plant3", to idleAnimation(3), "plant4".
std::string LayerDailyReward::growAnimation(int d) {
    const int n = std::clamp(d, 0, kDays - 1) + 1;
    std::string out = "plant";
    out += std::to_string(n);
    out += "_";
    out += std::to_string(n + 1);
    return out;
}

// --- the screen

bool LayerDailyReward::init() {
    // Finds every node before it shows anything. The members that refresh uses without a null
    // check are all proven here, so a node added to refresh has to join the found test as well.
    if (!Layer::init()) return false;
    const std::string file = name(kLayoutId);
    PopupLayout layout;
    if (!loadPopupLayout(file, "daily reward", layout)) return false;
    engine::Node* content = engine::Layout::child(layout.root, name(kContentId));
    closeButton_ = content ? engine::Layout::child<engine::Button>(content, name(kCloseButtonId)) : nullptr;
    claimButton_ = content ? engine::Layout::child<engine::Button>(content, name(kClaimButtonId)) : nullptr;
    title_ = content ? engine::Layout::child<engine::Text>(content, name(kTitleId)) : nullptr;
    auto* heading = content ? engine::Layout::child<engine::Text>(content, name(kHeadingId)) : nullptr;
    tip_ = content ? engine::Layout::child(content, name(kTipId)) : nullptr;
    plantHolder_ = content ? engine::Layout::child(content, name(kPlantHolderId)) : nullptr;
    engine::Node* cells = content ? engine::Layout::child(content, name(kCellsId)) : nullptr;
    engine::Text* claimLabel = claimButton_ ? claimButton_->getTitleRenderer() : nullptr;
    bool found = closeButton_ && claimButton_ && title_ && heading && tip_ && plantHolder_ && cells && claimLabel;
    std::array<engine::Text*, kDays> dayLabels{};
    // The bound also tests cells, so a layout without that node skips the loop; found is already
    // false then. A missing cell does not stop the loop, and the failure is reported once, below.
    for (int i = 0; i < kDays && cells; ++i) {
        Cell& c = cells_[static_cast<std::size_t>(i)];
        c.node = engine::Layout::child(cells, name(kCellPrefixId) + std::to_string(i + 1));
        if (!c.node) {
            found = false;
            continue;
        }
        c.today = engine::Layout::child(c.node, name(kTodayMarkerId));
        c.claimed = engine::Layout::child(c.node, name(kClaimedLookId));
        c.due = engine::Layout::child(c.node, name(kDueLookId));
        c.plain = engine::Layout::child(c.node, name(kPlainLookId));
        dayLabels[static_cast<std::size_t>(i)] = engine::Layout::child<engine::Text>(c.node, name(kDayLabelId));
        found = found && c.today && c.claimed && c.due && c.plain && dayLabels[static_cast<std::size_t>(i)];
    }
    // The skeleton is created only when the layout is complete, and init fails in the same way
    // when it cannot be made.
    engine::SkeletonAnimation* plant = found ? engine::SkeletonAnimation::create(kPlantSkeleton, kPlantAtlas, 1) : nullptr;
    if (!found || !plant) {
        TC_ERROR("daily reward: \"%s\" lacks a node it needs", engine::printable(file).c_str());
        return false;
    }
    root_ = layout.root;
    background_ = layout.background;
    content_ = content;
    timeline_ = layout.timeline;

    playSoundEffect("aad_int_variable");
    addChild(root_);
    const engine::Size size = background_->getContentSize();
    background_->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 200), size.width, size.height));
    if (isTallScreen()) content_->setPositionY(content_->getPositionY() + kTallContentRise);
    root_->runAction(timeline_.get());
    timeline_->gotoFrameAndPlay(kOpenFrom, kOpenTo, false);

    auto touch = [this](engine::Widget* w, engine::TouchEventType type) { onTouch(w, type); };
    closeButton_->setTag(kCloseTag);
    closeButton_->setTouchEnabled(true);
    closeButton_->addTouchEventListener(touch);
    claimButton_->setTag(kClaimTag);
    claimButton_->setTouchEnabled(true);
    claimButton_->addTouchEventListener(touch);

    setLabelTextById(heading, kHeadingTextId);
    setLabelTextById(claimLabel, kClaimTextId);
    for (int i = 0; i < kDays; ++i) {
        std::string text = getStringById(kDayTextId);
        text += " ";
        text += std::to_string(i + 1);
        setLabelText(dayLabels[static_cast<std::size_t>(i)], text);
    }

    plant->setTimeScale(1);
    plantHolder_->addChild(plant);
    plant_ = plant;
    // Needs plant_ and the cells in place, and decides which of the two buttons is visible from
    // the start.
    refresh();
    // Set only at the end, so a calendar that failed to build does not count as shown.
    hasShow = true;
    TC_INFO("daily reward: the calendar opens on day %d (%s)", currentDayIndex() + 1,
            isClaimedToday() ? "claimed" : "due");
    return true;
}

engine::Node* LayerDailyReward::cell(int i) const {
    return i >= 0 && i < kDays ? cells_[static_cast<std::size_t>(i)].node : nullptr;
}

engine::Node* LayerDailyReward::band(int i) const {
    return i >= 0 && i < 3 ? bands_[static_cast<std::size_t>(i)] : nullptr;
}

// Draws the whole calendar from the stored state, so it can be called again at any time after
// init. With index 2 due, cells 0 and 1 look claimed, cell 2 due and cells 3 to 6 plain, and the
// plant is "plant3"; once claimed, cell 2 joins the claimed ones and the plant is "plant4". One
// button shows at a time: claim while the reward is due, close afterwards.
void LayerDailyReward::refresh() {
    const int d = currentDayIndex();
    const bool claimed = isClaimedToday();
    for (int i = 0; i < kDays; ++i) {
        const Cell& c = cells_[static_cast<std::size_t>(i)];
        c.today->setVisible(i == d);
        c.claimed->setVisible(i < d || (i == d && claimed));
        c.due->setVisible(i == d && !claimed);
        c.plain->setVisible(i > d);
    }
    claimButton_->setVisible(!claimed);
    closeButton_->setVisible(claimed);
    plant_->setAnimation(0, idleAnimation(d + (claimed ? 1 : 0)), true);
    setLabelTextByIdStyled(title_, claimed ? kClaimedTextId : kDueTextId, kTitleLines);
}

void LayerDailyReward::onTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (!sender || !buttonReleased(sender, type)) return;
    if (closing_) return;
    if (sender->getTag() == kClaimTag) {
        claim();
    } else if (sender->getTag() == kCloseTag) {
        closeBy(kCloseFrom, kCloseTo, kCloseButtonSeconds);
    }
}

void LayerDailyReward::claim() {
    // One claim a day: a second press, or a press on a calendar built after today's claim, pays nothing.
    if (claimedDay_ >= 0) return;
    if (isClaimedToday()) {
        TC_INFO("daily reward: today is claimed already");
        return;
    }
    playSoundEffect("aad_far_if");
    // Read before saveClaim and kept in claimedDay_, because the later steps run seconds
    // afterwards, when the store already describes a finished claim.
    const int d = currentDayIndex();
    claimedDay_ = d;

    // What the press decides is stored now, in one frame: the claim and its rewards.
    for (int i = 0; i < boostersOfDay(d); ++i)
        boosters_[static_cast<std::size_t>(i)] = static_cast<GameItem>(engine::Random::cRand() % 2 + 3);
    saveClaim();
    // Slot 0 holds the coins and slot i + 1 the booster i; runBand and flyBand use the same
    // numbering. Slots of boosters the day does not give stay null.
    claims_[0] = PendingRewardNode::create(kItemCoins, coinsOfDay(d));
    for (int i = 0; i < boostersOfDay(d); ++i)
        claims_[static_cast<std::size_t>(i + 1)] = PendingRewardNode::create(boosters_[static_cast<std::size_t>(i)], 1);
    for (const auto& c : claims_)
        if (c) addChild(c.get());
    TC_INFO("daily reward: day %d claimed: %d coins and %d boosters", d + 1, coinsOfDay(d), boostersOfDay(d));

    claimButton_->setEnabled(false);
    claimButton_->runAction(engine::ScaleTo::create(0.5f, 0));
    // The tip shrinks away now and is scaled back to 1 after the rain; the end of that second
    // animation is what starts the reveal.
    tip_->runAction(engine::Sequence::create({wait(0.3f), engine::ScaleTo::create(0.2f, 0)}));
    timeline_->gotoFrameAndPlay(kClaimFrom, kClaimTo, false);
    if (engine::SkeletonAnimation* rain = engine::SkeletonAnimation::create(kRainSkeleton, kRainAtlas, 1)) {
        rain->setTimeScale(1);
        rain->setPosition(engine::Vec2());
        rain->setAnimation(0, "animation", true);
        plant_->getParent()->addChild(rain, 1, kRainName);
    }
    playSoundEffect("aad_whe_address_of");
    // The tip's sequence runs beside this one: showRewards starts 1.2 s after the rain ends (1 s
    // wait and 0.2 s scaling), whatever kGrowSeconds is.
    runAction(engine::Sequence::create({
        wait(kRainSeconds),
        call([this] {
            plant_->getParent()->removeChildByName(kRainName);
            plant_->setAnimation(0, growAnimation(claimedDay_), false);
            setLabelTextByIdStyled(title_, kClaimedTextId, kTitleLines);
            tip_->runAction(engine::Sequence::create({
                wait(1.0f),
                engine::ScaleTo::create(0.2f, 1),
                call([this] { showRewards(); }),
            }));
        }),
        wait(kGrowSeconds),
        call([this] {
            plant_->setAnimation(0, idleAnimation(std::min(claimedDay_ + 1, kDays - 1)), true);
            claimButton_->setEnabled(true);
        }),
    }));
}

void LayerDailyReward::showRewards() {
    // Worked out once, while it is still 0, and then reused.
    if (revealY == 0) revealY = isTallScreen() ? kRevealYTall : kRevealY;
    const float y = revealY;
    const engine::Size size = background_->getContentSize();
    engine::LayerColor* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, kRevealAlpha), size.width, size.height);
    // The background's origin is converted through world space into this layer's coordinates, so
    // that the dimming covers the same area even where the two origins differ.
    dim->setPosition(convertToNodeSpace(background_->convertToWorldSpace(engine::Vec2())));
    addChild(dim, kRevealZ);

    const int d = claimedDay_;
    const int boosters = boostersOfDay(d);
    // The bands are centred on x 360: coins alone at 360, with one booster at 260 and 460, with
    // two at 210, 360 and 510. Later bands start 0.3 s and 0.6 s after the first, and only the
    // last one closes the calendar.
    const float coinsX = boosters == 0 ? 360.0f : boosters == 1 ? 260.0f : 210.0f;
    runBand(0, {coinsX, y}, 0, false, boosters == 0);
    if (boosters >= 1) runBand(1, {boosters == 1 ? 460.0f : 360.0f, y}, 0.3f, false, boosters == 1);
    if (boosters >= 2) runBand(2, {510.0f, y}, 0.6f, true, true);
}

// Queues the whole life of one band: an optional hidden wait, the jump, a pause, the flight of the
// reward, then shrinking. The third band, hidden for 0.6 s, ends after 0.6 + 1 + 1 + 0.3 + 0.5 =
// 3.4 s. With early set, its sound plays at once and not when the band appears.
void LayerDailyReward::runBand(int index, engine::Vec2 place, float hidden, bool early, bool last) {
    const auto i = static_cast<std::size_t>(index);
    const bool coins = index == 0;
    const int item = coins ? static_cast<int>(kItemCoins) : static_cast<int>(boosters_[i - 1]);
    engine::Node* band = ItemInventory::makeEffectBand(item, coins ? coinsOfDay(claimedDay_) : 1, 0, true);
    if (!band) {
        // The reward still flies from where its band would be.
        TC_WARN("daily reward: the band of item %d cannot be made", item);
        band = engine::Node::create();
    }
    bands_[i] = band;
    band->setPosition({kBandStartX, place.y});
    addChild(band, kBandZ);

    std::vector<engine::FiniteTimeAction*> steps;
    if (coins || early) playSoundEffect("aad_par_edge");
    if (hidden > 0) {
        band->setVisible(false);
        steps.push_back(wait(hidden));
        steps.push_back(engine::Show::create());
        if (!early) steps.push_back(call([] { playSoundEffect("aad_par_edge"); }));
    }
    steps.push_back(engine::JumpTo::create(kJumpSeconds, place, kJumpHeight, 1));
    steps.push_back(wait(kBandWait));
    steps.push_back(call([this, index, coins] {
        // The landing of the coins is when the calendar changes to its claimed look, which also
        // brings up the close button.
        if (coins) refresh();
        flyBand(index);
        if (!coins) playSoundEffect("aad_par_edge");
    }));
    steps.push_back(wait(kAfterFly));
    steps.push_back(engine::ScaleTo::create(kShrinkSeconds, 0));
    if (last) steps.push_back(call([this] { close(); }));
    band->runAction(engine::Sequence::create(std::move(steps)));
}

void LayerDailyReward::flyBand(int index) {
    const auto i = static_cast<std::size_t>(index);
    // The slot is emptied while a local reference keeps the claim alive, so a second call for the
    // same band finds nothing and pays nothing twice.
    engine::Ref<PendingRewardNode> claim = claims_[i];
    claims_[i].reset();
    if (!claim) return;
    // Into the map itself, so that rewards still on their way when the calendar closes fly on.
    engine::Node* screen = getParent() ? getParent() : this;
    // The band's position is in this layer's coordinates, but the flight runs in the parent's, so
    // it is converted through world space.
    const engine::Vec2 from = screen->convertToNodeSpace(convertToWorldSpace(bands_[i]->getPosition()));
    const engine::Vec2 to = coinCounterTarget(screen, "daily reward");
    if (index == 0) {
        CoinWallet::flyClaimedCoins(screen, from, to, claim.get());
    } else {
        ItemInventory::flyClaimedToCounter(boosters_[i - 1], screen, 1, from, to, 1.0f, claim.get());
    }
}

void LayerDailyReward::close() { closeBy(kCloseFrom, kCloseTo, kCloseSeconds); }

void LayerDailyReward::closeBy(int from, int to, float seconds) {
    // The close button and the last band can both ask for closing; the first one wins and the
    // other is ignored.
    if (closing_) return;
    closing_ = true;
    timeline_->gotoFrameAndPlay(from, to, false);
    playSoundEffect("aad_abs_ghost");
    // Both ways out let the chain go on, once.
    closeChainPopupAfter(this, seconds);
}

// Adds the calendar to the popup chain as the step of order 7. The condition is a function, so the
// stored claim is read when the chain asks and not at registration, and the layer is created only
// by the show step.
void registerDailyRewardChainStep() {
    addPopupChainStep({.order = 7,
                       .due = [] { return LayerDailyReward::shouldShow(); },
                       .show = [](MainMapScene& map) {
                           return showChainLayer(map, [] { return LayerDailyReward::create(); }, "", "daily reward calendar");
                       }});
}
