/*
 * Runs the season pass: its stored state, its screen, and the hooks for the map and the purchase
 * delivery. Progress is not stored but derived from the current level and the stored season, and
 * reached steps and completion follow from it. Two collect indexes tell how far the free and the
 * paid track have been taken; claim raises them and advanceSeasonIfDue starts them over. The
 * screen's init must find its nodes first and ends in refresh, which is also called after a claim
 * is granted and after a purchase is delivered.
 */
#include "game/shop/farm_pass_layer.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "engine/effects.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "game/inventory/item_inventory.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_popups.h"
#include "game/map/purchase_delivery.h"
#include "game/puzzle/level_store.h"
#include "game/services/coin_store.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/stored_settings.h"
#include "game/services/text_service.h"
#include "game/shop/farm_pass_buy_layer.h"
#include "game/shop/farm_pass_complete_layer.h"
#include "game/shop/layer_claim_farm_pass.h"
#include "game/shop/multi_reward_popup.h"

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

std::string name(int id) { return getNameTableString(id); }

// Name ids of the pass layout's nodes.
constexpr int kCloseId = 5;
constexpr int kTitleId = 221;
constexpr int kSeasonPanelId = 1507;
constexpr int kSeasonOverId = 1131;
constexpr int kTargetLabelId = 248;
constexpr int kProgressLabelId = 208;
constexpr int kProgressBarId = 134;
constexpr int kClaimGroupId = 1515;
constexpr int kClaimButtonId = 1516;
// Names are looked up under a parent, so one id can serve several nodes: this one is the button in
// both the claim group and the VIP group. kVipColumnId, kMarkId and kMarkerId are shared in the
// same way, so changing one of them affects each place that uses it.
constexpr int kVipButtonId = 1517;
constexpr int kVipGroupId = 1518;
constexpr int kVipColumnId = 1520;
constexpr int kVipPanelId = 1522;
constexpr int kVipLabelId = 1524;
constexpr int kMarkId = 198;
constexpr int kRewardListId = 246;
constexpr int kMarkerId = 1528;
constexpr int kTipId = 171;
constexpr int kReachedMarkId = 1530;
constexpr int kFreeCellId = 1531;
constexpr int kClaimGlowId = 1534;
constexpr int kLevelPlateId = 1537;
constexpr int kReachedFlagId = 1538;
constexpr int kLevelLabelId = 969;
constexpr int kBlueLightId = 1510;
constexpr int kPurpleLightId = 1509;
constexpr int kRaysId = 39;

// Name given to each skeleton added by addLight; refresh finds a cell's edge light again by it.
constexpr const char* kLight = "light";
constexpr const char* kSquareLight = "los_land/los_browser/Cross_light_square/Cross_light_square";
constexpr const char* kGreenLight = "los_land/los_browser/farm_pass_green/farm_pass_green";
constexpr const char* kGoldLight = "los_land/los_browser/farm_pass_gold/farm_pass_gold";
constexpr const char* kEdgeLight = "los_land/los_browser/edging_light_yellow/edging_light_yellow";

// Left on the map once its visit has shown the claim reminder.
constexpr const char* kReminderShownMark = "LayerClaimFarmPassShown";

// On a tall screen the close button moves up and the claim group and the list move down by this
// much. The list also grows by it, 545 + 80 = 625, and the scroll offset in refresh repeats the 80
// as a plain number, so these values belong together.
constexpr float kTallShift = 80;
constexpr float kListHeight = 545;
constexpr float kTallListHeight = 625;

// A looping skeleton of the file (".skel" with its ".atlas") added to parent under "light".
engine::SkeletonAnimation* addLight(engine::Node* parent, const std::string& file, const char* animation,
                                    float scale = 1) {
    // Null means no parent or no skeleton. Callers test for it before placing the light, so the
    // screen works without its effects.
    if (!parent) return nullptr;
    engine::SkeletonAnimation* light = engine::SkeletonAnimation::create(file + ".skel", file + ".atlas", scale);
    if (!light) return nullptr;
    parent->addChild(light, 0, kLight);
    light->setAnimation(0, animation, true);
    return light;
}

// An item's icon for a reward cell: half size, its amount label larger.
void putIcon(engine::Node* cell, int item, engine::Vec2 at) {
    engine::Node* icon = cell ? ItemInventory::makeIcon(item, 1, 5, false) : nullptr;
    if (!icon) return;
    icon->setPosition(at);
    icon->setScale(0.5f);
    // A step without a reward has an empty node, without a label.
    if (engine::Node* label = icon->getChildByName("Text")) label->setScale(1.3f);
    cell->addChild(icon);
}

std::string deliverVip(engine::Scene& scene, int slot) {
    // The VIP is stored first because the refresh of an open pass reads it to hide the buy
    // buttons. It goes to the season stored at the moment of delivery. The offer is removed before
    // the thank-you popup appears.
    FarmPassLayer::setVip();
    if (auto* pass = dynamic_cast<FarmPassLayer*>(delivery::openScreen(scene, FarmPassLayer::kNameId))) pass->refresh();
    delivery::removeScreen(scene, FarmPassLayer::kVipOfferNameId);
    delivery::showPopup(scene, FarmPassCompleteLayer::create(), 3, "", slot, "season pass purchase-complete popup");
    std::string text = "the paid track of season ";
    text += std::to_string(FarmPassLayer::season());
    return text;
}

}  // namespace

// Indexed by step. A -1 marks a step without a reward, while 0 is a real item. The values also
// index the counts array in claim, so each must stay below MultiRewardPopup::kItemCount.
const std::array<int, FarmPassLayer::kSteps> FarmPassLayer::noramlRewards = {
    3, -1, 4, -1, 6, -1, 5, -1, 3, -1, 4, -1, 5, -1, 6, -1, 3, 6, 1, 0};
// Has no -1: hasUnclaimedReward compares only indexes on the paid track, so an empty step here
// would be reported as a reward waiting.
const std::array<int, FarmPassLayer::kSteps> FarmPassLayer::vipRewards = {
    3, 5, 4, 4, 6, 0, 5, 2, 3, 3, 4, 1, 5, 4, 6, 5, 3, 6, 1, 0};

int FarmPassLayer::season() { return store().getIntInRange(kSeasonKey, 0, 0, INT_MAX); }

// Index of the first free step not yet taken, so the steps below it count as claimed.
int FarmPassLayer::collectIndex() { return store().getIntInRange(kCollectKey, 0, 0, kSteps); }

// The same for the paid track, except that -1 stands for none taken yet. Code that uses it as an
// array index has to raise it to 0 first.
int FarmPassLayer::vipCollectIndex() { return store().getIntInRange(kVipCollectKey, -1, -1, kSteps); }

bool FarmPassLayer::resetPending() { return store().getIntInRange(kResetKey, 0, 0, 1) == 1; }

std::string FarmPassLayer::vipKey(int season) { return numberedKey(kVipKeyPrefix, season); }

// The key carries the season number, so a new season starts without VIP and the old entry needs no
// clearing.
bool FarmPassLayer::isVip() { return store().getInt(vipKey(season()), 0) == 1; }

void FarmPassLayer::setVip() { store().setInt(vipKey(season()), 1); }

int FarmPassLayer::progress() {
    // In 64 bits: a damaged season far out must not overflow.
    const long long p = static_cast<long long>(LevelStore::currentLevel()) -
                        static_cast<long long>(kLevelsPerSeason) * season() - 1;
    return static_cast<int>(std::clamp<long long>(p, INT_MIN, INT_MAX));
}

// With ten levels a step, progress 24 makes 2 steps. The clamp turns negative progress into 0 and
// holds progress past the season's end at the last step, so the result is a valid bound for loops
// over the reward arrays.
int FarmPassLayer::reachedSteps() { return std::clamp(progress() / kLevelsPerStep, 0, kSteps); }

bool FarmPassLayer::seasonComplete() { return progress() >= kLevelsPerSeason; }

// Counts steps with a reward, not kinds of item. With 2 steps reached and nothing taken, the free
// track adds 1, since its second step is empty, and VIP adds 2 more.
int FarmPassLayer::claimableCount() {
    if (progress() < kLevelsPerStep) return 0;
    const int k = reachedSteps();
    int count = 0;
    for (int i = collectIndex(); i < k; ++i) {
        if (noramlRewards[static_cast<size_t>(i)] != -1) ++count;
    }
    if (isVip()) {
        // An index of -1 would become a huge array position in the cast below, so it is raised to
        // 0.
        for (int i = std::max(vipCollectIndex(), 0); i < k; ++i) {
            if (vipRewards[static_cast<size_t>(i)] != -1) ++count;
        }
    }
    return count;
}

bool FarmPassLayer::hasUnclaimedReward(bool anyVip) {
    const int k = reachedSteps();
    for (int i = collectIndex(); i < k; ++i) {
        if (noramlRewards[static_cast<size_t>(i)] != -1) return true;
    }
    // anyVip asks as if the paid track were owned; with false its steps count only for a season
    // that has VIP.
    return vipCollectIndex() < k && (anyVip || isVip());
}

bool FarmPassLayer::shouldShowClaim() { return seasonComplete(); }

bool FarmPassLayer::shouldShow() { return LevelStore::currentLevel() > kLastClosedLevel; }

int FarmPassLayer::blockProgress() {
    const int level = LevelStore::currentLevel();
    const int c = (level - 1) % kLevelsPerStep;
    if (c != 0) return c;
    // A remainder of 0 has two meanings. At level 21 the block of ten has just been filled, so the
    // answer is 10; at the first level of a season nothing has been done yet, so it is 0. Level 25
    // took the return above with 4.
    return level % kLevelsPerSeason == 1 ? 0 : kLevelsPerStep;
}

bool FarmPassLayer::advanceSeasonIfDue() {
    // Returns true only when a new season has been stored; no pending reset and rewards left over
    // both leave everything as it was.
    if (!resetPending()) return false;
    // A season is never left with a reward the player reached and did not take; the reminder comes
    // again at the next map entry.
    if (hasUnclaimedReward(false)) {
        TC_INFO("season pass: advance kept back, season %d has rewards unclaimed", season());
        return false;
    }
    const int next = season() + 1;
    // The pending mark is cleared along with the move, so closing the pass again does not skip a
    // season. Both tracks start over at step 0, because the old indexes would mark steps of the
    // new season as claimed.
    store().setInt(kResetKey, 0);
    store().setInt(kSeasonKey, next);
    store().setInt(kCollectKey, 0);
    store().setInt(kVipCollectKey, 0);
    TC_INFO("season pass: season %d starts", next);
    return true;
}

int FarmPassLayer::rowLevel(int step) {
    const int level = LevelStore::currentLevel();
    // Goes back to the first level of the season's span, then forward to the end of the step's
    // block: at level 25 that is 25 - 24 + 9 = 10 for step 0 and 20 for step 1.
    return level - (level - 1) % kLevelsPerSeason + 9 + kLevelsPerStep * step;
}

// --- the screen

bool FarmPassLayer::init() {
    if (!Layer::init()) return false;
    postsCheckOnClose_ = true;
    if (!openEventLayout(kLayoutId, "season pass")) return false;
    // Everything below uses the nodes without null checks, so init cannot go on unless findNodes
    // found them all.
    if (!findNodes()) {
        removeAllChildren();
        return false;
    }
    const bool tall = isTallScreen();

    // onButtonTouch chooses by these tags; 3 and 4 lead to the same purchase.
    closeButton_->setTag(0);
    claimButton_->setTag(1);
    offerButton_->setTag(2);
    buyButton_->setTag(3);
    vipButton_->setTag(4);
    for (engine::Button* b : {closeButton_, claimButton_, offerButton_, buyButton_, vipButton_}) {
        b->setTouchEnabled(true);
        b->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onButtonTouch(w, t); });
    }
    if (tall) {
        closeButton_->setPositionY(closeButton_->getPositionY() + kTallShift);
        claimGroup_->setPositionY(claimGroup_->getPositionY() - kTallShift);
    }

    setLabelTextById(engine::Layout::child<engine::Text>(panel_, name(kTitleId)), 129);
    // findNodes requires this node but not that it is a text, hence the cast before writing to it.
    if (auto* over = dynamic_cast<engine::Text*>(seasonOverLabel_)) setLabelTextById(over, 141);
    const bool complete = seasonComplete();
    seasonPanel_->setVisible(!complete);
    seasonOverLabel_->setVisible(complete);

    const int level = LevelStore::currentLevel();
    const int c = blockProgress();
    // The last level of the current block: level 25 gives 25 - 4 + 9 = 30, next to "4/10" and a
    // bar at 40 percent.
    setLabelText(targetLabel_, std::to_string(level - (level - 1) % kLevelsPerStep + 9));
    setLabelText(progressLabel_, std::to_string(c) + "/10");
    progressBar_->setPercent(static_cast<float>(c * 10));

    addDecorations();

    setLabelTextById(claimButton_->getTitleRenderer(), 131);
    setLabelTextById(offerButton_->getTitleRenderer(), 132);
    setLabelTextById(buyButton_->getTitleRenderer(), 132);
    setLabelTextById(vipLabel_, 133);
    setLabelTextByIdStyled(engine::Layout::child<engine::Text>(tip_, "Text"), 134, 2);
    list_->setScrollBarWidth(0);

    for (int i = 0; i < kSteps; ++i) {
        Row& r = rows_[static_cast<std::size_t>(i)];
        const int vip = vipRewards[static_cast<std::size_t>(i)];
        const int free = noramlRewards[static_cast<std::size_t>(i)];
        // The cells only show their rewards.
        for (engine::Button* cell : {r.freeCell, r.vipCell}) {
            cell->setTouchEnabled(false);
            cell->setEnabled(false);
        }
        putIcon(r.vipCell, vip, {120.5f, 76.5f});
        r.vipCell->setVisible(vip != -1);
        putIcon(r.freeCell, free, {100.5f, 76.5f});
        // Must be set before refresh runs, which reads this visibility to decide whether the step
        // may glow.
        r.freeCell->setVisible(free != -1);
        if (free == -1) r.claimGlow->setVisible(false);
        // Raises the tick and the lock above the edge light, which addLight puts at order 0.
        r.vipTick->setLocalZOrder(1);
        r.vipLock->setLocalZOrder(1);
        setLabelText(r.levelLabel, std::to_string(rowLevel(i)));
    }

    refresh();
    // Done here and not in refresh: the shift is relative, so each further redraw would push the
    // list down again.
    if (tall) list_->setPositionY(list_->getPositionY() - kTallShift);
    return true;
}

bool FarmPassLayer::findNodes() {
    // The lookups pass a null parent on as a null result, so a missing container shows up in the
    // checks below and needs no test of its own at each step.
    auto button = [](engine::Node* parent, int id) {
        return parent ? engine::Layout::child<engine::Button>(parent, name(id)) : nullptr;
    };
    auto node = [](engine::Node* parent, int id) { return parent ? engine::Layout::child(parent, name(id)) : nullptr; };
    closeButton_ = button(panel_, kCloseId);
    seasonPanel_ = node(panel_, kSeasonPanelId);
    seasonOverLabel_ = node(panel_, kSeasonOverId);
    targetLabel_ = seasonPanel_ ? engine::Layout::child<engine::Text>(seasonPanel_, name(kTargetLabelId)) : nullptr;
    progressLabel_ = seasonPanel_ ? engine::Layout::child<engine::Text>(seasonPanel_, name(kProgressLabelId)) : nullptr;
    progressBar_ = seasonPanel_ ? engine::Layout::child<engine::LoadingBar>(seasonPanel_, name(kProgressBarId)) : nullptr;
    claimGroup_ = node(panel_, kClaimGroupId);
    claimButton_ = button(claimGroup_, kClaimButtonId);
    offerButton_ = button(claimGroup_, kVipButtonId);
    buyButton_ = button(node(panel_, kVipGroupId), kVipButtonId);
    vipButton_ = button(panel_, kVipColumnId);
    vipPanel_ = node(vipButton_, kVipPanelId);
    vipLabel_ = vipPanel_ ? engine::Layout::child<engine::Text>(vipPanel_, name(kVipLabelId)) : nullptr;
    vipMark_ = node(vipButton_, kMarkId);
    list_ = panel_ ? engine::Layout::child<engine::ScrollView>(panel_, name(kRewardListId)) : nullptr;
    engine::Node* inner = list_ ? list_->getInnerContainer() : nullptr;
    marker_ = node(inner, kMarkerId);
    tip_ = node(panel_, kTipId);
    // Also checks nodes that are not kept in members, such as the light holders, the title and the
    // tip's text, because init and addDecorations look them up again and use them without a test.
    bool found = closeButton_ && seasonPanel_ && seasonOverLabel_ && targetLabel_ && progressLabel_ && progressBar_ &&
                 claimButton_ && claimButton_->getTitleRenderer() && offerButton_ && offerButton_->getTitleRenderer() &&
                 buyButton_ && buyButton_->getTitleRenderer() && vipButton_ && vipPanel_ && vipLabel_ && vipMark_ &&
                 marker_ && tip_ && node(panel_, kBlueLightId) && node(panel_, kPurpleLightId) &&
                 node(vipButton_, kRaysId) && engine::Layout::child<engine::Text>(panel_, name(kTitleId)) &&
                 engine::Layout::child<engine::Text>(tip_, "Text");
    for (int i = 0; found && i < kSteps; ++i) {
        Row& r = rows_[static_cast<std::size_t>(i)];
        // Row names count from 1 while steps count from 0, so step 0 is the row whose name ends in
        // 1.
        r.node = inner ? engine::Layout::child(inner, name(kRowPrefixId) + std::to_string(i + 1)) : nullptr;
        r.reachedMark = node(r.node, kReachedMarkId);
        r.freeCell = button(r.node, kFreeCellId);
        r.freeTick = node(r.freeCell, kMarkId);
        r.claimGlow = node(r.node, kClaimGlowId);
        r.vipCell = button(r.node, kVipColumnId);
        r.vipTick = node(r.vipCell, kMarkId);
        r.vipLock = node(r.vipCell, kMarkerId);
        engine::Node* plate = node(r.node, kLevelPlateId);
        r.reachedFlag = node(plate, kReachedFlagId);
        r.levelLabel = plate ? engine::Layout::child<engine::Text>(plate, name(kLevelLabelId)) : nullptr;
        found = r.reachedMark && r.freeCell && r.freeTick && r.claimGlow && r.vipCell && r.vipTick && r.vipLock &&
                r.reachedFlag && r.levelLabel;
    }
    if (!found) TC_ERROR("season pass: \"%s\" lacks a child it needs", engine::printable(name(kLayoutId)).c_str());
    return found;
}

void FarmPassLayer::addDecorations() {
    // The frame lights use one skeleton file with an animation for each colour; each light is
    // placed and stretched only if it could be made.
    if (engine::SkeletonAnimation* blue = addLight(engine::Layout::child(panel_, name(kBlueLightId)), kSquareLight,
                                                   "blue_light")) {
        blue->setPosition({2, 3});
        blue->setScaleX(1.13f);
        blue->setScaleY(1.1f);
    }
    if (engine::SkeletonAnimation* purple = addLight(engine::Layout::child(panel_, name(kPurpleLightId)), kSquareLight,
                                                     "purple_light", 1.1f))
        purple->setPosition({1, 3});
    if (engine::SkeletonAnimation* green = addLight(offerButton_, kGreenLight, "animation1")) green->setPosition({8, 10});
    // A second copy of the skeleton plays the other animation at nine tenths of the speed; the VIP
    // column's rays below are paired in the same way.
    if (engine::SkeletonAnimation* green = addLight(offerButton_, kGreenLight, "animation2")) {
        green->setPosition({8, 10});
        green->setTimeScale(0.9f);
    }
    engine::Node* rays = engine::Layout::child(vipButton_, name(kRaysId));
    if (engine::SkeletonAnimation* gold = addLight(rays, kGoldLight, "animation1", 1.23f)) gold->setPosition({-1, 2});
    if (engine::SkeletonAnimation* gold = addLight(rays, kGoldLight, "animation2", 1.23f)) gold->setTimeScale(0.9f);
}

// Reads the stored state anew and sets absolute values, so it can run as often as needed. It has
// to be called after a change to the season, the VIP or a collect index for an open pass to show
// it.
void FarmPassLayer::refresh() {
    const int p = progress();
    const int k = reachedSteps();
    const int a = collectIndex();
    const int b = vipCollectIndex();
    const bool vip = isVip();
    const bool tall = isTallScreen();

    const int q = p / kLevelsPerStep;
    // The marker sits 162.52 lower for each step: q = 2 gives 3250.5 - 325.04, cut to 2925. The
    // whole number is used again for the scroll offset below.
    const int y = static_cast<int>(3254.0 - 3.5 - 162.52 * q);
    marker_->setPositionY(static_cast<float>(y));
    // Hidden before the first step and when the last one has just been reached.
    marker_->setVisible(q != 0 && q != kSteps);

    list_->setContentSize({list_->getContentSize().width, tall ? kTallListHeight : kListHeight});
    if (p > 39) {
        // Scrolls so that the marker lies at 53 in the list, or 133 on a tall screen: with q = 4,
        // y is 2600 and the offset -2547. A finished season goes to offset 0, and below 40 levels
        // the scroll position is left alone.
        const int y0 = p >= kLevelsPerSeason ? 0 : 53 - y + (tall ? 80 : 0);
        list_->setInnerContainerPosition({0, static_cast<float>(y0)});
    }

    // The paid track counts only with VIP, so rewards that still need the purchase do not enable
    // the button.
    const bool claimable = hasUnclaimedReward(false);
    claimButton_->setEnabled(claimable);
    claimButton_->setBright(claimable);

    offerButton_->setVisible(!vip);
    buyButton_->setVisible(!vip);
    vipPanel_->setVisible(!vip);
    vipButton_->setEnabled(!vip);
    vipMark_->setVisible(vip);
    if (vip) {
        // With the offer button gone, the claim button takes its own place and text. Nothing in a
        // later refresh undoes this.
        claimButton_->setPositionX(kClaimXWithVip);
        setLabelTextById(claimButton_->getTitleRenderer(), 132);
    }

    for (int i = 0; i < kSteps; ++i) {
        Row& r = rows_[static_cast<std::size_t>(i)];
        const bool reached = i < k;
        r.reachedMark->setVisible(reached);
        r.reachedFlag->setVisible(reached);
        r.freeTick->setVisible(i < a);
        // A step glows when it is reached, not taken and has a free reward. With 3 steps reached
        // and 1 taken, step 0 has the tick, step 1 shows nothing as its reward is -1, and step 2
        // glows.
        r.claimGlow->setVisible(reached && i >= a && r.freeCell->isVisible());
        r.vipLock->setVisible(!vip);
        engine::Node* light = r.vipCell->getChildByName(kLight);
        // The edge light does not ask for VIP, so paid rewards already reached also shine for a
        // player who has not bought them. Looking for the light first keeps repeated refreshes
        // from stacking several on a cell.
        if (reached && i >= b) {
            if (!light) {
                if (engine::SkeletonAnimation* made = addLight(r.vipCell, kEdgeLight, "animation"))
                    made->setPositionY(5);
            }
        } else if (light) {
            light->removeFromParent();
        }
        // Needs VIP as well, since the lock stays on the cell without it.
        r.vipTick->setVisible(reached && i < b && vip);
    }
}

void FarmPassLayer::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type)) return;
    switch (sender->getTag()) {
        case 0:
            // The advance is stored at once; the close only plays out.
            advanceSeasonIfDue();
            closePopup();
            playSoundEffect("aad_abs_ghost");
            // Posted after the season advance, so an icon that redraws on this notice reads the
            // new season.
            engine::NotificationCenter::instance().post("update_farm_pass_icon");
            return;
        case 1:
            claim();
            return;
        case 2: {
            engine::Node* parent = getParent();
            const std::string offerName = name(kVipOfferNameId);
            // The name doubles as the check that only one offer is open. The offer goes to the
            // pass's parent, beside the pass, and deliverVip removes it by the same name id.
            if (!parent || parent->getChildByName(offerName)) return;
            if (FarmPassBuyLayer* offer = FarmPassBuyLayer::create())
                parent->addChild(offer, 2, offerName);
            else
                TC_WARN("season pass: the VIP offer could not be made");
            playSoundEffect("aad_far_if");
            return;
        }
        case 3:
        case 4:
            sendPurchase();
            return;
        default:
            return;
    }
}

void FarmPassLayer::claim() {
    // One claim a press; the redraw after the grant enables the button again when more is due.
    if (!claimButton_->isEnabled()) return;
    claimButton_->setEnabled(false);
    claimButton_->setBright(false);
    // Taken before the loop, which overwrites the stored indexes; reading them again inside it
    // would make every step after the first look claimed.
    const int a = collectIndex();
    const int b = vipCollectIndex();
    const bool vip = isVip();
    const int k = reachedSteps();
    std::array<int, MultiRewardPopup::kItemCount> counts{};
    for (int i = 0; i < k; ++i) {
        const auto step = static_cast<std::size_t>(i);
        // Without VIP the paid index stays as it is, so a later purchase in the season still
        // yields the steps reached before it.
        if (vip && i >= b) {
            if (vipRewards[step] != -1) ++counts[static_cast<std::size_t>(vipRewards[step])];
            store().setInt(kVipCollectKey, k);
        }
        if (i >= a) {
            // Both tracks add into one count per item. With VIP, 4 steps reached, 1 free step and
            // no paid step taken, the paid items 3, 5, 4, 4 and the free item 4 make one of item
            // 3, three of item 4 and one of item 5.
            if (noramlRewards[step] != -1) ++counts[static_cast<std::size_t>(noramlRewards[step])];
            store().setInt(kCollectKey, k);
        }
    }
    std::vector<std::pair<GameItem, int>> rewards;
    for (std::size_t item = 0; item < counts.size(); ++item)
        if (counts[item] > 0) rewards.emplace_back(static_cast<GameItem>(item), counts[item]);
    TC_INFO("season pass: claim of season %d up to step %d, %zu kinds of reward", season(), k, rewards.size());
    // The popup writes every count to the reward journal now and credits it as the last icon lands.
    if (!rewards.empty()) showMultiReward(getParent(), 3, rewards);
}

void FarmPassLayer::sendPurchase() {
    // Both buy buttons sell the one VIP: one message until it is delivered or the pass is made again.
    if (buyLocked_ || isVip()) return;
    buyLocked_ = true;
    CoinStore::requestPurchase(kStoreSlot);
}

// Ties the pass to the map in three ways: the layer that opens it by kLayerFarmPass, the reminder
// in the popup chain once the season is complete, and the redraw hook for the reward popup.
// kNameId is also the name deliverVip uses to find an open pass.
void registerFarmPassMapEntries() {
    addMapLayer({.layer = kLayerFarmPass,
                 .nodeNameId = FarmPassLayer::kNameId,
                 .create = []() -> engine::Node* { return FarmPassLayer::create(); }});
    addPopupChainStep({.order = LayerClaimFarmPass::kChainStep,
                       .due = [] { return FarmPassLayer::shouldShowClaim(); },
                       .show = [](MainMapScene& map) {
                           // Once a map visit: a pass closed with rewards left keeps the season, and the
                           // chain that goes on after it must not remind again at once.
                           if (map.getChildByName(kReminderShownMark)) return false;
                           if (!showChainLayer(map, [] { return LayerClaimFarmPass::create(); },
                                               LayerClaimFarmPass::kNodeName, "season pass claim reminder",
                                               LayerClaimFarmPass::kChainZ))
                               return false;
                           // Added only after the reminder was really shown, so a failed attempt
                           // does not use up the visit. The mark is a child of the map and goes
                           // away with it.
                           if (engine::Node* mark = engine::Node::create()) map.addChild(mark, 0, kReminderShownMark);
                           return true;
                       }});
    // The reward popup redraws an open pass after it has granted a claim.
    refreshSeasonPass = [](engine::Node* pass) {
        // Null or a node of another type is ignored, so the hook may be given whatever was found
        // under the name.
        if (auto* layer = dynamic_cast<FarmPassLayer*>(pass)) layer->refresh();
    };
}

void registerFarmPassDelivery() {
    PurchaseDelivery entry;
    entry.place = DeliveryPlace::SeasonPass;
    // The same slot that sendPurchase and the VIP offer request, so a purchase from either ends in
    // deliverVip.
    entry.slots = {FarmPassLayer::kStoreSlot};
    entry.deliver = deliverVip;
    addPurchaseDelivery(entry);
}
