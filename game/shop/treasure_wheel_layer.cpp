/*
 * Keeps the treasure wheel's state in the settings store and runs its screen. A purchase adds a
 * waiting spin through deliverSpin; pressing the spin button then uses it up, and decideSpin fixes
 * and stores the result before anything turns. The rest is a chain of callbacks that shows this
 * result: turnWheels, showPrize, onClaimed and, for a sector that has just turned elite, flyMark,
 * revealMark and popEliteCount, until finishSpin unlocks the screen. While that chain runs, the
 * stored elite sectors are ahead of the ones drawn, and hiddenMark_ and countHidden_ cover the
 * difference.
 */
#include "game/shop/treasure_wheel_layer.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/actions.h"
#include "engine/easing.h"
#include "engine/effects.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "game/inventory/coin_wallet.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_popups.h"
#include "game/map/purchase_delivery.h"
#include "game/minigames/node_tournament_countdown.h"
#include "game/services/coin_store.h"
#include "game/services/display_helpers.h"
#include "game/services/event_clock.h"
#include "game/services/game_item.h"
#include "game/services/label_setters.h"
#include "game/services/reward_journal.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"
#include "game/shop/layer_sale_treasure_wheel_complete.h"
#include "game/shop/layer_sale_treasure_wheel_help.h"
#include "game/shop/treasure_wheel_offer_layer.h"
#include "game/shop/treasure_wheel_sale_layer.h"

int32_t TreasureWheelLayer::endTime = -1;
// The result of the last decided spin. decideSpin sets these three together, and the prizes and
// the turning read them, so they must not change while a spin is being shown.
int TreasureWheelLayer::rewardIndexLeft = 0;
int TreasureWheelLayer::rewardIndexRight = 0;
bool TreasureWheelLayer::rewardRightElite = false;

// Both tables are indexed by sector and must stay in the order of the sectors on the discs, since
// the turn angle is worked out from the same index.
const std::array<int, TreasureWheelLayer::kSectors> TreasureWheelLayer::rewardCoinsCount = {
    22000, 13000, 16000, 19000, 11500, 20500, 17500, 14500};
// Sector 0 is always elite, so a decided spin that lands there pays kElitePrize and not the 100
// listed here. The other entries are paid while their sector is not yet elite.
const std::array<int, TreasureWheelLayer::kSectors> TreasureWheelLayer::rewardBoosterCount = {100, 12, 16, 14,
                                                                                             10,  12, 16, 14};

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
std::string name(int id) { return getNameTableString(id); }
std::string row(int n) { return TextFormatter::getCsvString(TreasureWheelLayer::kTextTable, n); }

constexpr const char* kWhat = "treasure wheel";
constexpr const char* kTickKey = "treasure_wheel_tick";
constexpr float kTickSeconds = 1.0f;
// What a sector outside the wheel pays.
constexpr int kOutsideCoins = 22000;
constexpr int kOutsideBoosters = 12;

// Name ids of the layout's parts.
constexpr int kPanelId = 3;
// These parts are looked up level by level in init, so an id is sought among the children of one
// given parent and not in the whole layout.
constexpr int kTopBarId = 1168;
constexpr int kMainAreaId = 2286;
constexpr int kCloseAreaId = 1136;
constexpr int kCoinCounterId = 545;
constexpr int kInfoBoxId = 168;
constexpr int kBuyButtonId = 276;
constexpr int kHelpButtonId = 1170;
constexpr int kNotBoughtCaptionId = 2292;
constexpr int kBoughtCaptionId = 2293;
constexpr int kStatusLabelId = 2294;
constexpr int kHintLabelId = 2295;
constexpr int kElitePanelId = 2296;
constexpr int kEliteTitleId = 174;
constexpr int kEliteTextId = 2298;
constexpr int kEliteCountId = 969;
constexpr int kIdleNodeId = 2301;
constexpr int kLeftWheelId = 2303;
constexpr int kRightWheelId = 2310;
constexpr int kHeadMarkerId = 135;
constexpr int kHighlightId = 2306;
constexpr int kDiscId = 1648;
constexpr int kLightsId = 39;
constexpr int kEliteMarkHolderId = 2317;
constexpr int kEliteMarkPrefixId = 1943;
constexpr int kSectorPrefixId = 345;
constexpr int kFlyingMarkId = 2329;
constexpr int kSpinButtonId = 1654;
constexpr int kSpinGlowId = 1664;
constexpr int kBuyFaceId = 1522;
constexpr int kSpinFaceId = 1659;
constexpr int kFaceHolderId = 1660;
constexpr int kFaceLabelId = 1661;
constexpr int kCloseButtonId = 5;
constexpr int kTitleTextId = 221;
constexpr int kTitlePictureId = 8;
constexpr int kLeftLightId = 2308;
constexpr int kLeftLightAltId = 2309;
constexpr int kRightLightId = 1667;
constexpr int kRightLightAltId = 1668;
// A light whose name begins with this text plays the alternate timeline of its wheel; the others
// play the plain one.
constexpr const char* kLeftLightAltPrefix = "NodeWheelLight0";
constexpr const char* kRightLightAltPrefix = "NodeWheelLight2";

// Rows of the wheel's text table.
constexpr int kTitleRow = 0;
constexpr int kNotBoughtRow = 2;
constexpr int kBoughtStatusRow = 3;
constexpr int kHintRow = 4;
constexpr int kNotBoughtStatusRow = 17;
constexpr int kEliteTitleRow = 18;
constexpr int kEliteTextRow = 19;
constexpr int kFaceRow = 20;

constexpr int kOpenTo = 75;
constexpr int kCloseFrom = 80;
constexpr int kCloseTo = 100;
// The layer is removed after this time, so it has to cover the closing frames: 80 to 100 is 20
// frames, which take a third of a second at 60 frames a second.
constexpr float kCloseSeconds = 1.0f / 3.0f;
constexpr int kIdleLoopTo = 120;
constexpr int kGlowLoopTo = 120;
constexpr int kLightLoopTo = 60;
constexpr float kPulseScale = 1.1f;
constexpr float kPulseSeconds = 0.5f;
constexpr float kTopBarTallY = 80.0f;
constexpr float kCloseAreaTallRise = 80.0f;

// The flying "x100" of a sector that became elite.
constexpr float kMarkStartScale = 1.3f;
// A position in the space of the flying mark's parent, the same space into which flyMark converts
// its target.
const engine::Vec2 kMarkStart{-269.13f, -141.14f};
constexpr float kMarkWaitSeconds = 0.6f;
constexpr float kMarkFlySeconds = 0.5f;
constexpr float kMarkShrinkSeconds = 0.1f;
constexpr float kMarkRestSeconds = 1.0f;
constexpr const char* kMarkParticles = "ok/juic_cool.plist";
const engine::Vec2 kMarkParticleOffset{0.0f, 130.0f};
constexpr const char* kCountParticles = "ok/juic_clause.plist";
constexpr float kCountParticleScale = 0.3f;
constexpr float kCountPopScale = 3.0f;
constexpr float kCountPopSeconds = 0.2f;
constexpr float kCountEndScale = 0.3f;
constexpr float kCountShrinkSeconds = 0.4f;
constexpr float kCountRestSeconds = 1.0f;
constexpr int kParticleZ = 100;

// The elite pieces as stored, past sector 0's own rule: piece i read by its leading digits.
struct StoredElite {
    std::array<bool, TreasureWheelLayer::kSectors> flags{};
};

// The stored text already warned about, so a damaged text is logged once and not at every redraw.
std::string& warnedEliteText() {
    static std::string text;
    return text;
}

// Turns the stored text into one flag for each sector. An empty text means no sector is stored as
// elite, and sectors without a piece stay false, so a text that is too short is accepted without a
// warning.
StoredElite readStoredElite() {
    StoredElite read;
    const std::string text = store().getString(TreasureWheelLayer::kEliteKey, "");
    if (text.empty()) return read;
    int broken = 0;
    std::size_t pieces = 0;
    std::size_t start = 0;
    while (true) {
        // When no further '*' is found, the rest of the text is the last piece. The text "1*0*3x"
        // therefore gives the three pieces "1", "0" and "3x".
        const std::size_t end = text.find('*', start);
        const std::string_view piece =
            std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Pieces past the last sector are still counted, so that the warning can name their
        // number, but they are never written to the array.
        if (pieces < read.flags.size()) {
            std::size_t digits = 0;
            bool nonZero = false;
            while (digits < piece.size() && std::isdigit(static_cast<unsigned char>(piece[digits]))) {
                nonZero = nonZero || piece[digits] != '0';
                ++digits;
            }
            // The leading digits decide even when other characters follow: "3x" has one digit,
            // which is not zero, so the sector is elite and the piece also counts as broken. An
            // empty piece has no digits left over, so it reads as not elite and is not counted as
            // broken.
            read.flags[pieces] = nonZero;
            if (digits != piece.size()) ++broken;
        }
        ++pieces;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    const bool extra = pieces > read.flags.size();
    if ((broken > 0 || extra) && warnedEliteText() != text) {
        warnedEliteText() = text;
        if (broken > 0)
            TC_WARN("treasure wheel: \"%s\" holds %d piece(s) that are not numbers; they read by their leading digits "
                    "(none: not elite)",
                    TreasureWheelLayer::kEliteKey, broken);
        if (extra)
            TC_WARN("treasure wheel: \"%s\" holds %zu pieces, more than the %d sectors; the rest is ignored",
                    TreasureWheelLayer::kEliteKey, pieces, TreasureWheelLayer::kSectors);
    }
    return read;
}

bool inWheel(int sector) { return sector >= 0 && sector < TreasureWheelLayer::kSectors; }

// Gives a number from 0 to n - 1. The caller must pass n above zero, since a remainder by zero is
// undefined; drawRightSector handles its empty list first for this reason.
int drawBelow(int n) { return engine::Random::cRand() % n; }

// A prize claimed in the journal, owned by the layer until the prize popup shows it; one that cannot
// be held is credited at once.
PendingRewardNode* claimPrize(engine::Node* owner, GameItem item, int count) {
    PendingRewardNode* claim = PendingRewardNode::create(item, count);
    if (!claim) {
        TC_WARN("treasure wheel: the prize of %d x item %d could not be held; it is credited now", count, item);
        // With no node to hold the prize, the claim is settled in the same step. The null returned
        // afterwards makes settlePrize do nothing later, so this prize is not paid a second time.
        RewardJournal::settle(RewardJournal::claim(item, count));
        return nullptr;
    }
    owner->addChild(claim);
    return claim;
}

// Takes the pointer by reference so that it can be cleared here. Removing the node from its parent
// may free it, and a second call then finds null and pays nothing.
void settlePrize(PendingRewardNode*& claim) {
    if (!claim) return;
    claim->settle();
    claim->removeFromParent();
    claim = nullptr;
}

std::string deliverSpin(engine::Scene& scene, int) {
    // The spin is stored before any screen is looked up, so it is kept even when the wheel cannot
    // be reached. The wheel is then told to unlock its buying and redraw from the stored count.
    TreasureWheelLayer::setBought(true);
    if (auto* wheel = dynamic_cast<TreasureWheelLayer*>(delivery::openScreen(scene, TreasureWheelLayer::kNameId)))
        wheel->onSpinDelivered();
    delivery::removeScreen(scene, TreasureWheelLayer::kOfferNameId);
    if (auto* sale = dynamic_cast<TreasureWheelSaleLayer*>(delivery::openScreen(scene, TreasureWheelLayer::kSaleNameId)))
        sale->close();
    return "one paid spin of the treasure wheel";
}

}  // namespace

// --- the state

void TreasureWheelLayer::setBought(bool bought) {
    const int spins = waitingSpins();
    if (bought) {
        store().setInt(kBoughtTimesKey, boughtTimes() < INT_MAX ? boughtTimes() + 1 : INT_MAX);
        store().setInt(kBoughtKey, spins < INT_MAX ? spins + 1 : INT_MAX);
    } else {
        store().setInt(kBoughtKey, std::max(0, spins - 1));
    }
}

int TreasureWheelLayer::waitingSpins() { return store().getIntInRange(kBoughtKey, 0, 0, INT_MAX); }

int TreasureWheelLayer::secondsLeft() { return windowSecondsLeft(endTime, kEndTimeKey, kWindowSeconds); }

// The stored flag works opposite to what its key suggests: 0 means the wheel has not been shown by
// itself yet, and markShown sets it to 1.
bool TreasureWheelLayer::shouldShow() {
    return secondsLeft() > 0 && store().getInt(kCanShowKey, 0) == 0;
}

void TreasureWheelLayer::markShown() { store().setInt(kCanShowKey, 1); }

// Starts a new run with no stored elite sectors and no purchases counted. Waiting spins are left
// alone, so a spin paid for in an earlier run can be used in this one, where it is drawn with a
// bought count that starts again at 0.
void TreasureWheelLayer::reset() {
    openEventWindow(endTime, kEndTimeKey, kWindowSeconds);
    store().setString(kEliteKey, "");
    store().setInt(kBoughtTimesKey, 0);
}

int TreasureWheelLayer::boughtTimes() { return store().getIntInRange(kBoughtTimesKey, 0, 0, INT_MAX); }

bool TreasureWheelLayer::isEliteSector(int sector) {
    // Sector 0 is answered before the store is read, so it stays elite whatever its stored piece
    // says, also right after reset has emptied the text.
    if (sector == 0) return true;
    if (!inWheel(sector)) return false;
    return readStoredElite().flags[static_cast<std::size_t>(sector)];
}

int TreasureWheelLayer::eliteCount() {
    const StoredElite read = readStoredElite();
    // Starts at 1 for sector 0 and skips its stored flag, which would otherwise be counted twice.
    // With "0*1*0*1" stored the result is 1 + 2 = 3, and it always lies between 1 and the number
    // of sectors.
    int n = 1;
    for (int i = 1; i < kSectors; ++i) n += read.flags[static_cast<std::size_t>(i)];
    return n;
}

void TreasureWheelLayer::markEliteSector(int sector) {
    if (!inWheel(sector)) {
        TC_WARN("treasure wheel: no sector %d to mark elite", sector);
        return;
    }
    // Reads all the flags first and writes the whole text again, so sectors marked earlier are
    // kept and a damaged text is replaced by a complete one. Marking sector 3 with nothing stored
    // gives "0*0*0*1*0*0*0*0".
    StoredElite read = readStoredElite();
    read.flags[static_cast<std::size_t>(sector)] = true;
    std::string text;
    for (int i = 0; i < kSectors; ++i) {
        if (i) text += '*';
        text += read.flags[static_cast<std::size_t>(i)] ? '1' : '0';
    }
    store().setString(kEliteKey, text);
}

// Reads the last decided spin, so it has to be called after decideSpin. Left sector 4, for
// example, pays 11500 coins.
int TreasureWheelLayer::coinPrize() {
    return inWheel(rewardIndexLeft) ? rewardCoinsCount[static_cast<std::size_t>(rewardIndexLeft)] : kOutsideCoins;
}

int TreasureWheelLayer::boosterPrize() {
    // The elite flag was taken before the spin marked its sector, so the landing that turns a
    // sector elite still pays the table's number. Right sector 2 pays 16 the first time and
    // kElitePrize on later landings in the same run.
    if (rewardRightElite) return kElitePrize;
    return inWheel(rewardIndexRight) ? rewardBoosterCount[static_cast<std::size_t>(rewardIndexRight)]
                                     : kOutsideBoosters;
}

// The number of spins bought in the run decides which sectors can be hit: up to three draw from
// those not yet elite, exactly four from the elite ones, and more than four from the whole wheel.
int TreasureWheelLayer::drawRightSector(int bought) {
    if (bought > 4) return drawBelow(kSectors);
    const bool wantElite = bought == 4;
    // Holds the sector numbers that qualify, and the draw picks a place in this list. With one
    // spin bought and sectors 0 and 5 elite it is 1, 2, 3, 4, 6, 7, so a draw of 3 lands on sector
    // 4.
    std::vector<int> open;
    for (int i = 0; i < kSectors; ++i)
        if (isEliteSector(i) == wantElite) open.push_back(i);
    // Sector 0 is always elite, so only the draw for a non-elite sector can find none.
    if (open.empty()) {
        TC_INFO("treasure wheel: every sector is elite already; the spin may land on any");
        return drawBelow(kSectors);
    }
    return open[static_cast<std::size_t>(drawBelow(static_cast<int>(open.size())))];
}

// Draws both sectors, uses up the waiting spin and stores a newly elite sector. Returns false and
// changes nothing when no paid spin waits.
bool TreasureWheelLayer::decideSpin() {
    if (!isBought()) return false;
    const int bought = boughtTimes();
    rewardIndexRight = drawRightSector(bought);
    // Must be read before markEliteSector below. Afterwards the sector would always count as
    // elite, and each spin would pay the elite prize and show no new mark.
    rewardRightElite = isEliteSector(rewardIndexRight);
    rewardIndexLeft = drawBelow(kSectors);
    setBought(false);
    if (!rewardRightElite) markEliteSector(rewardIndexRight);
    TC_INFO("treasure wheel: a spin (%d bought in the run) lands on left %d and right %d: %d coins, %d boosters%s",
            bought, rewardIndexLeft, rewardIndexRight, coinPrize(), boosterPrize(),
            rewardRightElite ? "" : "; the right sector turns elite");
    return true;
}

// Puts the class's static values back to their starting state and forgets the damaged text already
// warned about, so it can be logged again. The settings store is not touched.
void TreasureWheelLayer::resetStatics() {
    endTime = -1;
    rewardIndexLeft = 0;
    rewardIndexRight = 0;
    rewardRightElite = false;
    warnedEliteText().clear();
}

// --- the screen

bool TreasureWheelLayer::findWheel(engine::Node* area, int nameId, Wheel& wheel) {
    wheel.node = engine::Layout::child(area, name(nameId));
    if (!wheel.node) return false;
    wheel.highlights[0] = engine::Layout::child(wheel.node, name(kHeadMarkerId));
    wheel.highlights[1] = engine::Layout::child(wheel.node, name(kHighlightId));
    wheel.disc = engine::Layout::child(wheel.node, name(kDiscId));
    wheel.lights = engine::Layout::child(wheel.node, name(kLightsId));
    return wheel.highlights[0] && wheel.highlights[1] && wheel.disc && wheel.lights;
}

bool TreasureWheelLayer::init() {
    if (!Layer::init()) return false;
    closing_ = false;
    const std::string file = name(kLayoutId);
    PopupLayout layout;
    if (!loadPopupLayout(file, kWhat, layout)) return false;
    // A missing parent gives null for the parts below it instead of stopping here, so one check
    // after all the lookups can decide.
    engine::Node* panel = engine::Layout::child(layout.root, name(kPanelId));
    engine::Node* topBar = panel ? engine::Layout::child(panel, name(kTopBarId)) : nullptr;
    engine::Node* area = panel ? engine::Layout::child(panel, name(kMainAreaId)) : nullptr;
    engine::Node* closeArea = panel ? engine::Layout::child(panel, name(kCloseAreaId)) : nullptr;
    engine::Node* counterNode = topBar ? engine::Layout::child(topBar, name(kCoinCounterId)) : nullptr;
    engine::Node* box = area ? engine::Layout::child(area, name(kInfoBoxId)) : nullptr;
    if (box) {
        buyButton_ = engine::Layout::child<engine::Button>(box, name(kBuyButtonId));
        helpButton_ = engine::Layout::child<engine::Button>(box, name(kHelpButtonId));
        notBoughtCaption_ = engine::Layout::child<engine::Text>(box, name(kNotBoughtCaptionId));
        boughtCaption_ = engine::Layout::child<engine::Text>(box, name(kBoughtCaptionId));
        statusLabel_ = engine::Layout::child<engine::Text>(box, name(kStatusLabelId));
        hintLabel_ = engine::Layout::child<engine::Text>(box, name(kHintLabelId));
        elitePanel_ = engine::Layout::child(box, name(kElitePanelId));
    }
    auto* eliteTitle = elitePanel_ ? engine::Layout::child<engine::Text>(elitePanel_, name(kEliteTitleId)) : nullptr;
    auto* eliteText = elitePanel_ ? engine::Layout::child<engine::Text>(elitePanel_, name(kEliteTextId)) : nullptr;
    eliteCountLabel_ = elitePanel_ ? engine::Layout::child<engine::Text>(elitePanel_, name(kEliteCountId)) : nullptr;
    engine::Node* countdownHolder = area ? engine::Layout::child(area, name(NodeTournamentCountdown::kNodeNameId)) : nullptr;
    idleNode_ = area ? engine::Layout::child(area, name(kIdleNodeId)) : nullptr;
    const bool wheels = area && findWheel(area, kLeftWheelId, wheels_[0]) && findWheel(area, kRightWheelId, wheels_[1]);
    // Starts from the result for the wheels and turns false at the first missing mark or label, so
    // the check below covers both with this one value.
    bool sectors = wheels;
    if (wheels) {
        engine::Node* rightDisc = wheels_[1].disc;
        engine::Node* marks = engine::Layout::child(rightDisc, name(kEliteMarkHolderId));
        for (int i = 0; i < kSectors && sectors; ++i) {
            const auto at = static_cast<std::size_t>(i);
            const std::string digit = std::to_string(i);
            // Marks and sectors are found by a name prefix plus the index, 0 to kSectors - 1.
            // Their numbering in the layout therefore has to follow the prize tables.
            eliteMarks_[at] = marks ? engine::Layout::child(marks, name(kEliteMarkPrefixId) + digit) : nullptr;
            engine::Node* sector = engine::Layout::child(rightDisc, name(kSectorPrefixId) + digit);
            sectorLabels_[at] = sector ? engine::Layout::child<engine::Text>(sector, "Text") : nullptr;
            sectors = eliteMarks_[at] && sectorLabels_[at];
        }
        flyingMark_ = engine::Layout::child(wheels_[1].node, name(kFlyingMarkId));
        spinButton_ = engine::Layout::child<engine::Button>(wheels_[1].node, name(kSpinButtonId));
    }
    engine::Text* faceLabels[2] = {};
    if (spinButton_) {
        spinGlow_ = engine::Layout::child(spinButton_, name(kSpinGlowId));
        buyFace_ = engine::Layout::child(spinButton_, name(kBuyFaceId));
        spinFace_ = engine::Layout::child(spinButton_, name(kSpinFaceId));
        engine::Node* faces[2] = {buyFace_, spinFace_};
        for (int i = 0; i < 2; ++i) {
            engine::Node* holder = faces[i] ? engine::Layout::child(faces[i], name(kFaceHolderId)) : nullptr;
            faceLabels[i] = holder ? engine::Layout::child<engine::Text>(holder, name(kFaceLabelId)) : nullptr;
        }
    }
    closeButton_ = closeArea ? engine::Layout::child<engine::Button>(closeArea, name(kCloseButtonId)) : nullptr;
    auto* titleText = area ? engine::Layout::child<engine::Text>(area, name(kTitleTextId)) : nullptr;
    engine::Node* titlePicture = area ? engine::Layout::child(area, name(kTitlePictureId)) : nullptr;
    // Some parts are covered without being named: a face label is found only when its face and
    // holder exist, so both faces are known to be there, and the elite texts prove the elite
    // panel. The other methods rely on this check and use the parts without testing them again.
    if (!counterNode || !buyButton_ || !helpButton_ || !notBoughtCaption_ || !boughtCaption_ || !statusLabel_ ||
        !hintLabel_ || !eliteTitle || !eliteText || !eliteCountLabel_ || !countdownHolder || !idleNode_ || !sectors ||
        !flyingMark_ || !spinButton_ || !spinGlow_ || !faceLabels[0] || !faceLabels[1] || !closeButton_ ||
        !titleText || !titlePicture) {
        TC_ERROR("treasure wheel: \"%s\" lacks a child it needs", engine::printable(file).c_str());
        return false;
    }

    openPopupLayout(this, layout, 200, 0, kOpenTo);
    root_ = layout.root;
    timeline_ = layout.timeline;
    const bool tall = isTallScreen();
    // The top bar gets a fixed height for either kind of screen, while the close area is raised
    // from where the layout put it.
    topBar->setPositionY(tall ? kTopBarTallY : 0.0f);
    if (tall) closeArea->setPositionY(closeArea->getPositionY() + kCloseAreaTallRise);

    // The coin counter and the countdown below are optional: when one cannot be made or attached
    // its pointer becomes null and the wheel opens without it.
    if ((coinCounter_ = CoinWallet::create())) {
        coinCounter_->setup();
        if (!coinCounter_->attach(counterNode, this)) coinCounter_ = nullptr;
    }

    setLabelText(notBoughtCaption_, row(kNotBoughtRow));
    setLabelText(hintLabel_, row(kHintRow));
    setLabelText(eliteTitle, row(kEliteTitleRow));
    setLabelText(eliteText, row(kEliteTextRow));

    if ((countdown_ = NodeTournamentCountdown::create())) {
        if (!countdown_->bind(countdownHolder, this, kCountdownLayout)) countdown_ = nullptr;
    }
    // Fills the countdown at once; the scheduled tick would leave it unset for the first second.
    tick();

    if (engine::Timeline* idle = engine::Layout::loadTimeline(name(kIdleTimelineId))) {
        idleNode_->runAction(idle);
        idle->gotoFrameAndPlay(0, kIdleLoopTo, true);
    }
    loopLights(wheels_[0].lights, kLeftLightAltPrefix, kLeftLightId, kLeftLightAltId);
    loopLights(wheels_[1].lights, kRightLightAltPrefix, kRightLightId, kRightLightAltId);
    if (engine::Timeline* glow = engine::Layout::loadTimeline(name(kSpinGlowTimelineId))) {
        spinGlow_->runAction(glow);
        glow->gotoFrameAndPlay(0, kGlowLoopTo, true);
    }
    for (engine::Text* label : faceLabels) setLabelText(label, row(kFaceRow));

    const auto bind = [this](engine::Button* button, int tag) {
        // The tag is how onButtonTouch tells the four buttons apart, since they share one
        // listener.
        button->setTag(tag);
        button->setTouchEnabled(true);
        button->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onButtonTouch(w, t); });
    };
    bind(closeButton_, kCloseTag);
    bind(buyButton_, kBuyTag);
    bind(helpButton_, kHelpTag);
    bind(spinButton_, kSpinTag);

    setLabelText(titleText, row(kTitleRow));
    // The language with index 0 has its title as a picture; in the other languages the picture is
    // hidden and the text from the table is shown.
    const bool first = currentLanguageIndex() == 0;
    titlePicture->setVisible(first);
    titleText->setVisible(!first);

    refresh();
    schedule([this](float) { tick(); }, kTickSeconds, kTickKey);
    // The callback holds a plain pointer to this layer, so the destructor has to remove the
    // observer, or a later notice would call into a destroyed object.
    engine::NotificationCenter::instance().addObserver(this, kClaimedNotice, [this](engine::Object*) { onClaimed(); });
    return true;
}

TreasureWheelLayer::~TreasureWheelLayer() {
    unschedule(kTickKey);
    engine::NotificationCenter::instance().removeAllObservers(this);
}

void TreasureWheelLayer::loopLights(engine::Node* lights, const char* altPrefix, int timelineId, int altTimelineId) {
    for (engine::Node* light : lights->getChildren()) {
        // A search that may match at position 0 alone is a test for a prefix, so
        // "NodeWheelLight03" is an alternate light for the prefix "NodeWheelLight0". A light whose
        // timeline cannot be loaded is passed over and stays still.
        const bool alt = light->getName().rfind(altPrefix, 0) == 0;
        engine::Timeline* t = engine::Layout::loadTimeline(name(alt ? altTimelineId : timelineId));
        if (!t) continue;
        light->runAction(t);
        t->gotoFrameAndPlay(0, kLightLoopTo, true);
    }
}

engine::Node* TreasureWheelLayer::eliteMark(int sector) const {
    return inWheel(sector) ? eliteMarks_[static_cast<std::size_t>(sector)] : nullptr;
}

engine::Text* TreasureWheelLayer::sectorLabel(int sector) const {
    return inWheel(sector) ? sectorLabels_[static_cast<std::size_t>(sector)] : nullptr;
}

// A sector that has just turned elite is already stored as such, but is drawn as ordinary until
// its flying mark arrives.
bool TreasureWheelLayer::shownElite(int sector) const { return sector != hiddenMark_ && isEliteSector(sector); }

// Kept apart from the hidden mark because the number changes later than the mark does. If a spin
// raises the stored count from 2 to 3, this gives 2 until popEliteCount reaches its peak.
int TreasureWheelLayer::shownEliteCount() const { return eliteCount() - (countHidden_ ? 1 : 0); }

// Draws the screen from the stored state and can be called at any time, also in the middle of a
// spin, for example when a purchase is delivered. finishSpin calls it again for the parts left out
// while spinning.
void TreasureWheelLayer::refresh() {
    if (!spinButton_) return;
    const bool b = isBought();
    buyButton_->setVisible(!b);
    notBoughtCaption_->setVisible(!b);
    boughtCaption_->setVisible(b);
    if (b)
        setLabelTextStyled(statusLabel_, row(kBoughtStatusRow), 3);
    else
        setLabelTextStyled(statusLabel_, row(kNotBoughtStatusRow), 2);
    // While a spin is being shown its button, faces and highlights stay as the spin set them.
    if (!spinning_) {
        // Without this stop each refresh would add another endless pulse to the button. The scale
        // is set back as well, since a pulse can be cut off at any size up to 1.1.
        spinButton_->stopAllActions();
        spinButton_->setScale(1.0f);
        if (b)
            spinButton_->runAction(engine::RepeatForever::create(engine::Sequence::create({
                engine::ScaleTo::create(kPulseSeconds, kPulseScale),
                engine::ScaleTo::create(kPulseSeconds, 1.0f),
            })));
        for (const Wheel& w : wheels_)
            for (engine::Node* h : w.highlights) h->setVisible(false);
        flyingMark_->setVisible(false);
        buyFace_->setVisible(!b);
        spinFace_->setVisible(b);
    }
    for (int i = 0; i < kSectors; ++i) {
        const bool elite = shownElite(i);
        eliteMark(i)->setVisible(elite);
        setLabelText(sectorLabel(i), LayerSaleTreasureWheelComplete::boosterText(
                                         elite ? 100 : rewardBoosterCount[static_cast<std::size_t>(i)]));
    }
    // Sector 0 always counts, so a count below 2 means no other sector is shown as elite yet. The
    // hint stands in that case and the elite panel from 2 on, and neither is shown without a
    // waiting spin.
    const int count = shownEliteCount();
    setLabelText(eliteCountLabel_, std::to_string(count));
    hintLabel_->setVisible(b && count < 2);
    elitePanel_->setVisible(b && count >= 2);
}

void TreasureWheelLayer::tick() {
    // After the run's end (a spin may still wait) the countdown stands at zero.
    if (countdown_) countdown_->setSeconds(std::max(0, secondsLeft()));
}

void TreasureWheelLayer::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    // Once the closing animation has started, presses are ignored, so nothing can be bought or
    // spun on a wheel that is about to be removed.
    if (leaving_ || !buttonReleased(sender, type)) return;
    switch (sender->getTag()) {
        case kCloseTag:
            close();
            return;
        case kBuyTag:
            buy();
            return;
        case kHelpTag: {
            playSoundEffect("aad_far_if");
            engine::Node* parent = getParent();
            // The help page is added to the wheel's parent under a fixed name, and finding that
            // name there keeps a second press from adding another page.
            if (!parent || parent->getChildByName(kHelpNodeName)) return;
            if (LayerSaleTreasureWheelHelp* help = LayerSaleTreasureWheelHelp::create())
                parent->addChild(help, 0, kHelpNodeName);
            else
                TC_WARN("treasure wheel: the help page could not be made");
            return;
        }
        case kSpinTag:
            // The same button spins when a paid spin waits and otherwise buys one, matching the
            // face that refresh shows on it.
            if (spinning_) return;
            if (isBought()) {
                playSoundEffect("aad_far_if");
                spin();
            } else {
                buy();
            }
            return;
        default:
            return;
    }
}

void TreasureWheelLayer::buy() {
    // Locked until a spin is delivered or the wheel is made again, so a second press never pays twice.
    if (buyLocked_) return;
    buyLocked_ = true;
    playSoundEffect("aad_far_if");
    CoinStore::requestPurchase(kStoreSlot);
}

// Called after deliverSpin has stored the spin, so the refresh already finds it. Clearing the lock
// here lets the player buy another spin on the same screen.
void TreasureWheelLayer::onSpinDelivered() {
    buyLocked_ = false;
    refresh();
}

// Closing takes two presses: the first opens a last offer and leaves the wheel standing, the
// second plays the closing animation and removes it. If the offer cannot be made, the first press
// still counts, so the next one closes.
void TreasureWheelLayer::close() {
    // The spin being shown is stored already; the wheel stays until its prize is claimed.
    if (spinning_) return;
    playSoundEffect("aad_far_if");
    if (!closing_) {
        closing_ = true;
        openOffer();
        return;
    }
    leaving_ = true;
    if (timeline_) timeline_->gotoFrameAndPlay(kCloseFrom, kCloseTo, false);
    closeChainPopupAfter(this, kCloseSeconds);
    playSoundEffect("aad_abs_ghost");
}

void TreasureWheelLayer::openOffer() {
    engine::Node* parent = getParent();
    if (!parent) return;
    // At least one sector besides sector 0 has turned elite. The two offers have different node
    // names, so the check for one already open looks for the one chosen here.
    const bool sale = eliteCount() >= 2;
    const std::string offerName = name(sale ? kSaleNameId : kOfferNameId);
    if (parent->getChildByName(offerName)) return;
    engine::Node* offer = nullptr;
    if (sale)
        offer = TreasureWheelSaleLayer::create();
    else
        offer = TreasureWheelOfferLayer::create();
    if (!offer) {
        TC_WARN("treasure wheel: the last-chance offer could not be made");
        return;
    }
    parent->addChild(offer, 0, offerName);
}

void TreasureWheelLayer::setButtonsEnabled(bool on) {
    spinButton_->setEnabled(on);
    closeButton_->setEnabled(on);
}

void TreasureWheelLayer::spin() {
    if (spinning_ || !isBought()) return;
    // Set before anything is decided, so a second press returns early and a refresh leaves the
    // button and highlights alone until finishSpin.
    spinning_ = true;
    prizeShown_ = false;
    spinButton_->stopAllActions();
    spinButton_->setScale(1.0f);
    setButtonsEnabled(false);
    idleNode_->setVisible(false);
    spinFace_->setVisible(false);

    // The spin is decided and stored now; the turning only shows it.
    decideSpin();
    // Both prizes are claimed before the wheels turn, so what is paid does not depend on how far
    // the animation gets. decideSpin has to run first, as coinPrize and boosterPrize read its
    // result.
    coinClaim_ = claimPrize(this, kItemCoins, coinPrize());
    boosterClaim_ = claimPrize(this, kItemRocket, boosterPrize());
    if (!rewardRightElite) {
        // The right sector is already stored as elite, so its mark and the higher count are held
        // back here; otherwise a refresh during the turning would give the result away.
        hiddenMark_ = rewardIndexRight;
        countHidden_ = true;
    }
    playSoundEffect("aad_cou_dialog");
    turnWheels();
}

void TreasureWheelLayer::turnWheels() {
    const auto turn = [](int sector) {
        // A higher sector number makes the disc turn less: sector 0 gets the full kTurnDegrees,
        // and sector 3 stops three sector widths short of that. The ease is applied twice, so the
        // disc slows down more strongly towards the end.
        return engine::EaseSineOut::create(engine::EaseSineOut::create(engine::RotateBy::create(
            kTurnSeconds, static_cast<float>(kTurnDegrees - kSectorDegrees * sector))));
    };
    engine::Node* right = wheels_[1].disc;
    right->stopAllActions();
    // The turn is relative to the present angle, so the disc must start from zero, or the last
    // spin's angle would be added and the wrong sector would stop at the marker. The left disc is
    // reset in the same way once its delay is over.
    right->setRotation(0);
    right->runAction(engine::Sequence::create({
        turn(rewardIndexRight),
        engine::CallFunc::create([this] {
            playSoundEffect("aad_unw_simplifying");
            showHighlights(true);
        }),
    }));
    engine::Node* left = wheels_[0].disc;
    left->stopAllActions();
    // The left wheel starts later and turns for the same time, so it also stops last. That is why
    // the prize is shown from this sequence and not from the right wheel's.
    left->runAction(engine::Sequence::create({
        engine::DelayTime::create(kLeftDelaySeconds),
        engine::CallFunc::create([left] {
            playSoundEffect("aad_cou_dialog");
            left->setRotation(0);
        }),
        turn(rewardIndexLeft),
        engine::CallFunc::create([this] {
            playSoundEffect("aad_unw_simplifying");
            showHighlights(false);
        }),
        engine::DelayTime::create(kPrizeDelaySeconds),
        engine::CallFunc::create([this] { showPrize(); }),
    }));
}

void TreasureWheelLayer::showHighlights(bool right) {
    for (engine::Node* h : wheels_[right ? 1 : 0].highlights) h->setVisible(true);
}

void TreasureWheelLayer::showPrize() {
    // The prizes stored at the press reach the balance as the popup shows them.
    settlePrize(coinClaim_);
    settlePrize(boosterClaim_);
    // Set before the popup is made, because onClaimed ignores calls while it is false, and the
    // branch for a missing popup calls onClaimed directly to keep the spin from staying locked.
    prizeShown_ = true;
    engine::Node* parent = getParent();
    LayerSaleTreasureWheelComplete* popup =
        parent ? LayerSaleTreasureWheelComplete::create(coinPrize(), boosterPrize()) : nullptr;
    if (!popup) {
        TC_WARN("treasure wheel: the prize popup could not be made; the spin ends without it");
        onClaimed();
        return;
    }
    parent->addChild(popup, 0, kPrizeNodeName);
}

void TreasureWheelLayer::onClaimed() {
    // The notice counts only while a shown prize waits to be claimed. The flag is cleared at once,
    // so a repeated notice cannot start the ending a second time.
    if (!spinning_ || !prizeShown_) return;
    prizeShown_ = false;
    // No mark is held back when the right sector was elite before the spin, so there is nothing to
    // fly and the spin ends here.
    if (hiddenMark_ < 0) {
        finishSpin();
        return;
    }
    flyMark();
}

void TreasureWheelLayer::flyMark() {
    playSoundEffect("aad_cha_lost");
    engine::Node* mark = eliteMark(hiddenMark_);
    engine::Node* space = flyingMark_->getParent();
    // The mark sits on the turned disc, so its place is taken through world space into the flying
    // mark's own space. This must happen after the wheel has stopped, or the target would be off.
    const engine::Vec2 target = space->convertToNodeSpace(mark->getParent()->convertToWorldSpace(mark->getPosition()));
    flyingMark_->stopAllActions();
    flyingMark_->setVisible(true);
    flyingMark_->setScale(kMarkStartScale);
    flyingMark_->setPosition(kMarkStart);
    // The mark lands after 0.6 + 0.5 + 0.1 = 1.2 seconds, and the count pops one second later.
    flyingMark_->runAction(engine::Sequence::create({
        engine::DelayTime::create(kMarkWaitSeconds),
        engine::MoveTo::create(kMarkFlySeconds, target),
        engine::ScaleTo::create(kMarkShrinkSeconds, 1.0f),
        engine::Hide::create(),
        engine::CallFunc::create([this] { revealMark(); }),
        engine::DelayTime::create(kMarkRestSeconds),
        engine::CallFunc::create([this] { popEliteCount(); }),
    }));
}

void TreasureWheelLayer::revealMark() {
    playSoundEffect("aad_clo_start");
    // The sector is copied before the field is cleared. From then on shownElite reports it as
    // elite, so a refresh during the remaining steps does not hide the mark again.
    const int sector = hiddenMark_;
    hiddenMark_ = -1;
    if (engine::Node* mark = eliteMark(sector)) mark->setVisible(true);
    if (engine::Text* label = sectorLabel(sector)) setLabelText(label, "x100");
    engine::Node* space = flyingMark_->getParent();
    if (engine::Node* p = addParticleEffect(space, kMarkParticles, flyingMark_->getPosition() + kMarkParticleOffset,
                                            {0.5f, 0.5f}, 1.0f))
        p->setLocalZOrder(kParticleZ);
}

void TreasureWheelLayer::popEliteCount() {
    // The new sector and sector 0 make at least two, so the panel replaces the hint, as refresh
    // would choose for that count while a spin waits.
    hintLabel_->setVisible(false);
    elitePanel_->setVisible(true);
    if (engine::Node* p = addParticleEffect(eliteCountLabel_->getParent(), kCountParticles,
                                            eliteCountLabel_->getPosition(), {0.5f, 0.5f}, kCountParticleScale))
        p->setLocalZOrder(kParticleZ);
    // The label grows to 3.0, changes its number at the peak and shrinks to 0.3, where it stays.
    // With the rest this takes 0.2 + 0.4 + 1.0 = 1.6 seconds before the spin is finished.
    eliteCountLabel_->runAction(engine::Sequence::create({
        engine::ScaleTo::create(kCountPopSeconds, kCountPopScale),
        engine::CallFunc::create([this] {
            countHidden_ = false;
            setLabelText(eliteCountLabel_, std::to_string(eliteCount()));
        }),
        engine::ScaleTo::create(kCountShrinkSeconds, kCountEndScale),
        engine::DelayTime::create(kCountRestSeconds),
        engine::CallFunc::create([this] { finishSpin(); }),
    }));
}

void TreasureWheelLayer::finishSpin() {
    // The three fields are cleared before refresh, which would otherwise skip the button and
    // highlights and keep drawing the old elite state.
    spinning_ = false;
    hiddenMark_ = -1;
    countHidden_ = false;
    refresh();
    setButtonsEnabled(true);
    idleNode_->setVisible(true);
}

// --- the entries

void registerTreasureWheelDelivery() {
    // The entry lists the same store slot that buy requests, which is what leads a finished
    // purchase to deliverSpin.
    PurchaseDelivery entry;
    entry.place = DeliveryPlace::TreasureWheel;
    entry.slots = {TreasureWheelLayer::kStoreSlot};
    entry.deliver = deliverSpin;
    addPurchaseDelivery(entry);
}

void registerTreasureWheelMapEntries() {
    addMapLayer({.layer = kLayerTreasureWheel,
                 .nodeNameId = TreasureWheelLayer::kNameId,
                 .create = []() -> engine::Node* { return TreasureWheelLayer::create(); }});
    // Once per installation: the mark is kept across runs.
    addPopupChainStep({.order = TreasureWheelLayer::kChainStep,
                       .due = [] { return TreasureWheelLayer::shouldShow(); },
                       .show = [](MainMapScene& map) {
                           if (!showChainLayer(map, [] { return TreasureWheelLayer::create(); },
                                               name(TreasureWheelLayer::kNameId), kWhat))
                               return false;
                           // Marked after the layer was really shown. When showing fails, the step
                           // returns false with the flag unset, so the wheel stays due while the
                           // run lasts.
                           TreasureWheelLayer::markShown();
                           return true;
                       }});
}
