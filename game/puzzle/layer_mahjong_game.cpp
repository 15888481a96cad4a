/*
 * Runs the play layer of a tile-matching level, from building the board to the level's end. The
 * board is dealt from the level's layout or restored from a saved one; from then on tiles_,
 * slotTiles_ and index_ describe the same tiles and must change together. A touch finds a tile,
 * and a matching pair leaves that state, is paid for and is saved in one frame, while timed
 * actions merely show it afterwards. Rocket, shuffle, lightning and bucket block input, change the
 * board at once and end in releaseInput, which looks for a board without moves. Statics carry a
 * saved board from hasSavedBoard into init.
 */
#include "game/puzzle/layer_mahjong_game.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/easing.h"
#include "engine/effects.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "engine/sprites.h"
#include "engine/touch.h"
#include "engine/widgets.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_booster_button.h"
#include "game/map/quest_icon.h"
#include "game/merge/scene_merge.h"
#include "game/minigames/layer_magic_pair_start.h"
#include "game/minigames/layer_wish_wheel.h"
#include "game/puzzle/layer_add_booster_tiles.h"
#include "game/map/layer_guide.h"
#include "game/puzzle/layer_level_bar.h"
#include "game/puzzle/level_bar_counters.h"
#include "game/puzzle/node_combo_meter.h"
#include "game/puzzle/layer_level_lose.h"
#include "game/puzzle/layer_level_start.h"
#include "game/puzzle/layer_lightning.h"
#include "game/puzzle/layer_level_win.h"
#include "game/map/main_map_scene.h"
#include "game/services/platform_bridge.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/label_setters.h"
#include "game/services/stored_settings.h"
#include "game/services/text_service.h"
#include "game/services/utility_helpers.h"
#include "game/shop/piggy_bank_layer.h"
#include "game/shop/piggy_bank_save_layer.h"
#include "game/shop/treasure_express_layer.h"

// Set by setUpLayer and cleared by the destructor, but there only if it still points at the layer
// being destroyed, so a newer layer's entry survives.
LayerMahjongGame* LayerMahjongGame::instance = nullptr;
int32_t LayerMahjongGame::startTime = 0;
int LayerMahjongGame::levelPlayTimes = 0;
int LayerMahjongGame::changeQuestTmp = 0;
std::vector<int> LayerMahjongGame::configs;
// The hand-over of a board to restore: hasSavedBoard or the init that takes tiles fills it,
// restoreBoard reads it, and dealBoard empties it.
std::vector<SavedTile> LayerMahjongGame::saveData;
int LayerMahjongGame::matchCount = 0;
// The level that saveData belongs to, or 0 for none. The plain init compares it with its own level
// before it resumes.
int LayerMahjongGame::savedBoardLevel_ = 0;

// Resets values in memory alone, including two that belong to other layers; the settings store is
// not touched, so a stored board can still be read afterwards.
void LayerMahjongGame::resetStatics() {
    instance = nullptr;
    startTime = 0;
    levelPlayTimes = 0;
    changeQuestTmp = 0;
    configs.clear();
    saveData.clear();
    matchCount = 0;
    savedBoardLevel_ = 0;
    LayerLevelBar::coinsCount = 0;
    LayerLevelLose::totalTileCount = 0;
}

namespace {

constexpr const char* kSparkleFrame = "template/french/holiday/cont_interacts.png";
// Up to this level locked tiles are shown as locked from the start; above it that look stays off
// until the flash booster has been used.
constexpr int kLastPlainLookLevel = 30;
// A random pick that must land on a normal tile gives up after this many draws.
constexpr int kPickBound = 1000;

// Float to int without the undefined behaviour of an out-of-range or NaN conversion.
int toInt(double v) {
    // NaN compares false with everything, so it would slip past both range checks below and reach
    // the cast.
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

// The process's Mersenne twister: at each position k up to the second-last, swap with k + j for a
// uniform j in 0..count-1-k.
template <class T>
void shuffleWithTwister(std::vector<T>& v) {
    if (v.size() < 2) return;
    for (std::size_t k = 0; k + 1 < v.size(); ++k) {
        // With 4 entries at k = 1 the bound is 3, so j is 0, 1 or 2 and position 1 is swapped with
        // itself, 2 or 3. Positions before k are settled and stay as they are.
        const std::size_t j = engine::Random::below(static_cast<uint32_t>(v.size() - k));
        if (j != 0) std::swap(v[k], v[k + j]);
    }
}

BoardIndex::Tile indexTile(const NodeMahjongTile& t) { return {t.gridX(), t.gridY(), t.layer(), t.kind(), t.isNormal()}; }

// An index over a tile list whose slots are the list's positions.
BoardIndex indexOf(const TileList& tiles) {
    std::vector<BoardIndex::Tile> data;
    data.reserve(tiles.size());
    for (const auto& t : tiles) data.push_back(indexTile(*t));
    BoardIndex index;
    index.build(data);
    return index;
}

// Keeps the order of the slots, so a list of pairs stays a list of pairs: entries 2n and 2n + 1
// belong together.
TileList tilesOfSlots(const std::vector<int>& slots, const std::vector<NodeMahjongTile*>& bySlot) {
    TileList out;
    out.reserve(slots.size());
    for (int s : slots) out.emplace_back(bySlot[static_cast<std::size_t>(s)]);
    return out;
}

// The table that turns a slot back into a tile for an index made by indexOf. It owns nothing and
// is valid as long as the tile list holds its references.
std::vector<NodeMahjongTile*> rawTiles(const TileList& tiles) {
    std::vector<NodeMahjongTile*> raw;
    raw.reserve(tiles.size());
    for (const auto& t : tiles) raw.push_back(t.get());
    return raw;
}

// The searches that need more than the index: over the tile list with the index's answers. slotOf
// gives a listed tile's slot.
template <class SlotOf>
TileList pickPairIn(const TileList& tiles, const BoardIndex& index, const std::vector<NodeMahjongTile*>& bySlot,
                    SlotOf slotOf) {
    // Works in two stages. With two or more matchable pairs one is drawn at random; with one or
    // none a random free tile is drawn and the first listed tile that matches it becomes its
    // partner, even a locked one. The result has two tiles or is empty.
    std::vector<int> slots;
    index.matchablePairs(slots);
    const std::size_t pairCount = slots.size() / 2;
    if (pairCount >= 2) {
        // Three pairs fill six entries; k = 2 then takes entries 4 and 5.
        const std::size_t k = static_cast<std::size_t>(randomInt()) % pairCount;
        return {bySlot[static_cast<std::size_t>(slots[2 * k])], bySlot[static_cast<std::size_t>(slots[2 * k + 1])]};
    }
    // Reached with a single pair too, so the tile drawn here need not belong to that pair.
    index.freeSlots(slots);
    if (slots.empty()) return {};
    const engine::Ref<NodeMahjongTile> g =
        bySlot[static_cast<std::size_t>(slots[static_cast<std::size_t>(engine::Random::cRand()) % slots.size()])];
    // No test for a free partner here: this is what lets a board without moves lose two tiles.
    for (std::size_t i = 0; i < tiles.size(); ++i)
        if (slotOf(i) >= 0 && tiles[i].get() != g.get() && tiles[i]->matches(g.get())) return {tiles[i], g};
    return {};
}

// Collects up to n tiles of one kind around a free tile, the anchor, preferring locked tiles as
// its companions. The result can be shorter than n, and it is empty if no anchor was found, so
// callers must not count on n tiles.
template <class SlotOf>
TileList pickGroupIn(const TileList& tiles, const BoardIndex& index, int n, SlotOf slotOf) {
    const std::size_t count = tiles.size();
    if (count == 0 || n < 1) return {};
    // A random starting point, so that the walk does not favour the head of the list. With 5 tiles
    // and a start of 7 the walk visits positions 2, 3, 4, 0, 1.
    const int64_t start = randomInt();
    const std::size_t wanted = static_cast<std::size_t>(n - 1);
    TileList group;
    engine::Ref<NodeMahjongTile> anchor;
    // A tile joins only once the anchor has fixed the kind, while there is room, and if it is
    // neither the anchor nor already in the group; the passes meet the same tiles again and again.
    auto canJoin = [&](const engine::Ref<NodeMahjongTile>& t) {
        return anchor && group.size() < wanted && t->kind() == anchor->kind() && t.get() != anchor.get() &&
               std::none_of(group.begin(), group.end(), [&](const auto& g) { return g.get() == t.get(); });
    };
    // The draws may fail pass after pass, and a kind may have too few tiles, so the search is cut
    // off after 200 passes with whatever it has.
    for (int pass = 0; pass < 200; ++pass) {
        for (std::size_t j = 0; j < count; ++j) {
            const std::size_t i = static_cast<std::size_t>((start + static_cast<int64_t>(j)) % static_cast<int64_t>(count));
            const engine::Ref<NodeMahjongTile>& t = tiles[i];
            if (!t->isNormal()) continue;
            // A locked tile that fits joins with a chance of 20 in 100 at each visit. Free tiles
            // other than the anchor have to wait for pass 31, which gives the locked ones a long
            // head start.
            if (!index.isFree(slotOf(i))) {
                if (randomInt() % 100 <= 19 && canJoin(t)) group.push_back(t);
            } else if (!anchor) {
                // The first free tile to win a draw of 30 in 100 becomes the anchor; spreading the
                // choice this way keeps it from being simply the first free tile of the walk.
                if (randomInt() % 100 <= 29) anchor = t;
            } else if (pass >= 31 && canJoin(t)) {
                group.push_back(t);
            }
        }
        if (anchor && group.size() >= wanted) break;
    }
    // The anchor goes last, after its companions. For n = 1 nothing else is wanted and the group
    // is the anchor alone.
    if (anchor) group.push_back(anchor);
    return group;
}

// New kinds by peel order on the index: the peel order of its normal tiles and the kind each takes,
// in that order (see reassignKinds).
struct PeelKinds {
    std::vector<int> order;  // slots of the normal tiles, in peel order
    std::vector<int> kinds;  // kinds[i] for order[i]; shorter only when a kind has no pair
};

// Neighbouring entries of the kind list are partners, and the tiles take that list in the order in
// which the board can be peeled. Partners therefore tend to come free close together, which makes
// the board playable; the factor decides how much of the list's tail loses that order. The index
// is only read: callers apply the result.
PeelKinds peelKinds(const BoardIndex& index, float factor) {
    PeelKinds out;
    // 1. Peel order: the free tiles of what is left, round by round, each round shuffled.
    const std::vector<int> peel = index.peelOrder([](std::vector<int>& round) { shuffleWithTwister(round); });

    // 2. One kind per pair: the kinds in list order with equal kinds grouped at their first
    // occurrence, every second entry; shuffled, then each written twice.
    std::vector<std::pair<int, int>> kindCounts;  // kind, tiles of that kind, by first occurrence
    // A direct lookup for the regular kinds; a kind outside the range has no place in the array
    // and is searched for in kindCounts instead.
    int atFace[NodeMahjongTile::kKindCount];       // where a face's kind stands in kindCounts
    std::fill(std::begin(atFace), std::end(atFace), -1);
    for (int s = 0; s < index.slotCount(); ++s) {
        // Removed slots and special tiles have no part in the new kinds.
        if (!index.isOnBoard(s) || !index.tile(s).normal) continue;
        const int kind = index.tile(s).kind;
        const bool face = kind >= 0 && kind < NodeMahjongTile::kKindCount;
        int at = face ? atFace[kind] : -1;
        if (!face) {
            auto it = std::find_if(kindCounts.begin(), kindCounts.end(), [kind](const auto& kc) { return kc.first == kind; });
            if (it != kindCounts.end()) at = static_cast<int>(it - kindCounts.begin());
        }
        if (at < 0) {
            if (face) atFace[kind] = static_cast<int>(kindCounts.size());
            kindCounts.emplace_back(kind, 1);
        } else {
            ++kindCounts[static_cast<std::size_t>(at)].second;
        }
    }
    std::vector<int> pairKinds;
    // Counts on across the kinds, which evens out odd ones. Three tiles of A and three of B give A
    // A A B B B; positions 0, 2 and 4 yield A, A, B, so the board gets four A and two B.
    std::size_t position = 0;
    for (const auto& [kind, count] : kindCounts) {
        for (int c = 0; c < count; ++c, ++position)
            if (position % 2 == 0) pairKinds.push_back(kind);
    }
    shuffleWithTwister(pairKinds);
    std::vector<int>& kinds = out.kinds;
    kinds.reserve(2 * pairKinds.size());
    for (int k : pairKinds) {
        kinds.push_back(k);
        kinds.push_back(k);
    }

    // 3. Mix up the part of the list beyond the factor.
    const std::size_t n = kinds.size();
    for (std::size_t j = 0; j < n; ++j) {
        // With a factor of 0.5 and 40 entries, positions 0 to 20 keep their partners side by side
        // and 21 to 39 are mixed. With a factor of 1 the test never holds, as j / n stays below 1.
        if (factor < static_cast<float>(j) / static_cast<float>(n)) {
            // The partner position lies between j and the end, so entries before j are not
            // disturbed; n - j is at least 1 here, which keeps the remainder defined.
            const std::size_t other = j + static_cast<std::size_t>(engine::Random::cRand()) % (n - j);
            std::swap(kinds[j], kinds[other]);
        }
    }

    // 4. The normal tiles of the peel order take the kinds in order.
    for (int s : peel)
        if (index.tile(s).normal) out.order.push_back(s);
    // Five normal tiles give three pair entries and thus six kinds. The surplus one is cut off,
    // which leaves an odd number of tiles in some kind.
    if (kinds.size() > out.order.size()) kinds.resize(out.order.size());
    return out;
}

std::string nameOf(int id) { return getNameTableString(id); }

engine::FiniteTimeAction* sineOutMoveBy(float seconds, float dx) {
    return engine::EaseSineOut::create(engine::MoveBy::create(seconds, {dx, 0}));
}

// A tile on the board has one movement at a time (zoom, shake, the shuffle's flight and landing): a
// new one replaces the running one, so that a tile never ends where an older movement was heading.
constexpr int kTileMoveTag = 0x7112;
// Stopping a movement leaves the tile wherever it had got to. A relative move starts from there,
// so a caller that needs the tile's home must set the position first or move to an absolute place.
void runTileMove(NodeMahjongTile* tile, engine::Action* move) {
    tile->stopAllActionsByTag(kTileMoveTag);
    move->setTag(kTileMoveTag);
    tile->runAction(move);
}

}  // namespace

// --- the free rule

bool LayerMahjongGame::isLocked(const NodeMahjongTile* tile, const TileList& tiles) {
    // The rule worked out directly on a list: a tile is locked if something lies on it or if it
    // has a neighbour on both sides. A tile at (3, 2) with neighbours at (2, 2) and (4, 2.5) on
    // its layer is locked; without one of them it is free.
    if (!tile) return false;
    bool right = false, left = false;
    for (const auto& other : tiles) {
        const NodeMahjongTile* u = other.get();
        if (u == tile) continue;
        const float dx = u->gridX() - tile->gridX();
        const float dy = u->gridY() - tile->gridY();
        // Any higher layer counts, not just the next one, and half a unit of offset still covers
        // the tile. This alone settles the answer.
        if (u->layer() > tile->layer() && std::fabs(dx) <= 0.5f && std::fabs(dy) <= 0.5f) return true;
        if (u->layer() == tile->layer() && std::fabs(dy) <= 0.5f) {
            // The neighbour must be exactly one unit away. Differences of whole and half
            // coordinates carry no rounding, so the comparison with 1.0f holds for them.
            if (dx == 1.0f) right = true;
            if (dx == -1.0f) left = true;
        }
    }
    return left && right;
}

std::vector<char> LayerMahjongGame::freeFlags(const TileList& tiles) {
    const BoardIndex index = indexOf(tiles);
    std::vector<char> flags(tiles.size(), 0);
    // Flag i belongs to tiles[i], because indexOf numbers its slots by list position.
    for (std::size_t i = 0; i < tiles.size(); ++i) flags[i] = index.isFree(static_cast<int>(i)) ? 1 : 0;
    return flags;
}

// --- searches over a tile list (each builds an index of the list)

int LayerMahjongGame::countFreeTiles(const TileList& tiles) { return indexOf(tiles).freeCount(); }

bool LayerMahjongGame::hasMatchablePair(const TileList& tiles) { return indexOf(tiles).hasMatchablePair(); }

TileList LayerMahjongGame::findMatchablePairs(const TileList& tiles) {
    std::vector<int> slots;
    indexOf(tiles).matchablePairs(slots);
    return tilesOfSlots(slots, rawTiles(tiles));
}

// The index was built from this very list, so a position is its own slot. The member function of
// the same name has to ask the tile instead.
TileList LayerMahjongGame::pickPairToRemove(const TileList& tiles) {
    return pickPairIn(tiles, indexOf(tiles), rawTiles(tiles), [](std::size_t i) { return static_cast<int>(i); });
}

TileList LayerMahjongGame::pickSameKindGroup(const TileList& tiles, int n) {
    return pickGroupIn(tiles, indexOf(tiles), n, [](std::size_t i) { return static_cast<int>(i); });
}

// --- the deal

std::vector<int> LayerMahjongGame::dealKinds(int level, int count) {
    // Makes count / 2 pairs, so an odd count yields one kind fewer than there are tiles; callers
    // must handle the tile left over.
    std::vector<int> kinds;
    for (int i = 1; i <= count / 2; ++i) {
        int kind = 0;
        // Early levels cycle through the kinds from 1 on and reach kind 0 at the 34th pair: 72
        // tiles use kinds 1 to 33, then 0, 1 and 2. Level 16 draws from 0 to 37 and later levels
        // from 0 to 41, so their kinds repeat by chance.
        if (level <= 15)
            kind = i % 34;
        else if (level == 16)
            kind = randomInt() % 38;
        else
            kind = randomInt() % 42;
        kinds.push_back(kind);
        kinds.push_back(kind);
    }
    shuffleWithTwister(kinds);
    return kinds;
}

TileList LayerMahjongGame::createDealtTiles(int level, const MahjongLayout& layout) {
    std::size_t total = 0;
    for (const auto& layer : layout) total += layer.size();
    const std::vector<int> kinds = dealKinds(level, static_cast<int>(total));
    TileList tiles;
    tiles.reserve(total);
    std::size_t k = 0;
    for (const auto& layer : layout) {
        for (const MahjongData& d : layer) {
            // An odd board's last tile has no dealt kind; it shows kind 0 until the kinds are reassigned.
            NodeMahjongTile* tile = NodeMahjongTile::create(d, k < kinds.size() ? kinds[k] : 0);
            // Advances even if the tile could not be made, so the tiles after it keep the kinds
            // dealt for them.
            ++k;
            if (tile) tiles.push_back(tile);
        }
    }
    return tiles;
}

// The share of the kind list that keeps partners side by side in peelKinds. At level 45 the last
// tenth is mixed; above level 100 it is the whole second half, which makes blocked boards
// likelier.
float LayerMahjongGame::orderingFactor(int level) {
    if (level <= 10) return 1.0f;
    if (level <= 30) return 0.95f;
    if (level <= 60) return 0.9f;
    if (level <= 100) return 0.85f;
    return 0.5f;
}

// The variant for a loose tile list. It returns the normal tiles in peel order, each already
// showing its new kind; special tiles are neither changed nor returned.
TileList LayerMahjongGame::reassignKinds(const TileList& tiles, float factor) {
    const PeelKinds peel = peelKinds(indexOf(tiles), factor);
    TileList order;
    order.reserve(peel.order.size());
    for (std::size_t i = 0; i < peel.order.size(); ++i) {
        NodeMahjongTile* t = tiles[static_cast<std::size_t>(peel.order[i])].get();
        if (i < peel.kinds.size()) t->setKind(peel.kinds[i]);
        t->refresh();
        order.emplace_back(t);
    }
    return order;
}

// Columns and rows are counted in half tiles, since tiles can sit at half coordinates. An empty
// list returns the default extent, because the starting bounds would otherwise give a negative
// size.
BoardExtent LayerMahjongGame::computeExtent(const TileList& tiles, engine::Size visible, int layerCount) {
    BoardExtent e;
    if (tiles.empty()) return e;
    float maxX = -10000, maxY = -10000, minX = 10000, minY = 10000;
    for (const auto& t : tiles) {
        maxX = std::max(maxX, t->gridX());
        minX = std::min(minX, t->gridX());
        maxY = std::max(maxY, t->gridY());
        minY = std::min(minY, t->gridY());
    }
    // A tile is two halves wide, hence the + 2: x from 0 to 6 gives 14 columns, and a single tile
    // gives 2. The divisors below are thus not zero.
    e.columns = toInt((maxX - minX) * 2 + 2);
    e.rows = toInt((maxY - minY) * 2 + 2);
    e.centreX = (maxX + minX) / 2;
    e.centreY = (maxY + minY) / 2;
    // Keeps 220 units of height free and shares the rest among the half rows. By width, a screen
    // of 1080 with 3 layers and 14 columns gives (1080 - 50 - 12) / 14 / 88, about 0.83; the
    // allowance of 4 per layer makes room for the sideways shift of stacked tiles.
    const float byHeight = (visible.height - 220) / static_cast<float>(e.rows) / 111;
    const float byWidth =
        (visible.width - 50 - 4 * static_cast<float>(layerCount)) / static_cast<float>(e.columns) / 88;
    // The tighter direction decides, and the cap keeps a nearly empty board from growing without
    // limit.
    e.scale = std::min(byHeight, std::min(byWidth, kMaxScale));
    return e;
}

// --- saved board and settings

bool LayerMahjongGame::hasSavedBoard() {
    // Starts from nothing, so that a failed read cannot leave tiles of an earlier one behind for
    // init to resume.
    saveData.clear();
    changeQuestTmp = 0;
    savedBoardLevel_ = 0;
    const int level = LevelStore::currentLevel();
    const SavedBoardRead read = decodeSavedBoard(engine::SettingsStore::instance().getString(kSavedBoardKey, ""), level);
    // The coins and the quest count are taken over as soon as the header can be read, even if the
    // board as a whole turns out not to be valid.
    if (read.hasHeader) {
        LayerLevelBar::coinsCount = read.board.coins;
        changeQuestTmp = read.board.questCount;
    }
    if (!read.valid) return false;
    saveData = read.board.tiles;
    savedBoardLevel_ = level;
    return true;
}

// The board carries the quest's pending count as it stands. A resumed board does not hand its copy
// back: the quest stores its own count in the frame it grows, and the map may have counted it since
// the board was saved, so taking the copy would count those tiles twice.
int LayerMahjongGame::questPendingCount() const { return QuestIcon::tempCount; }

void LayerMahjongGame::saveBoard() {
    // Writes the whole board over the previous one. Tiles already taken off tiles_ are missing
    // from it even while their flights are still on the screen, so a resumed game does not bring
    // them back.
    SavedBoard board;
    board.level = level_;
    board.coins = LayerLevelBar::coinsCount;
    board.questCount = questPendingCount();
    board.tiles.reserve(tiles_.size());
    for (const auto& t : tiles_)
        board.tiles.push_back({t->gridX(), t->gridY(), t->layer(), static_cast<int>(t->type()), t->kind()});
    engine::SettingsStore::instance().setString(kSavedBoardKey, encodeSavedBoard(board));
}

void LayerMahjongGame::loadConfigs() { configs = decodeConfigs(engine::SettingsStore::instance().getString(kConfigKey, "")); }

void LayerMahjongGame::saveConfigs() { engine::SettingsStore::instance().setString(kConfigKey, encodeConfigs(configs)); }

int LayerMahjongGame::getConfig(int slot) {
    // An empty list means that the settings were not read yet or that reading gave none; in both
    // cases the store is asked first.
    if (configs.empty()) loadConfigs();
    // The sign is tested before the cast, which would turn a negative slot into a huge index.
    if (slot < 0 || static_cast<std::size_t>(slot) >= configs.size()) {
        TC_WARN("puzzle settings: no slot %d; reads 0", slot);
        return 0;
    }
    return configs[static_cast<std::size_t>(slot)];
}

void LayerMahjongGame::setConfig(int slot, int value) {
    if (configs.empty()) loadConfigs();
    if (slot < 0 || static_cast<std::size_t>(slot) >= configs.size()) {
        TC_WARN("puzzle settings: no slot %d; %d is not stored", slot, value);
        return;
    }
    // The whole list is written back at each change, so the store does not lag behind memory.
    configs[static_cast<std::size_t>(slot)] = value;
    saveConfigs();
}

// --- set-up

void LayerMahjongGame::setUpLayer() {
    // Common to both init functions. It must run before anything that uses level_, such as loading
    // the level file or choosing between a saved and a fresh board.
    instance = this;
    if (mayShowInterstitial()) sendMessageToJava(kMessageLevelStartAd);
    loadConfigs();
    startTime = secondsNow();
    level_ = LevelStore::currentLevel();
}

bool LayerMahjongGame::init() {
    if (!Layer::init()) return false;
    setUpLayer();
    const bool loaded = LevelStore::loadLevel(level_);
    hintsLeft_ = 0;
    // The upper bound of INT_MAX - 1 leaves room for the + 1.
    levelPlayTimes = readStoredIntInRange("level_play_times", 0, 0, INT_MAX - 1) + 1;
    addLayerNodes();

    // Only a board saved for this very level is resumed; anything else is dealt afresh.
    const bool resumes = !saveData.empty() && savedBoardLevel_ == level_;
    levelBar_ = LayerLevelBar::create(resumes);
    if (levelBar_) addChild(levelBar_);

    std::size_t fileTiles = 0;
    for (const auto& layer : LevelStore::mahjongDatas) fileTiles += layer.size();
    // Fewer than two tiles cannot form a pair. The layer still reports success, because the way
    // back to the map is scheduled on it; dealt_ stays false, so it takes no touches and runs no
    // dead-board checks.
    if (!loaded || fileTiles < 2) {
        if (loaded) TC_ERROR("level %d: the level file holds %zu tiles, too few to play", level_, fileTiles);
        leaveUnplayableLevel();
        return true;
    }
    // A resumed board keeps the hints and the flash that were paid for; a fresh one starts without.
    if (resumes) {
        hintsLeft_ = readStoredIntInRange(kHintsLeftKey, 0, 0, 1'000'000);
        flashUsed_ = readStoredBool(kFlashUsedKey, false);
    } else {
        setHintsLeft(0);
        writeStoredBool(kFlashUsedKey, false);
    }
    dealBoard(resumes);
    startLevel();
    return true;
}

void LayerMahjongGame::startLevel() {
    if (LayerGuide* guide = LayerGuide::create()) addChild(guide, 1);
    applyPreLevelBoosters(0.7f);
    if (levelBar_) levelBar_->setTilesLeft(static_cast<int>(tiles_.size()));
    playSoundEffect("aad_pla_seafood");
}

// Starts from a given board instead of the level file. With wholeSetUp the stored play count,
// hints and flash flag are written and the level start runs as usual; without it the stored values
// are left alone and the board accepts touches immediately.
bool LayerMahjongGame::init(const std::vector<SavedTile>& tiles, bool wholeSetUp) {
    if (!Layer::init()) return false;
    setUpLayer();
    if (wholeSetUp) levelPlayTimes = std::clamp(readStoredInt("level_play_times", 0), 0, INT_MAX - 1) + 1;
    addLayerNodes();
    levelBar_ = LayerLevelBar::create(false);
    if (levelBar_) addChild(levelBar_);
    if (wholeSetUp) {
        setHintsLeft(0);
        writeStoredBool(kFlashUsedKey, false);
    }
    // The tiles take the same road as a saved board: restoreBoard reads them from the static, and
    // dealBoard clears it again.
    saveData = tiles;
    savedBoardLevel_ = level_;
    dealBoard(true);
    // restoreBoard has just set this; a board that was handed in does not count as a resumed game.
    restored_ = false;
    if (wholeSetUp) {
        startLevel();
        return true;
    }
    // Touches at once, without the level start (and so without its release's dead-board check).
    if (inputBlocker_) inputBlocker_->setEnabled(false);
    levelStartDone_ = true;
    if (levelBar_) levelBar_->setTilesLeft(static_cast<int>(tiles_.size()));
    return true;
}

void LayerMahjongGame::addLayerNodes() {
    // The screen size comes first, as laying out the board and sizing the effects depend on it.
    visible_ = engine::Director::instance().getVisibleSize();
    if (engine::Node* boardLayout = engine::Layout::loadNode(nameOf(kBoardLayoutId))) addChild(boardLayout, 2);
    if (engine::Node* overlay = engine::Layout::loadNode(nameOf(kOverlayLayoutId))) {
        addChild(overlay, 2);
        // May stay null if the layout lacks the widget. Input then counts as unblocked throughout,
        // since isInputBlocked needs the widget to say otherwise.
        inputBlocker_ = engine::Layout::child<engine::Widget>(overlay, nameOf(kInputBlockerId));
    }
    setInputBlocked(true);

    // Tiles, match effects and bucket drops share board_, so a tile's position can be used for an
    // effect directly. Whatever lives elsewhere has to convert through world coordinates.
    rocket_ = engine::Node::create();
    board_ = engine::Node::create();
    effects_ = engine::Node::create();
    addChild(rocket_);
    addChild(board_);
    addChild(effects_);
}

// The bare pointers in slotTiles_ are still good in this body, because tiles_ gives up its
// references only afterwards. Slots of tiles that left the board are null and are skipped.
LayerMahjongGame::~LayerMahjongGame() {
    if (instance == this) instance = nullptr;
    // Tiles held elsewhere must not tell a board that is gone.
    for (NodeMahjongTile* t : slotTiles_)
        if (t && t->board() == this) t->attachToBoard(nullptr, -1);
}

// Keeps the index in step with the tiles. The member reassignKinds and useBucketTile set a kind on
// the tile alone and rely on this; without it, searches would go on matching the old kinds. Tiles
// of another board, or of none, are ignored.
void LayerMahjongGame::tileKindChanged(NodeMahjongTile& tile, int) {
    if (tile.board() == this) index_.setKind(tile.boardSlot(), tile.kind());
}

// A tile that was taken off the board is not free, even while its node is still drawn there.
bool LayerMahjongGame::isFree(const NodeMahjongTile* tile) const {
    return tile && tile->board() == this && index_.isFree(tile->boardSlot());
}

TileList LayerMahjongGame::findMatchablePairs() const {
    std::vector<int> slots;
    index_.matchablePairs(slots);
    return tilesOfSlots(slots, slotTiles_);
}

// Positions in tiles_ shift when a tile is erased but slots do not, so the slot must come from the
// tile and not from its position.
TileList LayerMahjongGame::pickPairToRemove() const {
    return pickPairIn(tiles_, index_, slotTiles_, [this](std::size_t i) { return tiles_[i]->boardSlot(); });
}

TileList LayerMahjongGame::pickSameKindGroup(int n) const {
    return pickGroupIn(tiles_, index_, n, [this](std::size_t i) { return tiles_[i]->boardSlot(); });
}

// Listens only to a dealt board and only once. onExit drops the listener, so entering again
// registers a fresh one.
void LayerMahjongGame::onEnter() {
    Layer::onEnter();
    if (!dealt_ || listener_) return;
    listener_ = engine::TouchListener::create();
    listener_->swallowTouches = true;
    listener_->onBegan = [this](const engine::Touch& t) { return onTouchBegan(t); };
    engine::TouchDispatcher::instance().addListenerWithSceneGraphPriority(listener_.get(), this);
}

// The listener's callback captures this layer, so it must be out of the dispatcher before the
// layer goes away.
void LayerMahjongGame::onExit() {
    if (listener_) {
        engine::TouchDispatcher::instance().removeListener(listener_.get());
        listener_.reset();
    }
    Layer::onExit();
}

// The play scene observes "go_to_level" once it has made the layer, so the return is posted a frame
// later. No life is taken: the level was never played.
void LayerMahjongGame::leaveUnplayableLevel() {
    TC_ERROR("level %d cannot be played; back to the main map", level_);
    MainMapScene::fromType = kEnterAfterLoss;
    scheduleOnce([](float) { engine::NotificationCenter::instance().post("go_to_level"); }, 0.0f, "leave_level");
}

// Enters a tile into the node tree, the list, the index and the slot table, in step with each
// other. The tile's grid data must be final by now, since the index copies the coordinates.
// Position, scale and final drawing order follow in layOutBoard.
void LayerMahjongGame::addTile(NodeMahjongTile* tile) {
    if (!tile) return;
    board_->addChild(tile, toInt(tile->layer()));
    tiles_.push_back(tile);
    const int slot = index_.add(indexTile(*tile));
    // The slot number comes from the index and may lie beyond the table, which grows with null
    // entries to reach it.
    if (slotTiles_.size() <= static_cast<std::size_t>(slot)) slotTiles_.resize(static_cast<std::size_t>(slot) + 1, nullptr);
    slotTiles_[static_cast<std::size_t>(slot)] = tile;
    // Comes last, so that a tile knows its board only when its slot can be looked up.
    tile->attachToBoard(this, slot);
}

void LayerMahjongGame::dealBoard(bool resumes) {
    if (resumes)
        restoreBoard();
    else
        dealFreshBoard(LevelStore::mahjongDatas);
    // A saved board is used once: a later level never deals it.
    saveData.clear();
    savedBoardLevel_ = 0;
    // From here on onEnter may listen for touches, and releasing the input may resolve a dead
    // board.
    dealt_ = true;
    LayerLevelLose::totalTileCount = static_cast<int>(tiles_.size());
}

// Deals without creating nodes. Slots follow the layout layer by layer, an order that
// dealFreshBoard repeats when it links its nodes. The random deal fixes which kinds occur, and
// peelKinds then spreads them over the board so that it can be played.
void LayerMahjongGame::dealOnIndex(int level, const MahjongLayout& layout, BoardIndex& index) {
    std::size_t total = 0;
    for (const auto& layer : layout) total += layer.size();
    const std::vector<int> dealt = dealKinds(level, static_cast<int>(total));
    std::vector<BoardIndex::Tile> tiles;
    tiles.reserve(total);
    for (const auto& layer : layout)
        for (const MahjongData& d : layer) {
            const std::size_t k = tiles.size();
            // On an odd board the last tile gets kind 0 for the moment; the peel below gives it
            // its real one.
            tiles.push_back({d.x, d.y, d.layer, k < dealt.size() ? dealt[k] : 0, true});
        }
    index.build(tiles);
    const PeelKinds peel = peelKinds(index, orderingFactor(level));
    // Bounded by the kinds, which peelKinds has cut to at most the length of the order.
    for (std::size_t i = 0; i < peel.kinds.size(); ++i) index.setKind(peel.order[i], peel.kinds[i]);
    // These two levels are sure to show certain kinds in a free pair if the board has one: 34 and
    // 35 on level 16, 38 and 39 on level 17. The two tiles get neighbouring kinds, not equal ones,
    // and showLevelGuides later passes the first free pair of the same levels to a guide.
    if (level == 16 || level == 17) {
        std::vector<int> pairs;
        index.matchablePairs(pairs);
        if (pairs.size() >= 2) {
            const int first = level == 16 ? 34 : 38;
            index.setKind(pairs[0], first);
            index.setKind(pairs[1], first + 1);
        }
    }
}

// The kinds are dealt and reassigned on the index before any tile node exists, so each node is made
// once with its final kind.
void LayerMahjongGame::dealFreshBoard(const MahjongLayout& layout) {
    layerCount_ = static_cast<int>(layout.size());
    std::size_t total = 0;
    for (const auto& layer : layout) total += layer.size();
    dealOnIndex(level_, layout, index_);

    // The nodes, in slot order: the index already holds the board, so only the slots are linked.
    tiles_.reserve(total);
    // Sized in advance so that slot numbers can be used as positions; a slot whose tile cannot be
    // made stays null.
    slotTiles_.assign(total, nullptr);
    std::size_t slot = 0;
    for (const auto& layer : layout)
        for (const MahjongData& d : layer) {
            const int s = static_cast<int>(slot++);
            NodeMahjongTile* tile = NodeMahjongTile::create(d, index_.tile(s).kind);
            if (!tile) {
                TC_ERROR("level %d: tile %d could not be made; it leaves the board", level_, s);
                // The slot counter has already moved on, so the remaining tiles keep matching
                // their places in the layout.
                index_.remove(s);
                continue;
            }
            board_->addChild(tile, toInt(tile->layer()));
            tiles_.push_back(tile);
            slotTiles_[static_cast<std::size_t>(s)] = tile;
            tile->attachToBoard(this, s);
        }
    layOutBoard();
    refreshLockedLook(false);
    if (total % 2) warnOfUnpairedKind();
    placeEventItems();
}

// Runs for an odd total, where some kind must have an odd count, and names the first such kind.
void LayerMahjongGame::warnOfUnpairedKind() const {
    int counts[NodeMahjongTile::kKindCount] = {};
    for (const auto& t : tiles_)
        if (t->isNormal() && t->kind() >= 0 && t->kind() < NodeMahjongTile::kKindCount) ++counts[t->kind()];
    for (int kind = 0; kind < NodeMahjongTile::kKindCount; ++kind)
        if (counts[kind] % 2) {
            TC_WARN("level %d: %zu tiles, an odd count; a tile of kind %d has no partner", level_, tiles_.size(), kind);
            return;
        }
}

void LayerMahjongGame::restoreBoard() {
    layerCount_ = 0;
    index_.clear();
    index_.reserve(saveData.size());
    for (const SavedTile& s : saveData) {
        const MahjongData data{s.x, s.y, s.layer};
        NodeMahjongTile* tile = s.type == kTileNormal ? NodeMahjongTile::create(data, s.kind) : createBoosterTile(s.type);
        if (!tile) continue;
        // A special tile is created from its type alone and knows no place yet; addTile hands the
        // coordinates to the index, so they must be set before it.
        tile->setGridData(data);
        addTile(tile);
        layerCount_ = std::max(layerCount_, toInt(s.layer));
    }
    restored_ = true;
    layOutBoard();
    refreshLockedLook(false);
}

// The extent is computed first because position, scale and drawing order are all read from it.
void LayerMahjongGame::layOutBoard() {
    extent_ = computeExtent(tiles_, visible_, layerCount_);
    // Kept apart from extent_, which autoZoom shrinks while the tiles keep their drawing order.
    // Effects that must lie above the tiles are measured by the dealt size for that reason.
    dealtColumns_ = extent_.columns;
    dealtRows_ = extent_.rows;
    for (const auto& t : tiles_) {
        t->setPosition(screenPosition(t.get()));
        t->setScale(extent_.scale);
        t->setLocalZOrder(drawingOrder(t.get()));
    }
}

// Grid y grows downwards and screen y upwards, hence the minus. Higher layers shift left and up to
// look stacked: at scale 0.5 a tile on layer 2, one unit right of the centre, sits 88 - 8 = 80
// right of the middle and 20 above it.
engine::Vec2 LayerMahjongGame::screenPosition(const NodeMahjongTile* t) const {
    const float s = extent_.scale;
    return {visible_.width / 2 + 176 * s * (t->gridX() - extent_.centreX) - 8 * s * t->layer(),
            visible_.height / 2 - 228 * s * (t->gridY() - extent_.centreY) + 20 * s * t->layer()};
}

// One layer up adds columns * rows, and within a layer tiles further right or lower come later.
// With 14 columns and 10 rows, a tile at (3, 2) on layer 1 gets 140 + 6 + 4 = 150.
int LayerMahjongGame::drawingOrder(const NodeMahjongTile* t) const {
    return toInt(static_cast<double>(t->layer()) * extent_.columns * extent_.rows + toInt(2 * t->gridX()) +
                 toInt(2 * t->gridY()));
}

bool LayerMahjongGame::isInputBlocked() const { return inputBlocker_ && inputBlocker_->isEnabled(); }

void LayerMahjongGame::setInputBlocked(bool blocked) {
    // Remembered so that the dead-board check runs on the change from blocked to unblocked and not
    // when free input is freed again.
    const bool wasBlocked = isInputBlocked();
    if (inputBlocker_) inputBlocker_->setEnabled(blocked);
    if (wasBlocked && !blocked && dealt_) resolveDeadBoard(false);
}

// --- the board's looks and zoom

void LayerMahjongGame::reassignKinds(float factor, bool redraw) {
    // Works on the live index and changes special tiles in no way. Without redraw the old faces
    // stay visible although the kinds are new; shuffle wants that and refreshes the faces in
    // landTiles.
    const PeelKinds peel = peelKinds(index_, factor);
    for (std::size_t i = 0; i < peel.order.size(); ++i) {
        NodeMahjongTile* t = slotTiles_[static_cast<std::size_t>(peel.order[i])];
        if (i < peel.kinds.size()) t->setKind(peel.kinds[i]);
        if (redraw) t->refresh();
    }
}

void LayerMahjongGame::refreshLockedLook(bool sparkles) {
    // The pending changes are taken even if nothing is drawn. Every tile is gone through below, so
    // leaving them would only make refreshChangedLooks repeat the work.
    index_.takeChanged(changedSlots_);
    if (level_ > kLastPlainLookLevel && !flashUsed_) return;
    for (const auto& t : tiles_) {
        const bool free = index_.isFree(t->boardSlot());
        t->setLocked(!free);
        if (free && sparkles && level_ > kLastPlainLookLevel) addSparkle(t.get());
    }
}

// The cheap variant for use after a removal: it visits the slots the index reports as changed
// instead of the whole board.
void LayerMahjongGame::refreshChangedLooks() {
    index_.takeChanged(changedSlots_);
    if (level_ > kLastPlainLookLevel && !flashUsed_) return;
    for (int s : changedSlots_) {
        NodeMahjongTile* t = slotTiles_[static_cast<std::size_t>(s)];
        // A reported slot may belong to a tile that has just left the board, and its entry is then
        // null.
        if (t) t->setLocked(!index_.isFree(s));
    }
}

void LayerMahjongGame::addSparkle(NodeMahjongTile* tile) {
    engine::Sprite* sparkle = engine::Sprite::createWithSpriteFrameName(kSparkleFrame);
    if (!sparkle) return;
    sparkle->setAnchorPoint({0.5f, 0.5f});
    sparkle->setPosition(0, 0);
    sparkle->setScale(0.2f);
    // Hidden until the Show step half a second later. The sparkle then grows, shrinks and removes
    // itself, 3.8 seconds after it was added.
    sparkle->setVisible(false);
    if (engine::Sprite* inner = engine::Sprite::createWithSpriteFrameName(kSparkleFrame)) {
        inner->setAnchorPoint({0.5f, 0.5f});
        inner->setPosition(128, 128);
        sparkle->addChild(inner);
    }
    tile->addChild(sparkle, -2);
    sparkle->runAction(engine::Sequence::create({
        engine::DelayTime::create(0.5f),
        engine::Show::create(),
        engine::ScaleTo::create(0.8f, 2.0f),
        engine::Spawn::create({engine::ScaleTo::create(2.5f, 0.1f), engine::RotateBy::create(2.5f, 90)}),
        engine::RemoveSelf::create(),
    }));
}

void LayerMahjongGame::autoZoom() {
    // An empty board has no box; keep the last extent rather than a negative scale.
    if (tiles_.empty()) return;
    const BoardExtent e = computeExtent(tiles_, visible_, layerCount_);
    // Ignores small changes, so the board does not rescale after each match. Going from 14 half
    // columns to 12 does nothing and to 11 zooms; rows need a difference of 5.
    if (std::abs(e.columns - extent_.columns) <= 2 && std::abs(e.rows - extent_.rows) < 5) return;
    // Must be stored before the loop, because screenPosition reads extent_ and not e.
    extent_ = e;
    for (const auto& t : tiles_) {
        runTileMove(t.get(), engine::EaseSineOut::create(engine::Spawn::create({
            engine::ScaleTo::create(0.33f, e.scale),
            engine::MoveTo::create(0.33f, screenPosition(t.get())),
        })));
    }
}

void LayerMahjongGame::placeEventItems() {
    struct EventTickets {
        TileTicket ticket;
        int (*secondsLeft)();
        int minCount, maxCount;
    };
    // Each row names an event's ticket, its remaining time and the smallest and largest number of
    // tickets on one tile, both included.
    const EventTickets events[] = {
        {TileTicket::Merge, &SceneMerge::secondsLeft, 1, 4},
        {TileTicket::MagicPair, &LayerMagicPairStart::secondsLeft, 0, 6},
        {TileTicket::WishWheel, &LayerWishWheel::secondsLeft, 0, 6},
        {TileTicket::TreasureExpress, &TreasureExpressLayer::secondsLeft, 0, 6},
    };
    if (tiles_.empty()) return;
    for (const EventTickets& ev : events) {
        if (ev.secondsLeft() <= 0) continue;
        int placed = 0;
        for (int attempt = 0; attempt < kEventTries && placed < kEventPlacements; ++attempt) {
            NodeNormalTile* tile = nullptr;
            // Draws until a normal tile turns up. The bound ends the search on a board of special
            // tiles, and the return below then skips the remaining events too, since they would
            // find no tile either.
            for (int pick = 0; pick < kPickBound && !tile; ++pick) {
                NodeMahjongTile* t = tiles_[static_cast<std::size_t>(randomInt()) % tiles_.size()].get();
                if (t->isNormal()) tile = static_cast<NodeNormalTile*>(t);
            }
            if (!tile) return;
            // A tile that already carries tickets costs an attempt, so on a crowded board an event
            // can end up with fewer placements.
            if (!tile->hasNoTicket()) continue;
            // For 0 to 6 the remainder is taken by 7. A draw of 0 leaves the tile without tickets
            // but still counts as a placement.
            tile->setTickets(ev.ticket, ev.minCount + randomInt() % (ev.maxCount - ev.minCount + 1));
            tile->refresh();
            ++placed;
        }
    }
}

// --- hints and the dead board

void LayerMahjongGame::showHint() {
    if (hintsLeft_ <= 0) return;
    // The hint is spent and stored before the search, so it is used up even if the board has no
    // pair to show.
    setHintsLeft(hintsLeft_ - 1);
    const TileList pairs = findMatchablePairs();
    if (pairs.empty()) return;
    const std::size_t k = static_cast<std::size_t>(engine::Random::cRand()) % (pairs.size() / 2);
    // A height above the drawing orders of the tiles, so that a highlighted tile is not covered by
    // its neighbours.
    const int z = layerCount_ * extent_.columns * extent_.rows;
    pairs[2 * k]->setHintHighlight(true, z);
    pairs[2 * k + 1]->setHintHighlight(true, z);
}

// Runs when a match's flight has ended. Hints in stock are paid out here, one after each match,
// and the dead-board check follows.
void LayerMahjongGame::checkDeadBoard() {
    if (tiles_.empty()) return;
    showHint();
    resolveDeadBoard(false);
}

// --- the player's move

NodeMahjongTile* LayerMahjongGame::tileAt(engine::Vec2 world) const {
    if (!board_) return nullptr;
    const engine::Vec2 p = board_->convertToNodeSpace(world);
    // Goes through the list backwards, so where touch boxes overlap the tile listed later wins.
    // This is why replaceTile keeps a tile's place in the list.
    for (auto it = tiles_.rbegin(); it != tiles_.rend(); ++it)
        if ((*it)->touchBox().containsPoint(p)) return it->get();
    return nullptr;
}

// Returning false lets the touch pass on to others; a hit on a tile, free or locked, is kept.
bool LayerMahjongGame::onTouchBegan(const engine::Touch& touch) {
    if (!dealt_) return false;
    NodeMahjongTile* hit = tileAt(touch.location);
    if (!hit) return false;
    TC_INFO("click %.1f, %.1f, %.1f", hit->layer(), hit->gridX(), hit->gridY());
    if (!isFree(hit)) {
        playSoundEffect("aad_pas_film");
        shakeLockedTile(hit);
    } else {
        tapTile(hit);
    }
    return true;
}

void LayerMahjongGame::shakeLockedTile(NodeMahjongTile* tile) {
    const float s = extent_.scale;
    tile->stopAllActions();
    // The shake consists of relative moves that add up to zero, so it ends where it began.
    // Starting from home matters: a tile caught in the middle of an earlier move would otherwise
    // stay displaced.
    tile->setPosition(screenPosition(tile));
    runTileMove(tile, engine::Sequence::create({
        sineOutMoveBy(0.05f, 10 * s),
        sineOutMoveBy(0.05f, -10 * s),
        sineOutMoveBy(0.05f, -10 * s),
        sineOutMoveBy(0.05f, 10 * s),
        sineOutMoveBy(1.0f / 60, 4 * s),
        sineOutMoveBy(1.0f / 60, -4 * s),
        sineOutMoveBy(1.0f / 60, -2 * s),
        sineOutMoveBy(1.0f / 60, 2 * s),
    }));
}

void LayerMahjongGame::tapTile(NodeMahjongTile* tile) {
    playSoundEffect("aad_fat_chant");
    const float s = extent_.scale;
    if (selection_.empty()) {
        selectTile(tile);
        return;
    }
    // Holds the tile while the selection is emptied. The same tile again is deselected, a partner
    // makes a match, and another tile takes over the selection.
    const engine::Ref<NodeMahjongTile> selected = selection_[0];
    selection_.clear();
    if (selected == tile) {
        tile->setSelected(false, true, s);
    } else if (selected->matches(tile)) {
        tile->setSelected(true, false, s);
        matchTiles(selected.get(), tile);
    } else {
        selected->setSelected(false, false, s);
        selectTile(tile);
    }
}

void LayerMahjongGame::selectTile(NodeMahjongTile* tile) {
    // takeOffList drops the list's reference, and the tile is still needed afterwards.
    const engine::Ref<NodeMahjongTile> keep = tile;
    if (tile->isNormal()) {
        selection_.push_back(tile);
    } else {
        // A special tile acts on the first tap and does not enter the selection. It leaves the
        // board before it fires, so its own effect cannot pick it and fireSpecialTile can tell
        // from an empty list that it was the last one.
        takeOffList(tile);
        // The count drops with the tile, as a match's does.
        if (levelBar_) levelBar_->setTilesLeft(static_cast<int>(tiles_.size()));
        fireSpecialTile(tile);
    }
    tile->setSelected(true, true, extent_.scale);
}

// Removes a tile completely: from the board's state, the selection and the node tree, followed by
// looks, counter and save. takeOffList does the first part alone, for tiles whose nodes are still
// to be animated.
void LayerMahjongGame::removeTile(NodeMahjongTile* tile) {
    if (!tile || tile->board() != this) return;
    const engine::Ref<NodeMahjongTile> keep = tile;
    takeOffList(tile);
    selection_.erase(std::remove_if(selection_.begin(), selection_.end(), [tile](const auto& t) { return t.get() == tile; }),
                     selection_.end());
    tile->removeFromParent();
    refreshChangedLooks();
    if (levelBar_) levelBar_->setTilesLeft(static_cast<int>(tiles_.size()));
    saveBoard();
}

// The single place where a tile leaves the list, the index and the slot table. It neither saves
// nor redraws nor clears the selection; that is left to the caller. A tile that is already off the
// board is ignored.
void LayerMahjongGame::takeOffList(NodeMahjongTile* tile) {
    if (!tile || tile->board() != this) return;
    const int slot = tile->boardSlot();
    index_.remove(slot);
    slotTiles_[static_cast<std::size_t>(slot)] = nullptr;
    tile->attachToBoard(nullptr, -1);
    // Comes last, since this may drop the last reference to the tile.
    tiles_.erase(std::remove(tiles_.begin(), tiles_.end(), tile), tiles_.end());
}

namespace {

// matchTiles picks a cue with the combo level minus 1, so the table needs an entry for each level
// up to NodeComboMeter::kMaxLevel.
constexpr const char* kComboCues[10] = {
    "aad_col_score", "aad_men_named",  "aad_tha_volatile", "aad_tom_farther",    "aad_blo_lock",
    "aad_ple_ninth", "aad_sec_event", "aad_loo_solve",    "aad_pla_genericity", "aad_sta_sea",
};
constexpr int kComboCoinsLayoutId = 738;
constexpr int kComboCoinsHolderId = 36;
constexpr float kSideStep = 390;
// The wait between the end of a match's flight and the end-of-level screen. It is also part of
// kMatchFlightSeconds, which adds up to about 1.53 seconds.
constexpr float kWinDelay = 0.7f;
// A match's flight: out to the sides, the tint, back in to meet, a pause, and the shrink.
constexpr float kOutSeconds = 0.2333333f;
constexpr float kTintSeconds = 0.05f;
constexpr float kInSeconds = 0.2f;
constexpr float kMetPauseSeconds = 0.1f;
constexpr float kShrinkSeconds = 0.25f;
// From the start of a match's flight to the meeting of its tiles.
constexpr float kMeetingSeconds = kOutSeconds + kTintSeconds + kInSeconds;

// Takes turns among three effects: matches 1, 2 and 3 use the first, second and third, and match 4
// starts over.
const char* matchEffectFile(int count) {
    switch (count % 3) {
        case 1: return "template/tire_xml.csb";
        case 2: return "template/tire_authentication.csb";
        default: return "template/tire_tomb.csb";
    }
}

}  // namespace

// Tickets go to the level bar's counter of their event, which keeps them from this frame on; tickets
// of an event with no counter stay on the tile.
void LayerMahjongGame::collectTickets(NodeMahjongTile* tile) {
    if (!tile->isNormal() || !levelBar_) return;
    auto* normal = static_cast<NodeNormalTile*>(tile);
    if (normal->hasNoTicket()) return;
    // The counters are not children of the board, so the start of the flight is given in world
    // coordinates. The node is still attached although the tile has left the list.
    const engine::Vec2 from = tile->getParent() ? tile->getParent()->convertToWorldSpace(tile->getPosition()) : tile->getPosition();
    for (const LevelBarCounter& counter : levelBarCounters()) {
        // The range is checked before the number is turned into a TileTicket; counters that take
        // no tickets are passed over.
        if (counter.ticket < 0 || counter.ticket >= kTileTicketKinds || !counter.flyIn) continue;
        const auto ticket = static_cast<TileTicket>(counter.ticket);
        const int n = normal->tickets(ticket);
        engine::Node* node = levelBar_->counterForTicket(counter.ticket);
        if (n <= 0 || !node) continue;
        counter.flyIn(node, from, n);
        // Set to zero once handed over, so the same tickets cannot be collected twice.
        normal->setTickets(ticket, 0);
        normal->refresh();
    }
}

// What a match decides is stored in its own frame: the board without the pair, the quest's count,
// the tickets, the combo and the coins it pays. The flight only shows it, and the level ends when
// the flight of the match that emptied the board has ended.
void LayerMahjongGame::matchTiles(NodeMahjongTile* a, NodeMahjongTile* b, float flightDelay) {
    // Refuses a pair that is not entirely on this board. That covers a tile whose flight has
    // begun, because takeOffList has cut its tie to the board.
    if (!a || !b || a == b || a->board() != this || b->board() != this) return;
    const engine::Ref<NodeMahjongTile> first = a, second = b;
    takeOffList(a);
    takeOffList(b);
    selection_.erase(std::remove_if(selection_.begin(), selection_.end(),
                                    [&](const auto& t) { return t == a || t == b; }),
                     selection_.end());
    // Keeps both tiles alive for the flight, whose callbacks use plain pointers to the tile and
    // its face.
    removed_.push_back(first);
    removed_.push_back(second);
    // Recorded now for this match's own final step. If several matches fly at once, as with the
    // rocket, the one that took the last pair is the one that ends the level.
    const bool emptied = tiles_.empty();
    collectTickets(a);
    collectTickets(b);
    // Only the tiles still listed are zoomed; the pair is already off the list and keeps its place
    // for the flight.
    autoZoom();
    const int top = layerCount_ * dealtColumns_ * dealtRows_;
    a->setHintHighlight(false, top + 1);
    b->setHintHighlight(false, top + 2);

    // Decides who flies out to which side, so that the two do not cross. If they stand in one
    // column, the lower one goes left.
    const bool aLeft = a->getPositionX() < b->getPositionX() ||
                       (a->getPositionX() == b->getPositionX() && a->getPositionY() < b->getPositionY());
    const engine::Ref<NodeMahjongTile> left = aLeft ? first : second, right = aLeft ? second : first;
    const engine::Vec2 mid = (a->getPosition() + b->getPosition()) * 0.5f;

    // Kinds fall into groups of nine: 0 to 8 give 0, 9 to 17 give 1 and 18 to 26 give 2. The count
    // must be raised before saveBoard below, which stores it.
    if (QuestIcon::isAvailable() && left->kind() / 9 == QuestIcon::questType()) QuestIcon::addPending(2);
    ++matchCount;
    const std::string effect = matchEffectFile(matchCount);
    // The coins are those of the combo level the meter will have when the tiles meet; the meter shows
    // it then.
    NodeComboMeter* meter = levelBar_ ? levelBar_->comboMeter() : nullptr;
    const NodeComboMeter::Combo comboStep = meter ? meter->planCombo(flightDelay + kMeetingSeconds) : NodeComboMeter::Combo{};
    // The level is also the pay: combo level 3 is worth 3 coins, both in the level's count and in
    // the wallet. Without a meter the result is still at least 1, which keeps the index into
    // kComboCues valid.
    const int combo = std::clamp(comboStep.level, 1, NodeComboMeter::kMaxLevel);
    if (levelBar_) levelBar_->addLevelCoins(combo);
    CoinWallet::add(combo);
    // Comes after the coins and the quest count, because both are written with the board.
    saveBoard();
    if (emptied && levelBar_) levelBar_->setLevelEnded();

    const float s = extent_.scale;
    auto playEffect = [this, effect, mid, s, top] {
        if (engine::Node* e = playLayoutEffectOnce(board_, effect, 120, mid)) {
            e->setLocalZOrder(top + 3);
            e->setScale(s);
            e->setRotation(static_cast<float>(randomInt() % 180));
        }
    };
    // The steps both tiles share: wait, swing out to the side, turn white and return to stand next
    // to the midpoint. The lists are completed separately, since the left tile alone carries the
    // steps that concern the level.
    auto fly = [&](NodeMahjongTile* tile, float side) -> std::vector<engine::FiniteTimeAction*> {
        engine::Sprite* face = tile->face();
        return {
            engine::DelayTime::create(flightDelay),
            engine::EaseSineOut::create(engine::MoveTo::create(kOutSeconds, {mid.x + side * kSideStep, mid.y})),
            engine::CallFunc::create([face] { face->runAction(engine::TintTo::create(kTintSeconds, engine::Color3B::white())); }),
            engine::DelayTime::create(kTintSeconds),
            engine::EaseSineIn::create(engine::MoveTo::create(kInSeconds, {mid.x + side * 88 * s, mid.y})),
        };
    };
    std::vector<engine::FiniteTimeAction*> leftSteps = fly(left.get(), -1);
    // Placed directly after the initial delay, so neighbours look free at the moment the pair
    // lifts off, not earlier while a rocket's later pair is still waiting.
    leftSteps.insert(leftSteps.begin() + 1, engine::CallFunc::create([this] { refreshChangedLooks(); }));
    NodeMahjongTile* leftTile = left.get();
    leftSteps.push_back(engine::CallFunc::create([this, leftTile, combo, comboStep, mid, playEffect, s] {
        leftTile->setSelected(false, false, s);
        playEffect();
        if (levelBar_) levelBar_->setTilesLeft(static_cast<int>(tiles_.size()));
        if (NodeComboMeter* shown = levelBar_ ? levelBar_->comboMeter() : nullptr) shown->showCombo(comboStep);
        showComboCoins(combo, mid);
        playSoundEffect(kComboCues[combo - 1]);
    }));
    leftSteps.push_back(engine::DelayTime::create(kMetPauseSeconds));
    leftSteps.push_back(engine::Spawn::create({engine::ScaleTo::create(kShrinkSeconds, 0), engine::MoveTo::create(kShrinkSeconds, mid)}));
    // The pair has shrunk away; the board is saved again and checked for moves. An emptied board
    // skips the check and goes on to the level's end below.
    leftSteps.push_back(engine::CallFunc::create([this] {
        saveBoard();
        if (!tiles_.empty()) checkDeadBoard();
    }));
    leftSteps.push_back(engine::Hide::create());
    leftSteps.push_back(engine::DelayTime::create(kWinDelay));
    leftSteps.push_back(engine::CallFunc::create([this, emptied] {
        // Both conditions are needed: this match must have been the one to empty the board, and
        // the board must still be empty.
        if (emptied && tiles_.empty()) showPiggyBankOrWin();
    }));
    left->runAction(engine::Sequence::create(leftSteps));

    std::vector<engine::FiniteTimeAction*> rightSteps = fly(right.get(), +1);
    // The right tile plays the effect as well, so it appears twice at the midpoint, each time at
    // its own random angle.
    rightSteps.push_back(engine::CallFunc::create(playEffect));
    rightSteps.push_back(engine::DelayTime::create(kMetPauseSeconds));
    rightSteps.push_back(engine::Spawn::create({engine::ScaleTo::create(kShrinkSeconds, 0), engine::MoveTo::create(kShrinkSeconds, mid)}));
    rightSteps.push_back(engine::Hide::create());
    right->runAction(engine::Sequence::create(rightSteps));
}

void LayerMahjongGame::showComboCoins(int coins, engine::Vec2 at) {
    engine::Node* label = engine::Layout::loadNode(nameOf(kComboCoinsLayoutId));
    if (!label) return;
    label->setPosition(at);
    board_->addChild(label, 101);
    if (engine::Node* holder = engine::Layout::child(label, nameOf(kComboCoinsHolderId)))
        setLabelText(engine::Layout::child<engine::Text>(holder, "Text"), std::to_string(coins));
    if (engine::Timeline* timeline = engine::Layout::loadTimeline(nameOf(kComboCoinsLayoutId))) {
        label->runAction(timeline);
        timeline->gotoFrameAndPlay(0, 90, false);
    }
    // The label removes itself after 1.5 seconds, whether or not its timeline could be loaded.
    label->runAction(engine::Sequence::create({engine::DelayTime::create(1.5f), engine::RemoveSelf::create()}));
}

// --- boosters

namespace {
constexpr const char* kShuffleEffect = "template/tire_functor.csb";
constexpr const char* kRocketEffect = "template/tire_bury.csb";
constexpr const char* kFlashEffect = "template/tire_snowy.csb";
constexpr int kShuffleTextHolderId = 4;
constexpr int kShuffleTextId = 184;
constexpr int kFlashPanelId = 734;
constexpr const char* kBucketSkeleton = "los_land/los_dial/bucketEffect.skel";
constexpr const char* kBucketAtlas = "los_land/los_dial/bucketEffect.atlas";
constexpr const char* kBucketSprite = "template/french/holiday/cont_boy.png";
// How long a match's flight takes until its level-end check.
constexpr float kMatchFlightSeconds = kMeetingSeconds + kMetPauseSeconds + kShrinkSeconds + kWinDelay;
// The pre-level boosters, in the order the level start applies them, with their pause after.
struct PreLevelBooster {
    GameItem item;
    float pause;
};
// applyPreLevelBoosters adds 0.1 seconds, so the next booster comes about 2.27 seconds later. The
// last of two tiles placed by placeSpecialTiles lands after about 2.08 seconds, and lightning
// finishes after about 1.88.
constexpr PreLevelBooster kPreLevelOrder[] = {
    {kItemPreLevel6, 2.1666667f},
    {kItemPreLevel5, 2.1666667f},
    {kItemPreLevel4, 2.1666667f},
    {kItemLightning, 2.2166667f},
};
}  // namespace

void LayerMahjongGame::fireSpecialTile(NodeMahjongTile* tile) {
    // Taking the last tile of a board of special tiles ends the level as its last match would (a
    // rocket that empties the board ends it through its own matches).
    const bool tookTheLast = tiles_.empty();
    switch (tile->type()) {
        case kTileHint:
            useHintBooster();
            // A hint tile takes no input, so no release runs the check: a board that it left with no
            // pair and no special tile to fire would wait for ever.
            if (!tookTheLast && !hasFreeSpecialTile()) resolveDeadBoard(false);
            break;
        case kTileRocket: useRocketBooster(2); break;
        case kTileBucket: useBucketTile(tile); break;
        default: break;
    }
    // Uses the state from before the effect, so a board emptied by the effect itself does not end
    // twice. The wait is as long as a match's flight would have taken.
    if (tookTheLast) {
        if (levelBar_) levelBar_->setLevelEnded();
        runAfterDelay(this, [this] { showPiggyBankOrWin(); }, kMatchFlightSeconds);
    }
}

// The dead-board check runs after a booster and at every release of the input, never on a timer: a
// board that no move can mend (special tiles only) is shuffled once, not again and again.
void LayerMahjongGame::releaseInput(bool afterShuffle) {
    // Sets the widget directly and not through setInputBlocked, which would run the check on its
    // own, without knowing about the shuffle. The check below also runs if the input was not
    // blocked at all.
    if (inputBlocker_) inputBlocker_->setEnabled(false);
    if (dealt_) resolveDeadBoard(afterShuffle);
}

bool LayerMahjongGame::hasFreeSpecialTile() const {
    return std::any_of(tiles_.begin(), tiles_.end(),
                       [this](const engine::Ref<NodeMahjongTile>& t) { return !t->isNormal() && isFree(t.get()); });
}

void LayerMahjongGame::resolveDeadBoard(bool afterShuffle) {
    // Nothing to mend while a pair can be taken. Otherwise the cases are tried in order: a forced
    // match, the removal of a lone tile, and last a free shuffle.
    if (tiles_.empty() || hasMatchablePair()) return;
    // One free tile, or a shuffle that still left no pair: the tile goes with its first match.
    if ((countFreeTiles() == 1 && tiles_.size() >= 2) || (afterShuffle && tiles_.size() >= 2)) {
        // Without a matchable pair the pick takes a random free tile and a partner that may be
        // locked. If there is no partner, the board is left as it is; shuffling again could go on
        // without end.
        const TileList pair = pickPairToRemove();
        if (pair.size() == 2) matchTiles(pair[0].get(), pair[1].get());
        return;
    }
    // A single tile can have no partner, so it is removed and the level counts as cleared.
    if (tiles_.size() == 1) {
        removeTile(tiles_[0].get());
        if (levelBar_) levelBar_->setLevelEnded();
        showPiggyBankOrWin();
        return;
    }
    // While the input is blocked another effect is still running, and its releaseInput will check
    // the board again.
    if (!isInputBlocked()) shuffleForFree();
}

// Every change of the stock goes through here, so the stored number that a resumed board reads
// stays equal to the one in memory.
void LayerMahjongGame::setHintsLeft(int hints) {
    hintsLeft_ = std::max(0, hints);
    writeStoredInt(kHintsLeftKey, hintsLeft_);
}

void LayerMahjongGame::useHintBooster() {
    playSoundEffect("aad_lou_macao");
    const int before = hintsLeft_;
    // Adds two but stops at INT_MAX instead of overflowing. With an empty stock one hint is shown
    // at once, which leaves one for after the next match; with hints in stock the new ones simply
    // wait their turn.
    setHintsLeft(before > INT_MAX - 2 ? INT_MAX : before + 2);
    if (before <= 0) showHint();
}

void LayerMahjongGame::useFlashBooster() {
    playSoundEffect("aad_afr_multi_thread");
    flashUsed_ = true;
    // Stored at once, although the looks change 1.5 seconds later, so leaving in between does not
    // lose the booster.
    writeStoredBool(kFlashUsedKey, true);
    if (engine::Node* effect = playLayoutEffectOnce(effects_, kFlashEffect, 137, {0, 0})) {
        if (engine::Node* panel = engine::Layout::child(effect, nameOf(kFlashPanelId)); panel && isTallScreen())
            panel->setPositionY(panel->getPositionY() + 160);
    }
    scheduleOnce([this](float) { refreshLockedLook(true); }, 1.5f, "flash_booster");
}

void LayerMahjongGame::useRocketBooster(int pairs) {
    setInputBlocked(true);
    playLayoutEffectOnce(rocket_, kRocketEffect, 120, {visible_.width / 2, visible_.height / 2});
    playSoundEffect("aad_top_patient");
    // The pairs are picked and paid now; their flights leave half a second apart.
    float last = 0.3f;
    for (int i = 0; i < pairs && !tiles_.empty(); ++i) {
        // Picked after the previous pair has left the board, so tiles freed by the first match are
        // candidates for the second.
        const TileList pair = pickPairToRemove();
        // The first pair leaves after 0.3 seconds and the second after 0.8; with two pairs the
        // input opens again at about 1.22 seconds.
        last = 0.3f + 0.5f * static_cast<float>(i);
        if (pair.size() == 2) matchTiles(pair[0].get(), pair[1].get(), last);
    }
    runAfterDelay(this, [this] { releaseInput(false); }, last + 0.41666666f);
}

void LayerMahjongGame::useShuffleBooster() { shuffle(); }

void LayerMahjongGame::shuffleForFree() { shuffle(); }

// The new kinds are decided and saved at once; the faces change while the tiles are off the screen.
void LayerMahjongGame::shuffle() {
    // Blocking comes first. It also keeps resolveDeadBoard from starting a second shuffle while
    // this one is running.
    setInputBlocked(true);
    playSoundEffect("aad_win_virtual");
    if (engine::Node* effect = playLayoutEffectOnce(effects_, kShuffleEffect, 95, {0, isTallScreen() ? 80.0f : 0.0f}))
        if (engine::Node* holder = engine::Layout::child(effect, nameOf(kShuffleTextHolderId)))
            setLabelTextById(engine::Layout::child<engine::Text>(holder, "Text"), kShuffleTextId);
    // A factor of 1 keeps partners side by side in peel order, whatever the level. The faces are
    // left alone because the tiles are still in view.
    reassignKinds(1.0f, false);
    saveBoard();

    const std::size_t n = tiles_.size();
    const float height = visible_.height;
    // The step shrinks from tile to tile, so the waits do: of 100 tiles the first listed waits 1.2
    // seconds, the eleventh 0.63, and from the 25th on practically nothing. The floor keeps the
    // step positive.
    float b = 0.012f, end = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const float wait = b * static_cast<float>(n - i);
        runTileMove(tiles_[i].get(), engine::Sequence::create({
            engine::DelayTime::create(wait),
            engine::EaseSineOut::create(engine::MoveBy::create(0.2f, {0, height})),
        }));
        // The longest wait counts, not the one of the last tile in the list.
        end = std::max(end, wait + 0.2f);
        b = std::max(b - 0.0005f, 0.000001f);
    }
    runAfterDelay(this, [this] { landTiles(); }, end + 0.3f);
}

void LayerMahjongGame::landTiles() {
    for (const auto& t : tiles_) t->refresh();
    const int cue = playSoundEffect("aad_pas_statement");
    float c = 0.03f, lastEnd = 0;
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        NodeMahjongTile* t = tiles_[i].get();
        // An absolute target, as the tiles were moved up by a relative step and hold no record of
        // their home.
        const engine::Vec2 home = screenPosition(t);
        const float wait = c * static_cast<float>(i);
        t->stopAllActions();
        runTileMove(t, engine::Sequence::create({
            engine::DelayTime::create(wait),
            engine::EaseSineOut::create(engine::MoveTo::create(0.4f, {home.x, home.y + 60})),
            engine::EaseSineOut::create(engine::MoveTo::create(0.05f, {home.x, home.y - 60})),
            engine::EaseSineOut::create(engine::MoveTo::create(0.025f, {home.x, home.y + 30})),
            engine::EaseSineOut::create(engine::MoveTo::create(0.0125f, {home.x, home.y - 30})),
            engine::EaseSineOut::create(engine::MoveTo::create(0.0125f, home)),
        }));
        // The five moves last 0.5 seconds together. The maximum is needed because the waits do not
        // grow steadily: position 75 waits 1.125 seconds, position 100 only 1.
        lastEnd = std::max(lastEnd, wait + 0.5f);
        c = std::max(c - 0.0002f, 0.000001f);
    }
    if (cue >= 0) runAfterDelay(this, [cue] { engine::AudioEngine::stop(cue); }, lastEnd);
    // Passing true matters: if the new kinds still offer no pair, resolveDeadBoard forces a match
    // instead of shuffling again.
    runAfterDelay(this, [this] { releaseInput(true); }, 0.8f);
}

// Both passes are picked and taken off the board at once; the strikes show them.
void LayerMahjongGame::useLightningBooster() {
    LayerLightning* lightning = LayerLightning::create();
    if (lightning) addChild(lightning, 10, "LayerBubbleLightning");
    setInputBlocked(true);
    std::vector<std::pair<engine::Ref<NodeMahjongTile>, float>> struck;
    for (int pass = 0; pass < 2; ++pass) {
        const TileList pair = pickPairToRemove();
        for (std::size_t j = 0; j < pair.size(); ++j) {
            // Taken off inside the loop, so the second pass cannot choose the same tiles. removed_
            // keeps them alive for the strikes, which hold plain pointers.
            takeOffList(pair[j].get());
            removed_.push_back(pair[j]);
            // The strikes follow each other every 20 frames of 60: after 0.33, 0.67, 1.0 and 1.33
            // seconds.
            struck.emplace_back(pair[j], static_cast<float>(20 * j + 40 * pass + 20) / 60);
        }
    }
    saveBoard();
    if (levelBar_) levelBar_->setTilesLeft(static_cast<int>(tiles_.size()));
    const engine::Ref<LayerLightning> keep = lightning;
    const int top = layerCount_ * dealtColumns_ * dealtRows_;
    // Runs once, after the last strike or immediately if nothing was struck. It captures a
    // reference to the lightning layer, so that layer can still be removed safely however late
    // this runs.
    auto finish = [this, keep] {
        if (keep) keep->removeFromParent();
        board_->stopAllActions();
        board_->setPosition(0, 0);
        releaseInput(false);
        // releaseInput may have removed a lone last tile and asked for the end already; the checks
        // by name further down keep a second screen from being added.
        if (tiles_.empty()) {
            if (levelBar_) levelBar_->setLevelEnded();
            showPiggyBankOrWin();
        }
    };
    // With no strike there is no last one to call finish, and the input would stay blocked.
    if (struck.empty()) {
        finish();
        return;
    }
    for (std::size_t k = 0; k < struck.size(); ++k) {
        NodeMahjongTile* tile = struck[k].first.get();
        const bool last = k + 1 == struck.size();
        const float fall = visible_.height;
        runAfterDelay(this, [this, keep, tile, last, top, fall, finish] {
            if (keep) keep->strikeAt(keep->convertToNodeSpace(board_->convertToWorldSpace(tile->getPosition())));
            runAfterDelay(this, [this, tile, last, top, fall, finish] {
                // The neighbours' looks change when the bolt has hit, not when the tiles were
                // taken off the board.
                refreshChangedLooks();
                tile->setLocalZOrder(top + 4);
                tile->runAction(engine::Sequence::create({
                    engine::DelayTime::create(0.3f),
                    engine::MoveBy::create(1.0f, {0, -fall}),
                    engine::RemoveSelf::create(),
                }));
                if (last) runAfterDelay(this, finish, 0.16666667f);
            }, 0.38333333f);
        }, struck[k].second);
    }
}

void LayerMahjongGame::placeHintTiles() { placeSpecialTiles(kTileHint); }
void LayerMahjongGame::placeRocketTiles() { placeSpecialTiles(kTileRocket); }
void LayerMahjongGame::placeBucketTiles() { placeSpecialTiles(kTileBucket); }

// The members become special tiles on the board at once (and the board is saved); the new tiles are
// shown when their flights land.
void LayerMahjongGame::placeSpecialTiles(int type) {
    LayerAddBoosterTiles* flight = LayerAddBoosterTiles::create();
    if (flight) {
        addChild(flight, 10, "LayerBubbleAdd3Boosters");
        for (int slot = 0; slot < LayerAddBoosterTiles::kSlotCount; ++slot) flight->setSlotImage(slot, specialTileFace(type));
    }
    playSoundEffect("aad_use_binding");
    // Two tiles of the same kind are wanted so that the kind loses a whole pair and its other
    // tiles still have partners.
    const TileList group = pickSameKindGroup(2);
    std::vector<std::pair<engine::Ref<NodeMahjongTile>, engine::Ref<NodeMahjongTile>>> swaps;
    for (const auto& member : group) {
        NodeMahjongTile* fresh = createBoosterTile(type);
        if (!fresh) continue;
        replaceTile(member.get(), fresh);
        // Already part of the board and its save, but hidden until the flight lands; the old tile
        // is drawn in its place meanwhile.
        fresh->setVisible(false);
        swaps.emplace_back(member, fresh);
    }
    saveBoard();
    const engine::Ref<LayerAddBoosterTiles> keep = flight;
    float lastLanding = 0;
    for (std::size_t i = 0; i < swaps.size(); ++i) {
        // The flights start after 55 and 65 frames of 60 a second, and each lands a second later.
        const float start = static_cast<float>(55 + 10 * i) / 60;
        const engine::Ref<NodeMahjongTile> member = swaps[i].first, fresh = swaps[i].second;
        runAfterDelay(this, [this, keep, i, fresh, type] {
            if (!keep) return;
            // A second tile made just for the flight; the one on the board stays in its place.
            if (NodeMahjongTile* flying = createBoosterTile(type)) {
                const engine::Vec2 target = keep->convertToNodeSpace(board_->convertToWorldSpace(fresh->getPosition()));
                keep->flyIn(static_cast<int>(i), target, flying);
            }
        }, start);
        // Scheduled apart from the flight, so the exchange is completed even if the flight layer
        // could not be made. The captured references keep both tiles alive until then.
        runAfterDelay(this, [member, fresh] {
            fresh->setVisible(true);
            member->removeFromParent();
        }, start + 1.0f);
        lastLanding = start + 1.0f;
    }
    // With nothing to exchange lastLanding is 0, and the flight layer goes after a second.
    runAfterDelay(this, [keep] { if (keep) keep->removeFromParent(); }, lastLanding + 1.0f);
}

std::string LayerMahjongGame::specialTileFace(int type) {
    switch (type) {
        case kTileHint: return "template/french/holiday/may_parser.png";
        case kTileRocket: return "template/french/holiday/may_shout.png";
        case kTileBucket: return "template/french/holiday/may_hyperlink.png";
        default: return {};
    }
}

// The fresh tile takes the member's place on the board, in the list and in the index; the member
// stays drawn until the caller removes it.
void LayerMahjongGame::replaceTile(NodeMahjongTile* member, NodeMahjongTile* fresh) {
    if (!member || !fresh || member->board() != this) return;
    const int slot = member->boardSlot();
    fresh->setGridData(member->gridData());
    fresh->setPosition(member->getPosition());
    fresh->setScale(member->getScale());
    fresh->setLocked(member->isLocked());
    board_->addChild(fresh, member->getLocalZOrder());
    // Replaced in place and not erased and appended, since the order of the list decides which
    // tile a touch finds.
    std::replace_if(tiles_.begin(), tiles_.end(), [member](const auto& t) { return t.get() == member; },
                    engine::Ref<NodeMahjongTile>(fresh));
    // A selected member must go, or the next tap would compare its tile with one that is no longer
    // on the board.
    selection_.erase(std::remove_if(selection_.begin(), selection_.end(), [member](const auto& t) { return t.get() == member; }),
                     selection_.end());
    // The slot and its coordinates stay the same, so the index needs just the new kind and whether
    // the tile is normal.
    index_.setTile(slot, fresh->kind(), fresh->isNormal());
    slotTiles_[static_cast<std::size_t>(slot)] = fresh;
    member->attachToBoard(nullptr, -1);
    fresh->attachToBoard(this, slot);
}

// The two tiles take the kind of most free tiles at once (and the board is saved); each shows it when
// the bucket's drop lands on it.
void LayerMahjongGame::useBucketTile(NodeMahjongTile* bucket) {
    int counts[NodeMahjongTile::kKindCount] = {};
    for (const auto& t : tiles_) {
        const int kind = t->kind();
        if (isFree(t.get()) && t->isNormal() && kind >= 0 && kind < NodeMahjongTile::kKindCount) ++counts[kind];
    }
    // A tie goes to the lowest kind, and kind 0 results if no normal tile is free.
    const int most = static_cast<int>(std::max_element(std::begin(counts), std::end(counts)) - std::begin(counts));
    TileList taken;
    // Looks from the end of the list for a tile of another kind and then for its partner. With
    // kinds 5, 7, 3, 7 and 3 as the most frequent, both 7s are taken and the board becomes 5, 3,
    // 3, 3. Changing a whole pair keeps the counts even.
    for (auto it = tiles_.rbegin(); it != tiles_.rend() && taken.size() < 2; ++it) {
        NodeMahjongTile* t = it->get();
        if (!t->isNormal()) continue;
        if (taken.empty()) {
            if (t->kind() != most) taken.push_back(*it);
        } else if (t->kind() == taken[0]->kind()) {
            taken.push_back(*it);
        }
    }
    // The normal tiles all have the chosen kind already, or there are none; the check for a dead
    // board still has to run.
    if (taken.empty()) {
        releaseInput(false);
        return;
    }
    // Changes the kinds but not the faces, which are refreshed when the drops land.
    for (const auto& t : taken) t->setKind(most);
    saveBoard();
    setInputBlocked(true);
    const engine::Vec2 from = bucket ? bucket->getPosition() : taken[0]->getPosition();
    const float s = extent_.scale;
    for (std::size_t k = 0; k < taken.size(); ++k) {
        const engine::Ref<NodeMahjongTile> tile = taken[k];
        const bool first = k == 0;
        if (engine::SkeletonAnimation* burst = engine::SkeletonAnimation::create(kBucketSkeleton, kBucketAtlas)) {
            burst->setPosition(from);
            burst->setScale(1.3f);
            burst->setAnimation(0, "tx_1", false);
            effects_->addChild(burst);
            burst->runAction(engine::Sequence::create({engine::DelayTime::create(0.4f), engine::RemoveSelf::create()}));
        }
        engine::Sprite* drop = engine::Sprite::createWithSpriteFrameName(kBucketSprite);
        // Without a drop there is no landing, so the face changes here and the first tile also
        // releases the input, which would otherwise stay blocked.
        if (!drop) {
            tile->refresh();
            if (first) {
                playSoundEffect("aad_sno_inline");
                releaseInput(false);
            }
            continue;
        }
        drop->setPosition(from);
        drop->setScale(s);
        board_->addChild(drop, layerCount_ * dealtColumns_ * dealtRows_ + 5);
        drop->runAction(engine::Sequence::create({
            engine::Spawn::create({engine::JumpTo::create(0.5f, tile->getPosition(), 150, 1), engine::RotateBy::create(0.5f, 180)}),
            engine::Hide::create(),
            engine::CallFunc::create([this, tile, first] {
                tile->refresh();
                if (engine::SkeletonAnimation* splash = engine::SkeletonAnimation::create(kBucketSkeleton, kBucketAtlas)) {
                    splash->setPosition(tile->getPosition());
                    splash->setScale(1.3f);
                    splash->setAnimation(0, "tx_2", false);
                    board_->addChild(splash, layerCount_ * dealtColumns_ * dealtRows_ + 5);
                    splash->runAction(engine::Sequence::create({engine::DelayTime::create(0.73333f), engine::RemoveSelf::create()}));
                }
                // Both drops take half a second, so the first one speaks for both: one sound and
                // one release.
                if (first) {
                    playSoundEffect("aad_sno_inline");
                    releaseInput(false);
                }
            }),
            engine::RemoveSelf::create(),
        }));
    }
}

// The level start: the chosen pre-level boosters one after another (6, 5, 4, 3), then the booster won
// by a video, then the guides, the level bar's booster guides and the board taking touches.
void LayerMahjongGame::applyPreLevelBoosters(float delay) {
    // While finishLevelStart is running the next booster is applied directly, without a timer, so
    // the whole start unfolds in one call.
    if (finishingStart_) {
        nextPreLevelBooster();
        return;
    }
    scheduleOnce([this](float) { nextPreLevelBooster(); }, delay + 0.1f, "pre_level_boosters");
}

// Cuts the level start short: the remaining boosters are applied in this call instead of one after
// another. It does nothing on a board that was not dealt or whose start is over.
void LayerMahjongGame::finishLevelStart() {
    if (levelStartDone_ || !dealt_) return;
    // The pending timer must go first, or it would run the start once more after it has ended.
    unschedule("pre_level_boosters");
    finishingStart_ = true;
    nextPreLevelBooster();
    finishingStart_ = false;
}

void LayerMahjongGame::nextPreLevelBooster() {
    for (const PreLevelBooster& b : kPreLevelOrder) {
        // A reference, so that clearing it below clears the selection itself. That must happen
        // before the next round, which would otherwise find the same booster again.
        bool& chosen = LayerLevelStart::isSelect[static_cast<std::size_t>(b.item - LayerLevelStart::kFirstBooster)];
        if (!chosen) continue;
        chosen = false;
        // The booster won by the video costs the player none of their own. It leaves the store in the
        // frame that applies it and saves the board with it.
        if (videoBooster_ == b.item) {
            videoBooster_ = -1;
            LayerLevelStart::clearWonVideoBooster();
        } else {
            ItemBoosterButton::useOne(b.item);
        }
        switch (b.item) {
            case kItemPreLevel6: placeBucketTiles(); break;
            case kItemPreLevel5: placeRocketTiles(); break;
            case kItemPreLevel4: placeHintTiles(); break;
            default: useLightningBooster(); break;
        }
        // One booster per call: this arranges the next call, which takes up the search from the
        // top of the table.
        applyPreLevelBoosters(b.pause);
        return;
    }
    // The stored one: a run killed since the video was won still applies it.
    const int video = LayerLevelStart::wonVideoBooster();
    if (LayerLevelStart::isPreLevelBooster(video)) {
        // Marks the won booster as chosen and goes round again, so it passes through the same code
        // as the others; videoBooster_ tells that code not to charge the player for it.
        LayerLevelStart::setSelected(video, true);
        LayerLevelStart::videoFinalBooster = -1;
        videoBooster_ = video;
        applyPreLevelBoosters(0);
        return;
    }
    // Reached when nothing is left to apply. This release opens the board to the player and runs
    // the first dead-board check.
    levelStartDone_ = true;
    showLevelGuides();
    if (levelBar_) levelBar_->showBoosterGuides();
    releaseInput(false);
}

void LayerMahjongGame::showLevelGuides() {
    switch (level_) {
        case 1: LayerGuide::tryShowMatchTwoGuide(pickPairToRemove()); break;
        case 2: LayerGuide::tryShowMahjongFindGuide(); break;
        case 3: LayerGuide::tryShowMahjongFlowerGuide(); break;
        case 16: LayerGuide::tryShowCheckinGuide(firstFreePair()); break;
        case 17: LayerGuide::tryShowMahjongLevelGuide(firstFreePair()); break;
        default: break;
    }
}

// The first pair in the index's order and not a random one, so on levels 16 and 17 the guide can
// point at the pair that dealOnIndex prepared. Empty if there is no free pair.
TileList LayerMahjongGame::firstFreePair() const {
    TileList pairs = findMatchablePairs();
    if (pairs.size() > 2) pairs.resize(2);
    return pairs;
}

// --- the level end

void LayerMahjongGame::showPiggyBankOrWin() {
    TC_INFO("level %d: the board is cleared, %d level coins", level_, LayerLevelBar::coinsCount);
    if ((level_ == 2 || level_ == 3) && LayerGuide::instance) LayerGuide::instance->setVisible(false);
    engine::Node* parent = getParent();
    // The save screen comes first if the piggy bank's time is running, it is not yet full and it
    // has not been bought. It is added to the parent, next to this layer, so nothing is offered
    // without one.
    if (parent && PiggyBankLayer::secondsLeft() >= 1 && PiggyBankLayer::coins() < PiggyBankLayer::fullCoinsCount &&
        !PiggyBankLayer::isBought()) {
        const std::string name = nameOf(kPiggyBankSaveNameId);
        // Already on the screen: a second request for the level's end changes nothing.
        if (parent->getChildByName(name)) return;
        // The save screen goes on to the level-complete screen itself; one that cannot be made must
        // not leave the level without an end.
        if (PiggyBankSaveLayer* save = PiggyBankSaveLayer::create()) {
            parent->addChild(save, 0, name);
            return;
        }
        TC_WARN("level %d: the piggy bank's save screen could not be made", level_);
    }
    showWinScreen();
}

void LayerMahjongGame::showWinScreen() {
    const std::string name = nameOf(kLevelWinNameId);
    // The end can be asked for by more than one path, so the screen's name guards against showing
    // it twice.
    if (getChildByName(name)) return;
    LayerLevelWin* win = LayerLevelWin::create();
    if (!win) {
        TC_ERROR("level %d: the level-complete screen could not be made", level_);
        return;
    }
    addChild(win, 0, name);
    win->startDisplay();
}
