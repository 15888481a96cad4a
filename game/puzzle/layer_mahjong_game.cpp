#include "game/puzzle/layer_mahjong_game.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/easing.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "engine/sprites.h"
#include "engine/touch.h"
#include "engine/widgets.h"
#include "game/merge/scene_merge.h"
#include "game/minigames/layer_magic_pair_start.h"
#include "game/minigames/layer_wish_wheel.h"
#include "game/puzzle/layer_guide.h"
#include "game/puzzle/layer_level_bar.h"
#include "game/puzzle/layer_level_lose.h"
#include "game/puzzle/layer_level_win.h"
#include "game/services/platform_bridge.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/stored_settings.h"
#include "game/services/text_service.h"
#include "game/services/utility_helpers.h"
#include "game/shop/treasure_express_layer.h"

LayerMahjongGame* LayerMahjongGame::instance = nullptr;
int32_t LayerMahjongGame::startTime = 0;
int LayerMahjongGame::levelPlayTimes = 0;
int LayerMahjongGame::changeQuestTmp = 0;
std::vector<int> LayerMahjongGame::configs;
std::vector<SavedTile> LayerMahjongGame::saveData;
int LayerMahjongGame::savedBoardLevel_ = 0;

void LayerMahjongGame::resetStatics() {
    instance = nullptr;
    startTime = 0;
    levelPlayTimes = 0;
    changeQuestTmp = 0;
    configs.clear();
    saveData.clear();
    savedBoardLevel_ = 0;
    LayerLevelBar::coinsCount = 0;
    LayerGuide::instance = nullptr;
    LayerLevelLose::totalTileCount = 0;
}

namespace {

constexpr const char* kSparkleFrame = "template/french/holiday/cont_interacts.png";
constexpr int kLastPlainLookLevel = 30;
// Half-unit grids up to this many cells are indexed; larger or off-grid boards use the direct rule.
constexpr std::size_t kGridCellLimit = 1u << 16;
constexpr int kMaxGridLayer = 63;
// A random pick that must land on a normal tile gives up after this many draws.
constexpr int kPickBound = 1000;

// Float to int without the undefined behaviour of an out-of-range or NaN conversion.
int toInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

// Uniform in 0..bound-1 (bound >= 1), the same on every standard library.
uint32_t drawBelow(std::mt19937& gen, uint32_t bound) {
    const uint32_t threshold = (0u - bound) % bound;
    for (;;) {
        const uint32_t r = static_cast<uint32_t>(gen());
        if (r >= threshold) return r % bound;
    }
}

// A Mersenne twister seeded from the random device: at each position k up to the second-last, swap
// with k + j for a uniform j in 0..count-1-k.
template <class T>
void shuffleFromDevice(std::vector<T>& v) {
    if (v.size() < 2) return;
    std::mt19937 gen(engine::Random::deviceValue());
    for (std::size_t k = 0; k + 1 < v.size(); ++k) {
        const std::size_t j = drawBelow(gen, static_cast<uint32_t>(v.size() - k));
        if (j != 0) std::swap(v[k], v[k + j]);
    }
}

// Twice the value when it is a whole number of half units within the grid's reach.
bool halfUnits(float v, int& out) {
    const float twice = v * 2;
    if (!(std::fabs(twice) <= 1e6f) || std::floor(twice) != twice) return false;
    out = static_cast<int>(twice);
    return true;
}

std::string nameOf(int id) { return getNameTableString(id); }

engine::FiniteTimeAction* sineOutMoveBy(float seconds, float dx) {
    return engine::EaseSineOut::create(engine::MoveBy::create(seconds, {dx, 0}));
}

}  // namespace

// --- the free rule

bool LayerMahjongGame::isLocked(const NodeMahjongTile* tile, const TileList& tiles) {
    if (!tile) return false;
    bool right = false, left = false;
    for (const auto& other : tiles) {
        const NodeMahjongTile* u = other.get();
        if (u == tile) continue;
        const float dx = u->gridX() - tile->gridX();
        const float dy = u->gridY() - tile->gridY();
        if (u->layer() > tile->layer() && std::fabs(dx) <= 0.5f && std::fabs(dy) <= 0.5f) return true;
        if (u->layer() == tile->layer() && std::fabs(dy) <= 0.5f) {
            if (dx == 1.0f) right = true;
            if (dx == -1.0f) left = true;
        }
    }
    return left && right;
}

// Each grid cell holds a bit per layer that has a tile there. A tile is covered when a cell within one
// half unit has a bit above its layer, and closed on a side when a cell two half units away (one tile)
// and within one half unit in y has its own layer's bit. On half-unit positions the float differences
// of the direct rule are exact, so both give the same answer.
std::vector<char> LayerMahjongGame::freeFlags(const TileList& tiles) {
    const std::size_t n = tiles.size();
    std::vector<char> flags(n, 1);
    if (n == 0) return flags;
    struct Spot {
        int x, y, layer;
    };
    std::vector<Spot> spots(n);
    int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
    bool onGrid = true;
    for (std::size_t i = 0; i < n && onGrid; ++i) {
        const NodeMahjongTile* t = tiles[i].get();
        const float layer = t->layer();
        onGrid = halfUnits(t->gridX(), spots[i].x) && halfUnits(t->gridY(), spots[i].y) && layer >= 0 &&
                 layer <= kMaxGridLayer && std::floor(layer) == layer;
        if (!onGrid) break;
        spots[i].layer = static_cast<int>(layer);
        minX = std::min(minX, spots[i].x);
        maxX = std::max(maxX, spots[i].x);
        minY = std::min(minY, spots[i].y);
        maxY = std::max(maxY, spots[i].y);
    }
    // Two cells of margin in x and one in y, so that every neighbour looked at lies inside.
    const std::size_t width = onGrid ? static_cast<std::size_t>(maxX - minX) + 5 : 0;
    const std::size_t height = onGrid ? static_cast<std::size_t>(maxY - minY) + 3 : 0;
    if (!onGrid || width * height > kGridCellLimit) {
        for (std::size_t i = 0; i < n; ++i) flags[i] = isLocked(tiles[i].get(), tiles) ? 0 : 1;
        return flags;
    }
    std::vector<uint64_t> cells(width * height, 0);
    auto at = [&](int x, int y) -> uint64_t& {
        return cells[static_cast<std::size_t>(y - minY + 1) * width + static_cast<std::size_t>(x - minX + 2)];
    };
    for (const Spot& s : spots) at(s.x, s.y) |= uint64_t{1} << s.layer;
    for (std::size_t i = 0; i < n; ++i) {
        const Spot& s = spots[i];
        const uint64_t own = uint64_t{1} << s.layer;
        const uint64_t above = s.layer >= kMaxGridLayer ? 0 : ~((own << 1) - 1);
        uint64_t around = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) around |= at(s.x + dx, s.y + dy);
        if (around & above) {
            flags[i] = 0;
            continue;
        }
        const bool right = ((at(s.x + 2, s.y - 1) | at(s.x + 2, s.y) | at(s.x + 2, s.y + 1)) & own) != 0;
        const bool left = ((at(s.x - 2, s.y - 1) | at(s.x - 2, s.y) | at(s.x - 2, s.y + 1)) & own) != 0;
        flags[i] = right && left ? 0 : 1;
    }
    return flags;
}

// --- searches

int LayerMahjongGame::countFreeTiles(const TileList& tiles) {
    const std::vector<char> flags = freeFlags(tiles);
    return static_cast<int>(std::count(flags.begin(), flags.end(), 1));
}

namespace {
TileList freeTilesOf(const TileList& tiles) {
    const std::vector<char> flags = LayerMahjongGame::freeFlags(tiles);
    TileList out;
    for (std::size_t i = 0; i < tiles.size(); ++i)
        if (flags[i]) out.push_back(tiles[i]);
    return out;
}
}  // namespace

bool LayerMahjongGame::hasMatchablePair(const TileList& tiles) {
    const TileList free = freeTilesOf(tiles);
    for (std::size_t a = 0; a < free.size(); ++a)
        for (std::size_t b = a + 1; b < free.size(); ++b)
            if (free[a]->matches(free[b].get())) return true;
    return false;
}

TileList LayerMahjongGame::findMatchablePairs(const TileList& tiles) {
    const TileList free = freeTilesOf(tiles);
    std::vector<char> used(free.size(), 0);
    TileList pairs;
    for (std::size_t a = 0; a < free.size(); ++a) {
        if (used[a]) continue;
        for (std::size_t b = a + 1; b < free.size(); ++b) {
            if (used[b] || !free[a]->matches(free[b].get())) continue;
            used[a] = used[b] = 1;
            pairs.push_back(free[a]);
            pairs.push_back(free[b]);
            break;
        }
    }
    return pairs;
}

TileList LayerMahjongGame::pickPairToRemove(const TileList& tiles) {
    const TileList pairs = findMatchablePairs(tiles);
    const std::size_t pairCount = pairs.size() / 2;
    if (pairCount >= 2) {
        const std::size_t k = static_cast<std::size_t>(randomInt()) % pairCount;
        return {pairs[2 * k], pairs[2 * k + 1]};
    }
    const TileList free = freeTilesOf(tiles);
    if (free.empty()) return {};
    const engine::Ref<NodeMahjongTile> g = free[static_cast<std::size_t>(engine::Random::cRand()) % free.size()];
    for (const auto& t : tiles)
        if (t.get() != g.get() && t->matches(g.get())) return {t, g};
    return {};
}

TileList LayerMahjongGame::pickSameKindGroup(const TileList& tiles, int n) {
    const std::size_t count = tiles.size();
    if (count == 0 || n < 1) return {};
    const std::vector<char> flags = freeFlags(tiles);
    const int64_t start = randomInt();
    const std::size_t wanted = static_cast<std::size_t>(n - 1);
    TileList group;
    engine::Ref<NodeMahjongTile> anchor;
    auto canJoin = [&](const engine::Ref<NodeMahjongTile>& t) {
        return anchor && group.size() < wanted && t->kind() == anchor->kind() && t.get() != anchor.get() &&
               std::none_of(group.begin(), group.end(), [&](const auto& g) { return g.get() == t.get(); });
    };
    for (int pass = 0; pass < 200; ++pass) {
        for (std::size_t j = 0; j < count; ++j) {
            const std::size_t i = static_cast<std::size_t>((start + static_cast<int64_t>(j)) % static_cast<int64_t>(count));
            const engine::Ref<NodeMahjongTile>& t = tiles[i];
            if (!t->isNormal()) continue;
            if (!flags[i]) {
                if (randomInt() % 100 <= 19 && canJoin(t)) group.push_back(t);
            } else if (!anchor) {
                if (randomInt() % 100 <= 29) anchor = t;
            } else if (pass >= 31 && canJoin(t)) {
                group.push_back(t);
            }
        }
        if (anchor && group.size() >= wanted) break;
    }
    if (anchor) group.push_back(anchor);
    return group;
}

// --- the deal

std::vector<int> LayerMahjongGame::dealKinds(int level, int count) {
    std::vector<int> kinds;
    for (int i = 1; i <= count / 2; ++i) {
        int kind = 0;
        if (level <= 15)
            kind = i % 34;
        else if (level == 16)
            kind = randomInt() % 38;
        else
            kind = randomInt() % 42;
        kinds.push_back(kind);
        kinds.push_back(kind);
    }
    shuffleFromDevice(kinds);
    return kinds;
}

TileList LayerMahjongGame::createDealtTiles(int level, const MahjongLayout& layout) {
    std::size_t total = 0;
    for (const auto& layer : layout) total += layer.size();
    const std::vector<int> kinds = dealKinds(level, static_cast<int>(total));
    // An odd board's last tile has no kind of its own; it shows kind 0.
    if (total % 2) TC_WARN("level %d: %zu tiles, an odd count; the last one gets kind 0", level, total);
    TileList tiles;
    tiles.reserve(total);
    std::size_t k = 0;
    for (const auto& layer : layout) {
        for (const MahjongData& d : layer) {
            NodeMahjongTile* tile = NodeMahjongTile::create(d, k < kinds.size() ? kinds[k] : 0);
            ++k;
            if (tile) tiles.push_back(tile);
        }
    }
    return tiles;
}

float LayerMahjongGame::orderingFactor(int level) {
    if (level <= 10) return 1.0f;
    if (level <= 30) return 0.95f;
    if (level <= 60) return 0.9f;
    if (level <= 100) return 0.85f;
    return 0.5f;
}

TileList LayerMahjongGame::reassignKinds(const TileList& tiles, float factor) {
    // 1. Peel order: the free tiles of what is left, round by round, each round shuffled.
    TileList rest = tiles, peel;
    peel.reserve(tiles.size());
    for (std::size_t round = 0; !rest.empty() && round <= tiles.size(); ++round) {
        const std::vector<char> flags = freeFlags(rest);
        TileList free, locked;
        for (std::size_t i = 0; i < rest.size(); ++i) (flags[i] ? free : locked).push_back(rest[i]);
        // Some tile is always free (the leftmost of the top layer); this only bounds the loop.
        if (free.empty()) {
            TC_ERROR("reassignKinds: no free tile among %zu; they are taken as one round", rest.size());
            free.swap(locked);
        }
        shuffleFromDevice(free);
        peel.insert(peel.end(), free.begin(), free.end());
        rest.swap(locked);
    }

    // 2. One kind per pair, equal kinds grouped, shuffled, then each written twice.
    std::vector<int> grouped;
    for (const auto& t : tiles) {
        if (!t->isNormal()) continue;
        auto first = std::find(grouped.begin(), grouped.end(), t->kind());
        if (first == grouped.end())
            grouped.push_back(t->kind());
        else
            grouped.insert(first + 1, t->kind());
    }
    std::vector<int> pairKinds;
    for (std::size_t i = 0; i < grouped.size(); i += 2) pairKinds.push_back(grouped[i]);
    shuffleFromDevice(pairKinds);
    std::vector<int> kinds;
    for (int k : pairKinds) {
        kinds.push_back(k);
        kinds.push_back(k);
    }

    // 3. Mix up the part of the list beyond the factor.
    const std::size_t n = kinds.size();
    for (std::size_t j = 0; j < n; ++j) {
        if (factor < static_cast<float>(j) / static_cast<float>(n)) {
            const std::size_t other = j + static_cast<std::size_t>(engine::Random::cRand()) % (n - j);
            std::swap(kinds[j], kinds[other]);
        }
    }

    // 4. The normal tiles of the peel order take the kinds in order.
    TileList order;
    std::size_t next = 0;
    for (const auto& t : peel) {
        if (!t->isNormal()) continue;
        if (next < n) t->setKind(kinds[next++]);
        t->refresh();
        order.push_back(t);
    }
    return order;
}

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
    e.columns = toInt((maxX - minX) * 2 + 2);
    e.rows = toInt((maxY - minY) * 2 + 2);
    e.centreX = (maxX + minX) / 2;
    e.centreY = (maxY + minY) / 2;
    const float byHeight = (visible.height - 220) / static_cast<float>(e.rows) / 111;
    const float byWidth =
        (visible.width - 50 - 4 * static_cast<float>(layerCount)) / static_cast<float>(e.columns) / 88;
    e.scale = std::min(byHeight, std::min(byWidth, kMaxScale));
    return e;
}

// --- saved board and settings

bool LayerMahjongGame::hasSavedBoard() {
    saveData.clear();
    changeQuestTmp = 0;
    savedBoardLevel_ = 0;
    const int level = LevelStore::currentLevel();
    const SavedBoardRead read = decodeSavedBoard(engine::SettingsStore::instance().getString(kSavedBoardKey, ""), level);
    if (read.hasHeader) {
        LayerLevelBar::coinsCount = read.board.coins;
        changeQuestTmp = read.board.questCount;
    }
    if (!read.valid) return false;
    saveData = read.board.tiles;
    savedBoardLevel_ = level;
    return true;
}

// The quest keeps its own pending count once it is built; until then the count restored with the
// board is carried over unchanged. A fresh board starts from none: what hasSavedBoard read belongs to
// a board that was not resumed.
int LayerMahjongGame::questPendingCount() const { return restored_ ? changeQuestTmp : 0; }

void LayerMahjongGame::saveBoard() {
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
    if (configs.empty()) loadConfigs();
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
    configs[static_cast<std::size_t>(slot)] = value;
    saveConfigs();
}

// --- set-up

bool LayerMahjongGame::init() {
    if (!Layer::init()) return false;
    instance = this;
    if (mayShowInterstitial()) sendMessageToJava(kMessageLevelStartAd);
    loadConfigs();
    startTime = secondsNow();
    level_ = LevelStore::currentLevel();
    const bool loaded = LevelStore::loadLevel(level_);
    hintsLeft_ = 0;
    levelPlayTimes = std::clamp(readStoredInt("level_play_times", 0), 0, INT_MAX - 1) + 1;

    visible_ = engine::Director::instance().getVisibleSize();
    if (engine::Node* boardLayout = engine::Layout::loadNode(nameOf(kBoardLayoutId))) addChild(boardLayout, 2);
    if (engine::Node* overlay = engine::Layout::loadNode(nameOf(kOverlayLayoutId))) {
        addChild(overlay, 2);
        inputBlocker_ = engine::Layout::child<engine::Widget>(overlay, nameOf(kInputBlockerId));
    }
    setInputBlocked(true);

    rocket_ = engine::Node::create();
    board_ = engine::Node::create();
    effects_ = engine::Node::create();
    addChild(rocket_);
    addChild(board_);
    addChild(effects_);

    // Only a board saved for this very level is resumed; anything else is dealt afresh.
    const bool resumes = !saveData.empty() && savedBoardLevel_ == level_;
    levelBar_ = LayerLevelBar::create(resumes);
    if (levelBar_) addChild(levelBar_);

    std::size_t fileTiles = 0;
    for (const auto& layer : LevelStore::mahjongDatas) fileTiles += layer.size();
    if (!loaded || fileTiles < 2) {
        if (loaded) TC_ERROR("level %d: the level file holds %zu tiles, too few to play", level_, fileTiles);
        leaveUnplayableLevel();
        return true;
    }
    dealBoard(resumes);

    if (LayerGuide* guide = LayerGuide::create()) addChild(guide, 1);
    applyPreLevelBoosters(0.7f);
    if (levelBar_) levelBar_->setTilesLeft(static_cast<int>(tiles_.size()));
    playSoundEffect("aad_pla_seafood");
    return true;
}

LayerMahjongGame::~LayerMahjongGame() {
    if (instance == this) instance = nullptr;
}

void LayerMahjongGame::onEnter() {
    Layer::onEnter();
    if (!dealt_ || listener_) return;
    listener_ = engine::TouchListener::create();
    listener_->swallowTouches = true;
    listener_->onBegan = [this](const engine::Touch& t) { return onTouchBegan(t); };
    engine::TouchDispatcher::instance().addListenerWithSceneGraphPriority(listener_.get(), this);
}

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
    scheduleOnce([](float) { engine::NotificationCenter::instance().post("go_to_level"); }, 0.0f, "leave_level");
}

void LayerMahjongGame::addTile(NodeMahjongTile* tile) {
    if (!tile) return;
    board_->addChild(tile, toInt(tile->layer()));
    tiles_.push_back(tile);
}

void LayerMahjongGame::dealBoard(bool resumes) {
    if (resumes)
        restoreBoard();
    else
        dealFreshBoard(LevelStore::mahjongDatas);
    // A saved board is used once: a later level never deals it.
    saveData.clear();
    savedBoardLevel_ = 0;
    dealt_ = true;
    LayerLevelLose::totalTileCount = static_cast<int>(tiles_.size());
}

void LayerMahjongGame::dealFreshBoard(const MahjongLayout& layout) {
    layerCount_ = static_cast<int>(layout.size());
    for (const auto& tile : createDealtTiles(level_, layout)) addTile(tile.get());
    layOutBoard();
    refreshLockedLook(false);
    reassignKinds(orderingFactor(level_));
    if (level_ == 16 || level_ == 17) {
        const TileList pairs = findMatchablePairs();
        if (pairs.size() >= 2) {
            const int first = level_ == 16 ? 34 : 38;
            pairs[0]->setKind(first);
            pairs[1]->setKind(first + 1);
            pairs[0]->refresh();
            pairs[1]->refresh();
        }
    }
    placeEventItems();
}

void LayerMahjongGame::restoreBoard() {
    layerCount_ = 0;
    for (const SavedTile& s : saveData) {
        const MahjongData data{s.x, s.y, s.layer};
        NodeMahjongTile* tile = s.type == kTileNormal ? NodeMahjongTile::create(data, s.kind) : createBoosterTile(s.type);
        if (!tile) continue;
        tile->setGridData(data);
        addTile(tile);
        layerCount_ = std::max(layerCount_, toInt(s.layer));
    }
    restored_ = true;
    layOutBoard();
    refreshLockedLook(false);
}

void LayerMahjongGame::layOutBoard() {
    extent_ = computeExtent(tiles_, visible_, layerCount_);
    dealtColumns_ = extent_.columns;
    dealtRows_ = extent_.rows;
    for (const auto& t : tiles_) {
        t->setPosition(screenPosition(t.get()));
        t->setScale(extent_.scale);
        t->setLocalZOrder(drawingOrder(t.get()));
    }
}

engine::Vec2 LayerMahjongGame::screenPosition(const NodeMahjongTile* t) const {
    const float s = extent_.scale;
    return {visible_.width / 2 + 176 * s * (t->gridX() - extent_.centreX) - 8 * s * t->layer(),
            visible_.height / 2 - 228 * s * (t->gridY() - extent_.centreY) + 20 * s * t->layer()};
}

int LayerMahjongGame::drawingOrder(const NodeMahjongTile* t) const {
    return toInt(static_cast<double>(t->layer()) * extent_.columns * extent_.rows + toInt(2 * t->gridX()) +
                 toInt(2 * t->gridY()));
}

bool LayerMahjongGame::isInputBlocked() const { return inputBlocker_ && inputBlocker_->isEnabled(); }

void LayerMahjongGame::setInputBlocked(bool blocked) {
    if (inputBlocker_) inputBlocker_->setEnabled(blocked);
}

// --- the board's looks and zoom

void LayerMahjongGame::reassignKinds(float factor) { reassignKinds(tiles_, factor); }

void LayerMahjongGame::refreshLockedLook(bool sparkles) {
    if (level_ > kLastPlainLookLevel && !flashUsed_) return;
    const std::vector<char> flags = freeFlags(tiles_);
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        tiles_[i]->setLocked(!flags[i]);
        if (flags[i] && sparkles && level_ > kLastPlainLookLevel) addSparkle(tiles_[i].get());
    }
}

void LayerMahjongGame::addSparkle(NodeMahjongTile* tile) {
    engine::Sprite* sparkle = engine::Sprite::createWithSpriteFrameName(kSparkleFrame);
    if (!sparkle) return;
    sparkle->setAnchorPoint({0.5f, 0.5f});
    sparkle->setPosition(0, 0);
    sparkle->setScale(0.2f);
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
    if (std::abs(e.columns - extent_.columns) <= 2 && std::abs(e.rows - extent_.rows) < 5) return;
    extent_ = e;
    for (const auto& t : tiles_) {
        t->runAction(engine::EaseSineOut::create(engine::Spawn::create({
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
            for (int pick = 0; pick < kPickBound && !tile; ++pick) {
                NodeMahjongTile* t = tiles_[static_cast<std::size_t>(randomInt()) % tiles_.size()].get();
                if (t->isNormal()) tile = static_cast<NodeNormalTile*>(t);
            }
            if (!tile) return;
            if (!tile->hasNoTicket()) continue;
            tile->setTickets(ev.ticket, ev.minCount + randomInt() % (ev.maxCount - ev.minCount + 1));
            tile->refresh();
            ++placed;
        }
    }
}

// --- hints and the dead board

void LayerMahjongGame::showHint() {
    if (hintsLeft_ <= 0) return;
    --hintsLeft_;
    const TileList pairs = findMatchablePairs();
    if (pairs.empty()) return;
    const std::size_t k = static_cast<std::size_t>(engine::Random::cRand()) % (pairs.size() / 2);
    const int z = layerCount_ * extent_.columns * extent_.rows;
    pairs[2 * k]->setHintHighlight(true, z);
    pairs[2 * k + 1]->setHintHighlight(true, z);
}

void LayerMahjongGame::checkDeadBoard() {
    if (tiles_.empty()) return;
    showHint();
    if (hasMatchablePair()) return;
    if (countFreeTiles() == 1 && tiles_.size() >= 2) {
        const TileList pair = pickPairToRemove();
        if (pair.size() == 2) matchTiles(pair[0].get(), pair[1].get());
        return;
    }
    if (tiles_.size() == 1) {
        const engine::Ref<NodeMahjongTile> last = tiles_[0];
        tiles_.clear();
        last->removeFromParent();
        if (levelBar_) levelBar_->setTilesLeft(0);
        showPiggyBankOrWin();
        return;
    }
    if (!isInputBlocked()) shuffleForFree();
}

// --- the player's move

bool LayerMahjongGame::onTouchBegan(const engine::Touch& touch) {
    if (!dealt_) return false;
    const engine::Vec2 p = board_->convertToNodeSpace(touch.location);
    NodeMahjongTile* hit = nullptr;
    for (auto it = tiles_.rbegin(); it != tiles_.rend() && !hit; ++it)
        if ((*it)->touchBox().containsPoint(p)) hit = it->get();
    if (!hit) return false;
    TC_INFO("click %.1f, %.1f, %.1f", hit->layer(), hit->gridX(), hit->gridY());
    if (isLocked(hit, tiles_)) {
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
    tile->setPosition(screenPosition(tile));
    tile->runAction(engine::Sequence::create({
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
    const engine::Ref<NodeMahjongTile> keep = tile;
    if (tile->isNormal()) {
        selection_.push_back(tile);
    } else {
        takeOffList(tile);
        fireSpecialTile(tile);
    }
    tile->setSelected(true, true, extent_.scale);
}

void LayerMahjongGame::takeOffList(NodeMahjongTile* tile) {
    tiles_.erase(std::remove(tiles_.begin(), tiles_.end(), tile), tiles_.end());
}

// The move in its smallest form: the pair leaves the board at once, without the flight, the combo,
// the coins, the quest count and the ticket flights that come with the matching's own work.
void LayerMahjongGame::matchTiles(NodeMahjongTile* a, NodeMahjongTile* b) {
    if (!a || !b || a == b) return;
    const engine::Ref<NodeMahjongTile> first = a, second = b;
    takeOffList(a);
    takeOffList(b);
    selection_.erase(std::remove_if(selection_.begin(), selection_.end(),
                                    [&](const auto& t) { return t == a || t == b; }),
                     selection_.end());
    removed_.push_back(first);
    removed_.push_back(second);
    const bool emptied = tiles_.empty();
    autoZoom();
    const int top = layerCount_ * dealtColumns_ * dealtRows_;
    a->setHintHighlight(false, top + 1);
    b->setHintHighlight(false, top + 2);
    refreshLockedLook(false);
    a->removeFromParent();
    b->removeFromParent();
    if (levelBar_) levelBar_->setTilesLeft(static_cast<int>(tiles_.size()));
    saveBoard();
    if (!tiles_.empty())
        checkDeadBoard();
    else if (emptied)
        showPiggyBankOrWin();
}

// --- boosters

void LayerMahjongGame::fireSpecialTile(NodeMahjongTile* tile) {
    switch (tile->type()) {
        case kTileHint: useHintBooster(); break;
        case kTileRocket: useRocketBooster(2); break;
        case kTileBucket: useBucketTile(tile); break;
        default: break;
    }
}

void LayerMahjongGame::useHintBooster() {
    playSoundEffect("aad_lou_macao");
    const int before = hintsLeft_;
    hintsLeft_ = before > INT_MAX - 2 ? INT_MAX : before + 2;
    if (before <= 0) showHint();
}

// Smallest form: without the flash's own effect; the sparkles and the locked look follow 1.5 s later.
void LayerMahjongGame::useFlashBooster() {
    playSoundEffect("aad_afr_multi_thread");
    flashUsed_ = true;
    scheduleOnce([this](float) { refreshLockedLook(true); }, 1.5f, "flash_booster");
}

// Smallest form: the pairs go at once, without the rocket's effect and pauses.
void LayerMahjongGame::useRocketBooster(int pairs) {
    for (int i = 0; i < pairs && !tiles_.empty(); ++i) {
        const TileList pair = pickPairToRemove();
        if (pair.size() == 2) matchTiles(pair[0].get(), pair[1].get());
    }
}

// Smallest form: the kinds change at once, without the bucket's flight.
void LayerMahjongGame::useBucketTile(NodeMahjongTile*) {
    const std::vector<char> flags = freeFlags(tiles_);
    int counts[NodeMahjongTile::kKindCount] = {};
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        const int kind = tiles_[i]->kind();
        if (flags[i] && tiles_[i]->isNormal() && kind >= 0 && kind < NodeMahjongTile::kKindCount) ++counts[kind];
    }
    const int most = static_cast<int>(std::max_element(std::begin(counts), std::end(counts)) - std::begin(counts));
    NodeMahjongTile* firstTaken = nullptr;
    for (auto it = tiles_.rbegin(); it != tiles_.rend(); ++it) {
        NodeMahjongTile* t = it->get();
        if (!t->isNormal()) continue;
        if (!firstTaken) {
            if (t->kind() == most) continue;
            firstTaken = t;
        } else if (t->kind() == firstTaken->kind()) {
            t->setKind(most);
            t->refresh();
            break;
        }
    }
    if (firstTaken) {
        firstTaken->setKind(most);
        firstTaken->refresh();
        playSoundEffect("aad_sno_inline");
    }
}

// Smallest form: new kinds by peel order and the board saved, without the flight of the tiles.
void LayerMahjongGame::shuffleForFree() {
    reassignKinds(1.0f);
    saveBoard();
}

// Smallest form: no booster can be chosen before a level yet, so the sequence goes straight to its
// end: the board takes touches, and a board with one free tile plays its only move.
void LayerMahjongGame::applyPreLevelBoosters(float delay) {
    scheduleOnce(
        [this](float) {
            setInputBlocked(false);
            if (countFreeTiles() == 1 && tiles_.size() >= 2) {
                const TileList pair = pickPairToRemove();
                if (pair.size() == 2) matchTiles(pair[0].get(), pair[1].get());
            }
        },
        delay + 0.1f, "pre_level_boosters");
}

// --- the level end

// Smallest form: the piggy bank's save screen comes with the piggy bank; the level-complete screen
// follows at once.
void LayerMahjongGame::showPiggyBankOrWin() {
    if ((level_ == 2 || level_ == 3) && LayerGuide::instance) LayerGuide::instance->setVisible(false);
    showWinScreen();
}

void LayerMahjongGame::showWinScreen() {
    const std::string name = nameOf(kLevelWinNameId);
    if (getChildByName(name)) return;
    if (LayerLevelWin* win = LayerLevelWin::create()) addChild(win, 0, name);
}
