/*
 * Keeps the monthly track in the settings store and draws it as a screen of rows, each with a free
 * and a VIP reward. Finished levels give the reached steps, and two lists of flags, kept as text
 * joined by "*", tell which rewards were taken. Claims and the badge count read the flags from the
 * store again before using them, so a change has to be saved at once to last. A press goes through
 * onButtonTouch to claim, which marks the step, shows the reward and redraws. A bought VIP comes
 * back through deliverVip, and a new calendar month clears the whole track.
 */
#include "game/shop/monthly_collection_layer.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/effects.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "game/inventory/item_inventory.h"
#include "game/map/layer_guide.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_popups.h"
#include "game/map/purchase_delivery.h"
#include "game/puzzle/level_store.h"
#include "game/services/coin_store.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"
#include "game/shop/monthly_vip_complete_layer.h"
#include "game/shop/monthly_vip_offer_layer.h"
#include "game/shop/multi_reward_popup.h"

// The four tables run in parallel, indexed by step from 0: index 4, shown as step 5, gives item 14
// times 1500 on the free track and item 14 times 20000 on the VIP track. An item of -1 would mean
// no reward. A list that is too short still compiles and is filled with zeros, and 0 is an item
// used here, so count the entries after an edit.
const std::array<int, MonthlyCollectionLayer::kSteps> MonthlyCollectionLayer::noramlRewards = {
    14, 5, 6, 4, 14, 3, 4, 5, 2, 14, 5, 6, 3, 4, 14, 3, 4, 5, 6, 14, 5, 6, 3, 4, 14, 0, 1, 2, 15, 14};
const std::array<int, MonthlyCollectionLayer::kSteps> MonthlyCollectionLayer::normalCounts = {
    1000, 1, 1, 1, 1500, 1, 1, 1, 1, 2000, 1, 1, 1, 1, 2500, 1, 1, 1, 1, 3000, 1, 1, 1, 1, 4000, 1, 1, 1, 1, 5000};
const std::array<int, MonthlyCollectionLayer::kSteps> MonthlyCollectionLayer::vipRewards = {
    37, 0, 1, 2, 14, 3, 4, 35, 36, 14, 5, 6, 34, 33, 14, 3, 4, 35, 36, 14, 5, 6, 34, 33, 14, 0, 1, 2, 4, 14};
const std::array<int, MonthlyCollectionLayer::kSteps> MonthlyCollectionLayer::vipCounts = {
    5, 5, 5, 5, 20000, 5, 5, 10, 10, 20000, 5, 5, 15, 15, 20000, 5, 5, 15, 15, 20000,
    5, 5, 35, 35, 20000, 5, 5, 5, 5, 20000};

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

// The stored texts already warned about, one per track, so a damaged text is logged once and not on
// every redraw of the icon.
std::string& warnedText(bool vip) {
    static std::string warned[2];
    return warned[vip ? 1 : 0];
}

// A field is a number when it is an optional sign and digits, blanks around allowed.
bool readField(std::string_view field, bool& set) {
    // The field is the half-open range from b to e. The casts to unsigned char matter, as isspace
    // and isdigit are undefined for negative char values.
    std::size_t b = 0, e = field.size();
    while (b < e && std::isspace(static_cast<unsigned char>(field[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(field[e - 1]))) --e;
    if (b == e) {
        set = false;  // an empty field is a step not collected
        return true;
    }
    std::size_t i = b;
    if (field[i] == '+' || field[i] == '-') ++i;
    // A sign with no digit after it is not a number. On this and the other failure the caller's
    // value is left as it was.
    if (i == e) return false;
    // The digits are never turned into an integer, so a long row of them cannot overflow. " -007 "
    // reads as set and "+00" as not set.
    bool nonZero = false;
    for (; i < e; ++i) {
        const char c = field[i];
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        nonZero = nonZero || c != '0';
    }
    set = nonZero;
    return true;
}

// Gives exactly kSteps flags whatever the text holds. "1**x" makes three fields: the first is set,
// the empty one is not, "x" counts as broken and reads as not set, and the remaining steps are
// filled with false.
std::vector<bool> parseFlags(const std::string& key, bool vip) {
    const std::string text = store().getString(key, "");
    std::vector<bool> flags;
    flags.reserve(MonthlyCollectionLayer::kSteps);
    int broken = 0;
    std::size_t fields = 0;
    // An empty text, as reset leaves it, has no fields at all and so causes no warning.
    if (!text.empty()) {
        std::size_t start = 0;
        while (true) {
            const std::size_t end = text.find('*', start);
            ++fields;
            // Fields past the last step are counted for the warning but not read, so a broken one
            // among them does not raise the broken count.
            if (flags.size() < MonthlyCollectionLayer::kSteps) {
                const std::string_view field =
                    std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start);
                bool set = false;
                if (!readField(field, set)) ++broken;
                flags.push_back(set);
            }
            // The last field has no "*" behind it, so the loop ends here and not on the length:
            // "1*" still gives a second, empty field.
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
    flags.resize(MonthlyCollectionLayer::kSteps, false);
    const bool extra = fields > MonthlyCollectionLayer::kSteps;
    // The whole text is compared, so a text damaged in another way is logged again, while the same
    // one stays quiet.
    if ((broken > 0 || extra) && warnedText(vip) != text) {
        warnedText(vip) = text;
        if (broken > 0)
            TC_WARN("monthly collection: \"%s\" holds %d field(s) that are not numbers; those steps read as not "
                    "collected",
                    key.c_str(), broken);
        if (extra)
            TC_WARN("monthly collection: \"%s\" holds %zu fields, more than the %d steps; the rest is dropped",
                    key.c_str(), fields, MonthlyCollectionLayer::kSteps);
    }
    return flags;
}

std::string joinFlags(const std::vector<bool>& flags) {
    std::string text;
    for (std::size_t i = 0; i < flags.size(); ++i) {
        // The separator goes before each flag but the first. One at the end would be read back as
        // an extra empty field and, with a full list, set off the warning. Set, not set, set
        // becomes "1*0*1".
        if (i) text += '*';
        text += flags[i] ? '1' : '0';
    }
    return text;
}

constexpr GameItem kBonusItems[] = {kItemWinCoinsPercent, kItemLivesSpeedUpPercent, kItemLevelChestDiscount,
                                    kItemStarChestDiscount};

std::string name(int id) { return getNameTableString(id); }

// The VIP is stored before the open layer is told, because onVipDelivered redraws from the store.
// With no collection layer open the cast gives null and the rest still runs: the offer is removed
// by the name openVipOffer gave it, and the thanks popup is shown.
std::string deliverVip(engine::Scene& scene, int slot) {
    MonthlyCollectionLayer::setVip();
    if (auto* layer = dynamic_cast<MonthlyCollectionLayer*>(delivery::openScreen(scene, MonthlyCollectionLayer::kNameId)))
        layer->onVipDelivered();
    delivery::removeScreen(scene, MonthlyCollectionLayer::kVipOfferNameId);
    delivery::showPopup(scene, MonthlyVipCompleteLayer::create(), 3, "", slot, "monthly purchase-complete popup");
    return "the paid track of the monthly collection";
}

// Progress panel labels, by name id.
constexpr int kMonthLabelId = 1873;
constexpr int kDaysLeftLabelId = 1874;
constexpr int kNeededLabelId = 248;
constexpr int kProgressLabelId = 208;
constexpr int kProgressBarId = 134;
constexpr int kCurrentStepId = 1882;
constexpr int kNextStepId = 1883;

}  // namespace

// Replaces both lists with what the store holds, so a flag changed in memory and not yet saved is
// lost here.
void MonthlyCollectionLayer::loadCollected() {
    collected = parseFlags(kCollectedKey, false);
    collectedVip = parseFlags(kCollectedVipKey, true);
}

void MonthlyCollectionLayer::saveCollected() {
    // After clearLoaded the lists are empty, and saving them as they are would wipe the stored
    // flags. If either is short, both are loaded again, so load before changing a flag.
    if (collected.size() < kSteps || collectedVip.size() < kSteps) loadCollected();
    collected.resize(kSteps, false);
    collectedVip.resize(kSteps, false);
    store().setString(kCollectedKey, joinFlags(collected));
    store().setString(kCollectedVipKey, joinFlags(collectedVip));
}

// Empties only the memory; the stored texts stay and are read at the next load. A damaged text may
// then be logged once more.
void MonthlyCollectionLayer::clearLoaded() {
    collected.clear();
    collectedVip.clear();
    warnedText(false).clear();
    warnedText(true).clear();
}

bool MonthlyCollectionLayer::shouldShow() { return LevelStore::currentLevel() >= kFirstLevel; }

void MonthlyCollectionLayer::countFinishedLevel() {
    if (LevelStore::currentLevel() < kFirstLevel) return;
    // A level won in a new month counts in that month, even before the map has looked at the month.
    checkMonth();
    // Read only after the month check, which may have put the count back to 0: the win then makes
    // it 1 and does not add to last month's total.
    const int f = finishedLevels();
    // At INT_MAX the count stays put, since adding one would overflow.
    store().setInt(kFinishedLevelKey, f == INT_MAX ? f : f + 1);
}

int MonthlyCollectionLayer::finishedLevels() { return store().getIntInRange(kFinishedLevelKey, 0, 0, INT_MAX); }

// Whole steps only: 29 finished levels make 2. The result is not capped at kSteps, so limit it
// before using it as an index bound.
int MonthlyCollectionLayer::reachedSteps() { return finishedLevels() / 10; }

// Reading has a side effect: a stored month of 0 means unset, and the current month is then stored
// together with its year.
int MonthlyCollectionLayer::monthIndex() {
    const int month = store().getIntInRange(kMonthKey, 0, 0, 12);
    if (month != 0) return month;
    const int now = currentMonth();
    store().setInt(kMonthKey, now);
    store().setInt(kYearKey, currentYear());
    return now;
}

int MonthlyCollectionLayer::storedYear() {
    const int now = currentYear();
    // A month stored without a year is taken to be from the current year, so isNewMonth then
    // depends on the month alone.
    if (!store().has(kYearKey)) {
        store().setInt(kYearKey, now);
        return now;
    }
    return store().getIntInRange(kYearKey, now, 0, 9999);
}

bool MonthlyCollectionLayer::isNewMonth() {
    // This comes first because it may fill in both month and year; after a reset the comparison
    // below then finds them current. The year catches the same month one year later. A clock set
    // back to another month also counts as a change.
    const int month = monthIndex();
    return month != currentMonth() || storedYear() != currentYear();
}

bool MonthlyCollectionLayer::checkMonth() {
    // isNewMonth stores a month when none is set, so the level is tested before it is called.
    if (LevelStore::currentLevel() < kFirstLevel) return false;
    if (!isNewMonth()) return false;
    TC_INFO("monthly collection: a new month (%d of %d stored, now %d of %d); the track starts again",
            store().getIntInRange(kMonthKey, 0, 0, 12), storedYear(), currentMonth(), currentYear());
    reset();
    // The new month is kept with its year at once, so a month that passes before anything reads it
    // again is still seen as new.
    monthIndex();
    return true;
}

// Clears the store and the lists in memory together, so code that reads the lists without loading
// them sees the cleared track too. Month 0 and the removed year mean unset, and the next
// monthIndex call fills them in.
void MonthlyCollectionLayer::reset() {
    auto& s = store();
    s.setInt(kVipKey, 0);
    s.setString(kCollectedKey, "");
    s.setString(kCollectedVipKey, "");
    s.setInt(kFinishedLevelKey, 0);
    s.setInt(kMonthKey, 0);
    s.remove(kYearKey);
    collected.assign(kSteps, false);
    collectedVip.assign(kSteps, false);
    // Adding the negative of the current count brings each of these items to zero, however many
    // are held and wherever they came from.
    for (GameItem item : kBonusItems) ItemInventory::changeCount(item, -ItemInventory::count(item));
}

// Only a stored 1 counts as owned; other numbers read as no VIP.
bool MonthlyCollectionLayer::isVip() { return store().getInt(kVipKey, 0) == 1; }

void MonthlyCollectionLayer::setVip() { store().setInt(kVipKey, 1); }

// Counts rewards, not steps. With 23 finished levels two steps are reached: nothing collected
// gives 2 without the VIP and 4 with it.
int MonthlyCollectionLayer::claimableCount() {
    loadCollected();
    // The cap keeps the index inside the flag lists when more levels are finished than the track
    // needs.
    const int k = std::min(reachedSteps(), kSteps);
    const bool vip = isVip();
    int count = 0;
    for (int i = 0; i < k; ++i) {
        if (!collected[i]) ++count;
        if (vip && !collectedVip[i]) ++count;
    }
    return count;
}

bool MonthlyCollectionLayer::canClaim(int step, bool vip) {
    // Steps count from 0 here, so step 2 needs 3 reached steps, that is 30 finished levels; at 25
    // only steps 0 and 1 pass.
    if (step < 0 || step >= kSteps || step >= reachedSteps()) return false;
    loadCollected();
    if (vip) return isVip() && !collectedVip[step];
    return !collected[step];
}

// The one place that marks a reward as taken. A second call for the same step and track finds the
// flag set and returns false, and claim relies on that to give nothing twice.
bool MonthlyCollectionLayer::takeStep(int step, bool vip) {
    if (!canClaim(step, vip)) return false;
    (vip ? collectedVip : collected)[step] = true;
    // Saved before anything else can load: canClaim, claimableCount and refresh all read the store
    // again and would bring back the old flag.
    saveCollected();
    return true;
}

// --- the screen

bool MonthlyCollectionLayer::init() {
    if (!Layer::init()) return false;
    // Read once, so the labels, the bar and the scroll position below all describe the same count.
    const int f = finishedLevels();
    if (!openEventLayout(kLayoutId, "monthly collection")) return false;
    engine::Node* p = panel_;
    progressPanel_ = engine::Layout::child(p, name(1507));
    doneLabel_ = engine::Layout::child<engine::Text>(p, name(1131));
    closeButton_ = engine::Layout::child<engine::Button>(p, name(5));
    engine::Node* vipPanel = engine::Layout::child(p, name(1876));
    engine::Node* vipGroup = vipPanel ? engine::Layout::child(vipPanel, name(1518)) : nullptr;
    vipBuyButton_ = vipGroup ? engine::Layout::child<engine::Button>(vipGroup, name(1517)) : nullptr;
    list_ = engine::Layout::child<engine::ScrollView>(p, name(246));
    tip_ = engine::Layout::child(p, name(171));
    auto* tipLabel = tip_ ? engine::Layout::child<engine::Text>(tip_, "Text") : nullptr;
    auto* note = engine::Layout::child<engine::Text>(p, name(1875));
    auto* vipBuyLabel = vipBuyButton_ ? engine::Layout::child<engine::Text>(vipBuyButton_, name(1886)) : nullptr;
    // These children are required and a missing one fails the layer. The labels and the bar inside
    // the progress panel are optional; each is tested where it is filled.
    if (!progressPanel_ || !doneLabel_ || !closeButton_ || !vipBuyButton_ || !list_ || !tipLabel || !note ||
        !vipBuyLabel) {
        TC_ERROR("monthly collection: the layout lacks a child it needs");
        return false;
    }
    // Levels won inside the current step. At 23 finished levels, with ten to a step, this is 3:
    // the label reads "3/10", the bar stands at 30 percent, 7 levels are still needed, and the two
    // boxes show steps 2 and 3.
    const int a = f % kLevelsPerStep;
    setLabelTextById(doneLabel_, 141);
    if (auto* month = progressLabel(kMonthLabelId))
        setLabelText(month, std::to_string(currentMonth()) + " " + getStringById(147));
    // Today is not counted: on day 10 of a month of 30 the label says 20, and on the last day 0.
    if (auto* days = progressLabel(kDaysLeftLabelId))
        setLabelText(days, std::to_string(daysInMonth() - dayOfMonth()) + " " + getStringById(125));
    setLabelTextById(note, 148);
    if (auto* needed = progressLabel(kNeededLabelId))
        setLabelText(needed, getStringById(145) + " " + std::to_string(kLevelsPerStep - a) + " " + getStringById(146));
    if (auto* progress = progressLabel(kProgressLabelId)) setLabelText(progress, std::to_string(a) + "/10");
    if (auto* bar = engine::Layout::child<engine::LoadingBar>(progressPanel_, name(kProgressBarId)))
        bar->setPercent(static_cast<float>(a * 10));
    for (auto [id, step] : {std::pair{kCurrentStepId, f / kLevelsPerStep}, std::pair{kNextStepId, f / kLevelsPerStep + 1}}) {
        engine::Node* box = engine::Layout::child(progressPanel_, name(id));
        if (auto* text = box ? engine::Layout::child<engine::Text>(box, "Text") : nullptr)
            setLabelText(text, std::to_string(step));
    }
    setLabelTextById(vipBuyLabel, 143);
    setLabelTextByIdStyled(tipLabel, 134, 2);

    // Once the whole track is reached, the done label takes the place of the progress panel;
    // exactly one of them is shown.
    const bool done = f >= kAllReachedLevels;
    progressPanel_->setVisible(!done);
    doneLabel_->setVisible(done);

    bindButton(closeButton_, kCloseTag, static_cast<Handler>(&MonthlyCollectionLayer::onButtonTouch));
    bindButton(vipBuyButton_, kBuyTag, static_cast<Handler>(&MonthlyCollectionLayer::onButtonTouch));
    list_->setScrollBarWidth(0);
    tip_->setVisible(false);
    // The rows must exist before refresh runs, since it uses their nodes without testing them.
    if (!buildRows()) return false;

    engine::Node* guideTarget = progressPanel_;
    runAfterDelay(this, [guideTarget] { LayerGuide::tryShowMonthlyProgressGuide(guideTarget); }, kGuideDelay);
    // The current step in view.
    if (f > 49)
        list_->setInnerContainerPosition(
            {0, static_cast<float>(kRowSpacing * std::min(f / kLevelsPerStep, kSteps) - kListHeight)});
    // The rows have only their fixed texts and icons so far; ticks, buttons, glows and colours
    // depend on the stored flags and are set here.
    refresh();
    return true;
}

engine::Text* MonthlyCollectionLayer::progressLabel(int nameId) const {
    return progressPanel_ ? engine::Layout::child<engine::Text>(progressPanel_, name(nameId)) : nullptr;
}

bool MonthlyCollectionLayer::buildRows() {
    const std::string file = name(kRowLayoutId);
    const auto handler = static_cast<Handler>(&MonthlyCollectionLayer::onButtonTouch);
    for (int i = 0; i < kSteps; ++i) {
        Row& r = rows_[static_cast<std::size_t>(i)];
        // Each lookup passes a missing parent on as null, so the one test further down covers the
        // panel, the cells and the plate as well. The first row that lacks a child stops the
        // build, and init fails with it.
        r.node = engine::Layout::loadNode(file);
        r.panel = r.node ? engine::Layout::child(r.node, name(792)) : nullptr;
        r.freeCell = r.panel ? engine::Layout::child<engine::Widget>(r.panel, name(1531)) : nullptr;
        r.vipCell = r.panel ? engine::Layout::child<engine::Widget>(r.panel, name(1520)) : nullptr;
        r.freeTick = r.freeCell ? engine::Layout::child(r.freeCell, name(198)) : nullptr;
        r.freeButton = r.freeCell ? engine::Layout::child<engine::Button>(r.freeCell, name(1490)) : nullptr;
        r.vipTick = r.vipCell ? engine::Layout::child(r.vipCell, name(198)) : nullptr;
        r.vipButton = r.vipCell ? engine::Layout::child<engine::Button>(r.vipCell, name(1546)) : nullptr;
        engine::Node* plate = r.panel ? engine::Layout::child(r.panel, name(1537)) : nullptr;
        r.reachedFlag = plate ? engine::Layout::child(plate, name(1538)) : nullptr;
        r.numberLabel = plate ? engine::Layout::child<engine::Text>(plate, name(969)) : nullptr;
        auto* freeText = r.freeButton ? engine::Layout::child<engine::Text>(r.freeButton, "Text") : nullptr;
        auto* vipText = r.vipButton ? engine::Layout::child<engine::Text>(r.vipButton, "Text") : nullptr;
        if (!r.freeTick || !r.freeButton || !r.vipTick || !r.vipButton || !r.reachedFlag || !r.numberLabel ||
            !freeText || !vipText) {
            TC_ERROR("monthly collection: the row layout \"%s\" lacks a child it needs", engine::printable(file).c_str());
            return false;
        }
        list_->getInnerContainer()->addChild(r.node);
        r.node->setPosition({static_cast<float>(kRowX), static_cast<float>(kFirstRowY - kRowSpacing * i)});
        // Drags on the cells scroll the list.
        for (engine::Widget* w : {r.freeCell, r.vipCell, static_cast<engine::Widget*>(r.freeButton),
                                  static_cast<engine::Widget*>(r.vipButton)})
            w->setSwallowTouches(false);
        // Ticks and buttons are raised to order 1 so that the glow, which refresh adds to the VIP
        // cell later at order 0, does not cover them.
        for (engine::Node* n : {r.freeTick, r.vipTick, static_cast<engine::Node*>(r.freeButton),
                                static_cast<engine::Node*>(r.vipButton)})
            n->setLocalZOrder(1);
        // The tag carries the step: onButtonTouch subtracts the base again to get i. The two
        // ranges of kSteps tags must not overlap each other or the single button tags.
        bindButton(r.vipButton, kVipClaimTag + i, handler);
        bindButton(r.freeButton, kFreeClaimTag + i, handler);
        setLabelTextById(vipText, 133);
        setLabelTextById(freeText, 144);
        const auto at = static_cast<std::size_t>(i);
        for (auto [cell, item, count] : {std::tuple{r.vipCell, vipRewards[at], vipCounts[at]},
                                         std::tuple{r.freeCell, noramlRewards[at], normalCounts[at]}}) {
            // Hiding the cell also hides the tick and button inside it, so a step without a reward
            // on this track offers no press.
            if (item == -1) {
                cell->setVisible(false);
                continue;
            }
            if (engine::Node* icon = ItemInventory::makeIcon(item, count, 15, true)) {
                icon->setPosition({82, 64});
                icon->setScale(0.55f);
                if (engine::Node* label = icon->getChildByName("Text")) label->setScale(1.5f);
                cell->addChild(icon);
            }
        }
        setLabelText(r.numberLabel, std::to_string(i + 1));
    }
    return true;
}

// The glow is looked up by name at each call and no pointer to it is stored, so none is left
// behind when refresh removes it. Null means the row is not lit or the step is out of range.
engine::SkeletonAnimation* MonthlyCollectionLayer::light(int step) const {
    if (step < 0 || step >= kSteps) return nullptr;
    engine::Widget* cell = rows_[static_cast<std::size_t>(step)].vipCell;
    return cell ? cell->getChildByName<engine::SkeletonAnimation>(kLightName) : nullptr;
}

void MonthlyCollectionLayer::refresh() {
    // Without the buy button init has not got as far as building the rows, and there is nothing to
    // draw.
    if (!vipBuyButton_) return;
    loadCollected();
    const int k = reachedSteps();
    const bool vip = isVip();
    vipBuyButton_->setVisible(!vip);
    for (int i = 0; i < kSteps; ++i) {
        Row& r = rows_[static_cast<std::size_t>(i)];
        const auto at = static_cast<std::size_t>(i);
        const bool reached = i < k;
        r.freeTick->setVisible(collected[at]);
        if (reached) {
            r.panel->setColor({255, 255, 255});
            r.freeButton->setVisible(!collected[at]);
            // On a reached row the VIP button shows even without the VIP, with text 133 in place
            // of 144; pressing it then opens the offer. With the VIP it shows until the reward is
            // collected.
            r.vipButton->setVisible(!vip || !collectedVip[at]);
            if (auto* text = engine::Layout::child<engine::Text>(r.vipButton, "Text"))
                setLabelTextById(text, vip ? 144 : 133);
        } else {
            r.panel->setColor({200, 200, 200});
            r.freeButton->setVisible(false);
            r.vipButton->setVisible(false);
        }
        // The VIP is not asked for here: reached rows glow for a player without it too.
        const bool lit = reached && !collectedVip[at];
        engine::SkeletonAnimation* existing = light(i);
        // Made only when the row has none, so repeated refreshes neither stack glows nor restart
        // the running animation.
        if (lit && !existing) {
            if (engine::SkeletonAnimation* glow = engine::SkeletonAnimation::create(kLightSkeleton, kLightAtlas)) {
                const engine::Size size = r.vipCell->getContentSize();
                glow->setPosition({size.width / 2, size.height / 2});
                glow->setScaleY(1.15f);
                r.vipCell->addChild(glow, 0, kLightName);
                glow->setAnimation(0, "animation", true);
            }
        } else if (!lit && existing) {
            existing->removeFromParent();
        }
        r.vipTick->setVisible(reached && collectedVip[at] && vip);
        r.reachedFlag->setVisible(reached);
    }
}

// Redraws from the stored VIP flag, so setVip has to run before this.
void MonthlyCollectionLayer::onVipDelivered() {
    buyLocked_ = false;
    refresh();
}

engine::Node* MonthlyCollectionLayer::openVipOffer() {
    engine::Node* parent = getParent();
    if (!parent) return nullptr;
    const std::string offerName = name(kVipOfferNameId);
    // One offer at a time: a second press finds the open one.
    if (engine::Node* open = parent->getChildByName(offerName)) return open;
    MonthlyVipOfferLayer* offer = MonthlyVipOfferLayer::create();
    if (!offer) {
        TC_WARN("monthly collection: the VIP offer could not be made");
        return nullptr;
    }
    // The offer is added beside this layer, not inside it. Its name lets a second press find it
    // and deliverVip remove it.
    parent->addChild(offer, 2, offerName);
    playSoundEffect("aad_far_if");
    return offer;
}

// The step indexes the tables before anything checks it, so the caller must pass 0 to kSteps - 1;
// onButtonTouch ensures this with its tag ranges.
void MonthlyCollectionLayer::claim(int step, bool vip) {
    const auto at = static_cast<std::size_t>(step);
    const int item = vip ? vipRewards[at] : noramlRewards[at];
    const int count = vip ? vipCounts[at] : normalCounts[at];
    // The flag and the claim are stored in this frame; the popup only shows the flight.
    if (!takeStep(step, vip)) return;
    playSoundEffect("aad_far_if");
    TC_INFO("monthly collection: step %d %s reward claimed (%d x item %d)", step + 1, vip ? "VIP" : "free", count, item);
    std::vector<std::pair<GameItem, int>> rewards;
    // With an item of -1 the list stays empty, yet the step is already marked as collected.
    if (item != -1) rewards.emplace_back(static_cast<GameItem>(item), count);
    showMultiReward(getParent(), vip ? 0 : 3, rewards);
    // The map icon's style names this same notice. It is posted after the flag is saved, so a
    // badge count taken now no longer includes this reward.
    engine::NotificationCenter::instance().post("update_monthly_icon");
    refresh();
}

void MonthlyCollectionLayer::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type)) return;
    const int tag = sender->getTag();
    if (tag == kCloseTag) {
        closePopup();
        playSoundEffect("aad_abs_ghost");
        engine::NotificationCenter::instance().post("update_farm_pass_icon");
    } else if (tag == kOfferTag) {
        openVipOffer();
    } else if (tag == kBuyTag || tag == kBuyTag2) {
        // Locked until the VIP is delivered or the layer is made again, so a second press never pays twice.
        if (buyLocked_) return;
        buyLocked_ = true;
        CoinStore::requestPurchase(kStoreSlot);
    } else if (tag >= kVipClaimTag && tag < kVipClaimTag + kSteps) {
        // Without the VIP the press claims nothing and leaves the flag alone, so the reward can
        // still be taken after buying.
        if (!isVip())
            openVipOffer();
        else
            claim(tag - kVipClaimTag, true);
    } else if (tag >= kFreeClaimTag && tag < kFreeClaimTag + kSteps) {
        claim(tag - kFreeClaimTag, false);
    }
}

void registerMonthlyCollectionLayer() {
    addMapLayer({.layer = kLayerMonthlyCollection,
                 .nodeNameId = MonthlyCollectionLayer::kNameId,
                 .create = []() -> engine::Node* { return MonthlyCollectionLayer::create(); }});
}

void registerMonthlyCollectionDelivery() {
    PurchaseDelivery entry;
    entry.place = DeliveryPlace::MonthlyCollection;
    // The same slot that the buy button requests, which ties the purchase to deliverVip.
    entry.slots = {MonthlyCollectionLayer::kStoreSlot};
    entry.deliver = deliverVip;
    addPurchaseDelivery(entry);
}
