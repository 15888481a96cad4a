/*
 * Runs the star tournament from stored settings and shows its ranking. startNew writes the end
 * time, the names and the members' final stars; later calls read them back into the statics
 * endTime, names and vectorStars, which serve as caches shared by the screens. Members' current
 * stars are their final counts scaled by time, and the player's rank is worked out against that
 * snapshot on request. A caller that needs a current rank therefore calls loadMemberStars first.
 * The layer does so in init, and its timer then moves only the countdown.
 */
#include "game/minigames/layer_tournament.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <functional>

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "game/map/mail_inbox.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_popups.h"
#include "game/minigames/layer_tournament_start.h"
#include "game/minigames/node_tournament_countdown.h"
#include "game/minigames/node_tournament_member.h"
#include "game/puzzle/level_store.h"
#include "game/services/display_helpers.h"
#include "game/services/event_clock.h"
#include "game/services/game_clock.h"
#include "game/services/label_setters.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"
#include "game/services/utility_helpers.h"

// Here -1 means not read yet; cachedEnd fills it from the settings on first use.
int32_t LayerTournament::endTime = -1;

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

std::string joinWithStar(const std::vector<std::string>& pieces) {
    std::string out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) out += '*';
        out += pieces[i];
    }
    return out;
}

int32_t cachedEnd() {
    if (LayerTournament::endTime == -1) LayerTournament::endTime = readStoredEndTime(LayerTournament::kEndTimeKey);
    return LayerTournament::endTime;
}

// end - now, in 64 bits so that a far stored end cannot overflow.
int64_t cachedEndMinusNow() { return static_cast<int64_t>(cachedEnd()) - secondsNow(); }

// Both bounds count: an end more than one window ahead, as after the device clock was set back, is
// not a running tournament either.
bool runsNow() {
    const int64_t d = cachedEndMinusNow();
    return d >= 1 && d <= LayerTournament::kWindowSeconds;
}

}  // namespace

int LayerTournament::secondsLeft() { return secondsLeftBefore(cachedEnd(), kWindowSeconds + 1); }

bool LayerTournament::shouldAutoShow() {
    if (LevelStore::currentLevel() < kFirstLevel) return false;
    if (store().getInt(kShowedKey, 0) != 0) return false;
    return runsNow();
}

void LayerTournament::addUserStars(int n) {
    if (!runsNow()) return;
    const int64_t sum = static_cast<int64_t>(playerStars()) + n;
    // The sum is made in 64 bits and clamped, so a very large total stops at INT_MAX instead of
    // wrapping to a negative count.
    store().setInt(kUserStarKey, static_cast<int>(std::clamp<int64_t>(sum, 0, INT_MAX)));
}

int LayerTournament::playerStars() { return store().getIntInRange(kUserStarKey, 0, 0, INT_MAX); }

int LayerTournament::index() { return store().getIntInRange(kIndexKey, 0, 0, INT_MAX); }

// Reads the stored end afresh instead of the cached one. With an end at 1,000,000 the answer is
// false from 827,200 to 1,172,799 and can be true outside that span; a stored end of 0 counts as
// no tournament. A true answer has a side effect, since the old reward is mailed and the player's
// stars are cleared.
bool LayerTournament::needsNew() {
    const int64_t e = readStoredEndTime(kEndTimeKey);
    const int64_t now = secondsNow();
    if (LevelStore::currentLevel() < kFirstLevel) return false;
    // A tournament runs, or ended less than one window ago.
    if (e != 0 && now - e <= kWindowSeconds - 1 && (now >= e || e - now <= kWindowSeconds)) return false;
    mailLastReward();
    return true;
}

void LayerTournament::startNew() {
    // Has to come first: the reward depends on the old stars, index, member counts and end time,
    // all of which are overwritten below.
    mailLastReward();
    store().setInt(kShowedKey, 0);
    // The index stops at INT_MAX, where adding one would overflow.
    store().setInt(kIndexKey, index() == INT_MAX ? INT_MAX : index() + 1);
    store().setInt(kUserStarKey, 0);
    generateNames();
    generateEndStars();
    // The run lasts as long as had passed since local midnight: that is how the game has always set it.
    const int64_t end = static_cast<int64_t>(secondsNow()) + currentHour() * 3600 + currentMinute() * 60 + currentSecond();
    endTime = static_cast<int32_t>(static_cast<uint32_t>(end));
    // The cache and the setting are written together, so later calls see the new run without
    // another read.
    store().setDouble(kEndTimeKey, static_cast<double>(endTime));
}

// Finds the first member whose stars the player equals or beats, which relies on vectorStars being
// sorted from high to low. With members at 90, 50 and 50, a player with 50 gets row 1. Counts
// already loaded are used as they are, so the rank is only as recent as the last loadMemberStars.
int LayerTournament::playerRank() {
    if (vectorStars.size() < static_cast<std::size_t>(kMemberCount)) loadMemberStars(false);
    const int s = playerStars();
    // Early in a run some members can still stand at 0, and without this test a player with no
    // stars would tie with them and be ranked above them.
    if (s <= 0) return kMemberCount;
    const int count = std::min(kMemberCount, static_cast<int>(vectorStars.size()));
    for (int i = 0; i < count; ++i) {
        if (s >= vectorStars[static_cast<std::size_t>(i)]) return i;
    }
    return kMemberCount;
}

namespace {

// The member shown in row r, or -1 for the player's row and for rows outside the ranking.
int memberOfRow(int row, int rank) {
    if (row < 0 || row >= LayerTournament::kRowCount || row == rank) return -1;
    // The player takes up one row, so members below it move down by one. At rank 4, row 3 holds
    // member 3 and row 5 holds member 4.
    return row < rank ? row : row - 1;
}

}  // namespace

std::string LayerTournament::getName(int row) {
    if (names.empty()) loadNames();
    const int rank = playerRank();
    if (row == rank) return getStringById(kPlayerNameTextId);
    const int m = memberOfRow(row, rank);
    if (m < 0 || static_cast<std::size_t>(m) >= names.size()) return "";
    return names[static_cast<std::size_t>(m)];
}

int LayerTournament::starsForRow(int row) {
    const int rank = playerRank();
    if (row == rank) return playerStars();
    const int m = memberOfRow(row, rank);
    if (m < 0 || static_cast<std::size_t>(m) >= vectorStars.size()) return 0;
    return vectorStars[static_cast<std::size_t>(m)];
}

// Tournaments with an odd index pay a third: first place gets 30000 coins at index 1 and 90000 at
// index 2.
int LayerTournament::rewardForRow(int row) {
    if (row < 0 || row >= kRewardRows) return 0;
    const int coins = rewardCoins[row];
    return index() % 2 == 1 ? coins / 3 : coins;
}

// None of the 64 characters is '*'. That character joins the stored names, and one inside a name
// would split it in two and make loadNames reject the whole list.
std::string LayerTournament::randomName() {
    std::string name;
    name.reserve(kNameLength);
    for (int i = 0; i < kNameLength; ++i) {
        const int v = engine::Random::cRand() % 64;
        if (v < 26) {
            name += static_cast<char>('a' + v);
        } else if (v < 52) {
            name += static_cast<char>('A' + (v - 26));
        } else if (v < 62) {
            name += static_cast<char>('0' + (v - 52));
        } else {
            name += v == 62 ? '_' : '#';
        }
    }
    return name;
}

void LayerTournament::generateNames() {
    names.clear();
    for (int i = 0; i < kMemberCount; ++i) names.push_back(randomName());
    store().setString(kNamesKey, joinWithStar(names));
}

void LayerTournament::loadNames() {
    names = splitString(store().getString(kNamesKey, ""), "*", false);
    if (names.size() == static_cast<std::size_t>(kMemberCount)) return;
    // An empty text is one empty piece: no tournament has stored names yet.
    const bool neverStored = names.size() == 1 && names[0].empty();
    if (!neverStored) TC_WARN("tournament: stored names hold %zu pieces instead of 30; new ones are drawn", names.size());
    // This also stores the new names, so the next load finds a full list.
    generateNames();
}

bool LayerTournament::parseEndStars(const std::string& text, std::vector<int32_t>& out) {
    const std::vector<std::string> pieces = splitString(text, "*", false);
    if (pieces.size() != static_cast<std::size_t>(kMemberCount)) return false;
    std::vector<int32_t> values;
    values.reserve(pieces.size());
    for (const std::string& piece : pieces) {
        int32_t v = 0;
        const char* first = piece.data();
        const char* last = first + piece.size();
        const auto [ptr, ec] = std::from_chars(first, last, v);
        // The number must fill its whole piece: an empty piece, "12x", "-3" and a value too large
        // for 32 bits all reject the text.
        if (piece.empty() || ec != std::errc() || ptr != last || v < 0) return false;
        values.push_back(v);
    }
    // Assigned only after every piece has passed, so a failed parse leaves the caller's vector
    // untouched.
    out = std::move(values);
    return true;
}

// Draws and stores each member's final count, scattered around its base. vectorStars holds these
// final counts afterwards, until loadMemberStars scales them.
void LayerTournament::generateEndStars() {
    vectorStars.clear();
    for (int i = 0; i < kMemberCount; ++i) {
        const int v = engine::Random::cRand() % 20;
        // 90 % to 109 % of the base, as float hundredths plus 0.9 in double.
        const float hundredths = static_cast<float>(v) / 100.0f;
        const double factor = static_cast<double>(hundredths) + 0.9;
        // The fraction is cut off: a base of 174 gives 156 at the lowest draw and 189 at the
        // highest.
        vectorStars.push_back(static_cast<int32_t>(factor * endStars[i]));
    }
    // The scatter can swap neighbours, as when bases 54 and 46 become 48 and 50. playerRank needs
    // the order restored.
    std::sort(vectorStars.begin(), vectorStars.end(), std::greater<>());
    std::vector<std::string> pieces;
    for (const int32_t s : vectorStars) pieces.push_back(std::to_string(s));
    store().setString(kEndStarsKey, joinWithStar(pieces));
}

void LayerTournament::loadMemberStars(bool atEnd) {
    vectorStars.clear();
    const std::string text = store().getString(kEndStarsKey, "");
    std::vector<int32_t> finals;
    if (!parseEndStars(text, finals)) {
        // Fewer than 30 counts would leave members without stars: new final counts are drawn instead.
        if (!text.empty()) TC_WARN("tournament: stored member stars do not read as 30 counts; new ones are drawn");
        generateEndStars();
        return;
    }
    // Zero left means final counts. It stays zero when atEnd is set, when the run is over and when
    // the end lies too far ahead.
    int64_t left = 0;
    if (!atEnd) {
        const int64_t d = cachedEndMinusNow();
        if (d > 0 && d <= kWindowSeconds) left = d;
    }
    // The share is measured against the full window, not against the run's own length. With 43,200
    // s left x is 0.75, so a member who ends at 80 stands at 60 now.
    const float x = static_cast<float>(kWindowSeconds - left) / static_cast<float>(kWindowSeconds);
    for (const int32_t s : finals) {
        // A huge stored count rounds up to 2^31 in float, which no int holds.
        const float grown = x * static_cast<float>(s);
        vectorStars.push_back(grown >= 2147483647.0f ? INT32_MAX : static_cast<int32_t>(grown));
    }
}

void LayerTournament::mailLastReward() {
    // No stars means nothing was earned or the reward has already been mailed. That makes repeated
    // calls harmless, as when needsNew and then startNew both come here.
    if (playerStars() < 1) return;
    // The place is taken against the final counts, not whatever a screen computed during the run.
    loadMemberStars(true);
    const int rank = playerRank();
    // Cleared only after the rank is taken, because playerRank reads these stars.
    store().setInt(kUserStarKey, 0);
    // Ranks count from 0 and the mail takes a place counted from 1. Ranks 0 to 9 earn a reward.
    if (rank < kRewardRows) MailInbox::addMail(rank + 1, rewardForRow(rank), readStoredEndTime(kEndTimeKey));
}

// Drops only the cached copies; the settings stay and are read again on the next use.
void LayerTournament::resetStatics() {
    endTime = -1;
    names.clear();
    vectorStars.clear();
}

int LayerTournament::countdownSeconds() { return std::max(0, secondsLeft()); }

// The flag holds until startNew sets it back to 0.
void LayerTournament::markShown() { store().setInt(kShowedKey, 1); }

// --- the ranking layer

namespace {
std::string nameOf(int id) { return getNameTableString(id); }
constexpr const char* kTickKey = "tournament_tick";
}  // namespace

bool LayerTournament::init() {
    if (!Layer::init()) return false;
    if (!openEventLayout(kLayoutId, "tournament ranking")) return false;
    joinMessage_ = engine::Layout::child<engine::Text>(panel_, nameOf(kJoinMessageId));
    if (joinMessage_) setLabelTextByIdStyled(joinMessage_, kJoinTextId, 2);
    loadNames();
    // Brings the member stars up to the present before playerRank is asked below, which would
    // otherwise use whatever an earlier call had left.
    loadMemberStars(false);

    if (auto* own = NodeTournamentMember::create()) {
        // Kept only if it could be bound, so a non-null ownRow_ has a row node to show or hide.
        if (own->bind(engine::Layout::child(panel_, nameOf(kOwnRowId)), this, playerRank())) ownRow_ = own;
    }

    list_ = engine::Layout::child<engine::ScrollView>(panel_, nameOf(kListId));
    if (list_) {
        list_->setScrollBarWidth(0);
        list_->addEventListener([this](engine::ScrollView* v, engine::ScrollEventType t) { onListScrolled(v, t); });
        list_->setInnerContainerSize(engine::Size(list_->getInnerContainerSize().width, kListHeight));
        engine::Node* inner = list_->getInnerContainer();
        const std::string file = nameOf(kRowLayoutId);
        // The list holds rows 0 to 29. Row 30 gets no node; it is also the row of a player without
        // a place, for whom refresh hides the list.
        for (int r = 0; r < kMemberCount; ++r) {
            engine::Node* node = nullptr;
            if (r < kLayoutRows) {
                // The layout numbers its own rows from 1, so row 0 looks up number 1.
                node = engine::Layout::child(inner, TextFormatter::numbered(nameOf(kListRowId).c_str(), r + 1));
            } else if ((node = engine::Layout::loadNode(file))) {
                inner->addChild(node);
            }
            // A row without a node is skipped and its entry in rows_ stays null; the others keep
            // their positions.
            if (!node) continue;
            // Row 0 sits at y 2219 and row 29 at 44, so both ends fit in the 2265 high container.
            node->setPosition(engine::Vec2(kRowX, static_cast<float>(kListHeight - 46 - kRowPitch * r)));
            auto* member = NodeTournamentMember::create();
            if (member && member->bind(node, inner, r)) rows_[static_cast<std::size_t>(r)] = member;
        }
    }

    if ((countdown_ = NodeTournamentCountdown::create())) {
        if (!countdown_->bind(engine::Layout::child(panel_, nameOf(NodeTournamentCountdown::kNodeNameId)), this,
                              kCountdownLayout))
            countdown_ = nullptr;
        else
            countdown_->setSeconds(countdownSeconds());
    }

    closeButton_ = engine::Layout::child<engine::Button>(panel_, nameOf(kCloseButtonId));
    bindButton(closeButton_, 0, static_cast<Handler>(&LayerTournament::onButton));
    if (closeButton_)
        if (auto* label = engine::Layout::child<engine::Text>(closeButton_, nameOf(kCloseLabelId)))
            setLabelTextByIdStyled(label, kCloseTextId, 2);
    playButton_ = engine::Layout::child<engine::Button>(panel_, nameOf(kPlayButtonId));
    // The number given here is the tag onButton looks at: 1 is play, and the close button has 0.
    bindButton(playButton_, 1, static_cast<Handler>(&LayerTournament::onButton));
    if (playButton_)
        if (auto* label = engine::Layout::child<engine::Text>(playButton_, "Text")) setLabelTextById(label, kPlayTextId);
    if (engine::Node* info = engine::Layout::child(panel_, nameOf(kInfoId)))
        if (auto* label = engine::Layout::child<engine::Text>(info, "Text")) setLabelTextById(label, kInfoTextId);

    // Comes after the list, the message and the own row are looked up, since it sets the
    // visibility of all three.
    refresh();
    schedule([this](float) { onTick(); }, 1.0f, kTickKey);
    return true;
}

// The key is the one init scheduled with; the timer's callback holds this layer's pointer and must
// not outlive it.
LayerTournament::~LayerTournament() { unschedule(kTickKey); }

// Null for a row outside 0 to 29 and also for a row that could not be made, so callers have to
// check.
NodeTournamentMember* LayerTournament::row(int r) const {
    return r >= 0 && r < kMemberCount ? rows_[static_cast<std::size_t>(r)] : nullptr;
}

void LayerTournament::refresh() {
    // Every row the list holds can be the player's; only a player without a place sees the message.
    const bool ranked = playerRank() < kMemberCount;
    if (joinMessage_) joinMessage_->setVisible(!ranked);
    if (list_) list_->setVisible(ranked);
    if (ranked)
        updateOwnRowVisibility();
    else if (ownRow_)
        ownRow_->rowNode()->setVisible(false);
}

void LayerTournament::updateOwnRowVisibility() {
    if (!ownRow_ || !list_) return;
    const int y = static_cast<int>(list_->getInnerContainerPosition().y);
    // The row at the upper edge of the view, as a fraction. An inner container at y -1860 gives 0,
    // the top of the list, and one at y 0 gives 24.8, the bottom.
    const float top = static_cast<float>(std::abs(y)) / -75.0f + 24.8f;
    const float rank = static_cast<float>(playerRank());
    // Half a row of tolerance on each side keeps the floating copy hidden while the real row is at
    // least about half in view. With top at 0, rank 4 hides it and rank 5 shows it.
    ownRow_->rowNode()->setVisible(rank + 0.5f < top || rank - 0.5f > top + 4.2f);
}

void LayerTournament::onListScrolled(engine::ScrollView*, engine::ScrollEventType) { updateOwnRowVisibility(); }

// Only the countdown moves; rank and member stars stay as they were when the layer opened.
void LayerTournament::onTick() {
    if (countdown_) countdown_->setSeconds(countdownSeconds());
}

void LayerTournament::onButton(engine::Widget* sender, engine::TouchEventType type) {
    // Once the layer is closing, further taps are ignored, so a quick double tap cannot open the
    // level start twice.
    if (isClosing() || !buttonReleased(sender, type)) return;
    const bool play = sender->getTag() == 1;
    // Play hands over to the level start, which goes on with the chain itself.
    if (play) postsCheckOnClose_ = false;
    closePopup();
    playSoundEffect("aad_abs_ghost");
    if (play) MainMapScene::showLayer(kLayerLevelStart);
}

void registerTournamentScreens() {
    addMapLayer({.layer = kLayerTournament,
                 .nodeNameId = LayerTournament::kNodeNameId,
                 .create = []() -> engine::Node* { return LayerTournament::create(); }});
    addPopupChainStep({.order = LayerTournamentStart::kChainStep,
                       .due = &LayerTournament::shouldAutoShow,
                       .show = [](MainMapScene& map) {
                           // Marked before the popup is made, so a popup that fails to open does
                           // not come due again on the next pass of the chain.
                           LayerTournament::markShown();
                           return showChainLayer(
                               map, []() -> engine::Node* { return LayerTournamentStart::create(); },
                               LayerTournamentStart::kNodeName, "tournament start popup");
                       }});
}
