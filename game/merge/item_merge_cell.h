#pragma once
// One cell of the merge board with the item it holds, and the item tables: chains, top levels,
// sprites, prices, bubble sources and the magic stone's copy limits. A bubble is a copy of a freshly
// merged item that floats for 60 s; its end times are kept in "merge_bubbles".
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/object.h"
#include "engine/touch.h"

class LayerMergeBoard;

namespace engine {
class Sprite;
class Event;
}  // namespace engine

// The chains; 0 is an empty cell.
enum MergeItemType : int {
    kMergeEmpty = 0,
    kMergeSand = 1,
    kMergeChair = 2,
    kMergeCoconut = 3,
    kMergeFlower = 4,
    kMergeFood = 5,
    kMergeBuilding = 6,
    kMergeVacation = 7,
    kMergeTasty = 8,
    kMergeShell = 9,
    kMergeApparel = 10,
    kMergeSwimring = 11,
    kMergeSeaside = 12,
    kMergeTreasure = 13,
    kMergeAdventure = 14,
    kMergeMagicStone = 15,
};

// One owned item as the orders count them: {type, level, 1}.
struct MergeItemData {
    int32_t type = 0;
    int32_t level = 0;
    int32_t count = 1;
    bool operator==(const MergeItemData&) const = default;
};

class ItemMergeCell : public engine::Node {
public:
    static constexpr int kTypeCount = 16;
    static constexpr int kLevelCount = 17;  // levels 0..16
    static constexpr int kBubbleSeconds = 60;
    static constexpr const char* kBubblesKey = "merge_bubbles";
    static constexpr const char* kFrameList = "odbc/hey.plist";
    static constexpr const char* kNullFrame = "odbc/hey/null.png";
    static constexpr const char* kBuildCheckFrame = "odbc/wolf/holi_associative.png";

    static const std::array<int, kTypeCount> maxLevels;
    static const std::array<const char*, kTypeCount> names;
    static const std::array<int, kLevelCount> buyPrices;
    static const std::array<int, kLevelCount> sellPrices;

    // "odbc/hey/<type>_<chain><level>.png"; "odbc/hey/null.png" for type 0 or a level below 1.
    static std::string spriteName(int type, int level);
    static bool isBubbleSource(int type, int level);
    // Puts the frame of every chain and level (and the empty picture) into the frame cache, once.
    static void addSpriteFrames();
    // The chains the board draws from at the current build (LayerMergeBuild::unlockedChainCount).
    static int openChainCount();
    // The highest level a magic stone of this level copies (8, 10, 12; 0 for other levels).
    static int stoneCopyLimit(int stoneLevel);
    // Text id of a chain's name (449 + type).
    static int chainNameTextId(int type) { return 449 + type; }

    // Bubble records: {col, row, end in secondsNow}.
    struct BubbleRecord {
        int32_t col = 0;
        int32_t row = 0;
        int32_t end = 0;
    };
    static inline std::vector<BubbleRecord> bubblesEndTime;
    static void loadBubbles();
    static void saveBubbles();
    static void addBubbleRecord(int col, int row, int seconds);
    static void removeBubbleRecord(int col, int row);
    static void dropExpiredBubbles();
    // end - now for a live record of the cell (0..60), else 0.
    static int bubbleSecondsLeft(int col, int row);
    static bool hasLiveBubbleRecord(int col, int row);
    static void moveBubbleRecord(int fromCol, int fromRow, int toCol, int toRow);

    static ItemMergeCell* create() { return engine::makeObject<ItemMergeCell>(); }
    bool init() override;
    void onEnter() override;
    void onExit() override;
    ~ItemMergeCell() override;
    const char* typeName() const override { return "ItemMergeCell"; }

    void initCell(int type, int level, LayerMergeBoard* board, int col, int row);
    void set(int type, int level);
    void refresh();
    void clear();
    void setBubble(bool on, bool keepRecord, int seconds);
    void popBubble();
    bool isBubble() const { return bubble_; }
    void showMergeHighlight();
    void hideMergeHighlight();
    void returnToCell();
    void pulseHint();
    // The merge result in place (plays the level-up); false when there is none.
    bool levelUp();

    int type() const { return type_; }
    int level() const { return level_; }
    int col() const { return col_; }
    int row() const { return row_; }
    bool isEmpty() const { return type_ == kMergeEmpty; }
    LayerMergeBoard* board() const { return board_; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    engine::Sprite* sprite() const { return sprite_; }
    engine::Vec2 boardPosition() const;

private:
    void onTick(float dt);

    LayerMergeBoard* board_ = nullptr;
    int col_ = 0;
    int row_ = 0;
    int type_ = kMergeEmpty;
    int level_ = 0;
    bool bubble_ = false;
    engine::Sprite* sprite_ = nullptr;
    engine::Ref<engine::TouchListener> touch_;
    engine::Vec2 touchStart_;
    int ticks_ = 0;
};
