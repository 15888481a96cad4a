#pragma once
// The merge event's customer orders: each wants two board items and pays a reward. The order book
// (tiers, draws, the stored list, the four-hour refresh) lives in statics; the screen lists the cards.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/node.h"
#include "game/minigames/event_popup.h"

namespace engine {
class ScrollView;
class Sprite;
class Text;
}  // namespace engine

inline constexpr int kMostMergeOrders = 7;

struct MergeOrderData {
    int32_t rewardItem = 0;
    int32_t rewardCount = 0;
    int32_t wantType1 = 0;
    int32_t wantType2 = 0;
    int32_t wantLevel1 = 0;
    int32_t wantLevel2 = 0;
    // Computed from the held items, never stored.
    int32_t heldCount1 = 0;
    int32_t heldCount2 = 0;
    bool sameWants() const { return wantType1 == wantType2 && wantLevel1 == wantLevel2; }
    // Both wants held; one item wanted twice needs two.
    bool canDeliver() const {
        if (sameWants()) return heldCount1 >= 2;
        return heldCount1 >= 1 && heldCount2 >= 1;
    }
};

// One order's card on the orders screen, attached to its slot.
class ItemMergeOrderCard : public engine::Node {
public:
    static ItemMergeOrderCard* create() { return engine::makeObject<ItemMergeOrderCard>(); }
    const char* typeName() const override { return "ItemMergeOrderCard"; }
    // Loads the card's layout into cardNode; the card shows order (none: hidden).
    static ItemMergeOrderCard* attach(engine::Node* cardNode, MergeOrderData* order);
    void refresh();
    void refreshWith(MergeOrderData* order) {
        order_ = order;
        refresh();
    }
    // Shows the reward flying to the coin counter; journalEntry is the delivery's claim (0 for stones).
    void flyReward(engine::Node* scene, engine::Vec2 to, int journalEntry);

    engine::Node* cardNode() const { return node_; }
    engine::Button* deliverButton() const { return button_; }
    engine::Text* caption() const { return caption_; }
    engine::Text* heldLabel(int i) const { return held_[static_cast<std::size_t>(i)]; }
    engine::Sprite* picture(int i) const { return pictures_[static_cast<std::size_t>(i)]; }
    engine::Node* rewardHolder() const { return rewardHolder_; }
    const MergeOrderData* order() const { return order_; }

private:
    engine::Node* node_ = nullptr;
    engine::Button* button_ = nullptr;
    engine::Text* caption_ = nullptr;
    std::array<engine::Sprite*, 2> pictures_{};
    std::array<engine::Text*, 2> held_{};
    engine::Node* rewardHolder_ = nullptr;
    MergeOrderData* order_ = nullptr;
};

class LayerMergeOrder : public EventPopup {
public:
    static constexpr const char* kNodeName = "LayerMergeOrder";
    static constexpr int kRefreshPrice = 500;
    static constexpr float kCardPitch = 204.18f;
    static constexpr float kTopCardY = 1338.0f;
    static constexpr const char* kOrdersKey = "merge_order_datas";
    static constexpr const char* kEndKey = "merge_order_end";
    static constexpr int kPeriodSeconds = 14400;
        static constexpr int kNumbersPerOrder = 6;
    // Rewards 29, 30 and 31 are magic stones of level 1, 2 and 3 placed on the board.
    static constexpr int kFirstStoneReward = 29;
    static constexpr int kLastStoneReward = 31;
    static constexpr int kCoinsReward = 14;

    struct RewardTable {
        std::vector<int> items;
        std::vector<int> counts;
    };
    // The reward table of an order level; null for a level without one (13, or outside 7..14).
    static const RewardTable* rewardTable(int level);
    static bool isStoneReward(int item) { return item >= kFirstStoneReward && item <= kLastStoneReward; }

    static inline std::vector<MergeOrderData> datas;

    static int unlockedOrderCount();
    static void generateOrders();
    static void setOrderDataByLevel(int level, MergeOrderData& order, const std::vector<int>& items,
                                    const std::vector<int>& counts);
    static void loadOrders();
    static int refreshSecondsLeft();
    static void resetProgress();
    // Forgets the held list (a fresh start of the game's statics).
    static void resetStatics() { datas.clear(); }

    // The level an ordinary order of the seven-order tier gets from a draw d in 7..14: 13 has no table
    // and is served by level 7; -1 for 12, which is drawn again.
    static int sevenTierLevel(int d);
    // The stored text: six numbers per order joined by "*".
    static std::string formatOrders(const std::vector<MergeOrderData>& orders);
    // False when the text holds no list (10 characters or fewer, 17 pieces or fewer); pieces read as
    // atoi does.
    static bool parseOrders(const std::string& text, std::vector<MergeOrderData>& out);
    // An order that the draws can give: its reward, count, types and levels come from the tables.
    static bool isValidOrder(const MergeOrderData& order);
    static void saveOrders();

    // What a delivery did.
    enum class Delivery { Delivered, NotHeld, NoRoom, NoOrder };
    // Delivers order o in this frame: takes both wanted items (board first, then storage), places the
    // stones it pays on the board (saved) or claims its other reward in the journal (coinsEntry /
    // itemEntry get the entry id, 0 for stones). Nothing is taken unless everything wanted is at hand
    // and the stones fit.
    static Delivery deliver(int o, int* journalEntry);

    // The screen open on parent, or a new one added there under "LayerMergeOrder".
    static LayerMergeOrder* openOn(engine::Node* parent);
    static LayerMergeOrder* create() { return engine::makeObject<LayerMergeOrder>(); }
    bool init() override;
    const char* typeName() const override { return "LayerMergeOrder"; }
    void refresh();
    void onTick(float dt);
    void onButton(engine::Widget* sender, engine::TouchEventType type);

    ItemMergeOrderCard* card(int slot) const { return cards_[static_cast<std::size_t>(slot)]; }
    engine::Node* slot(int i) const { return slots_[static_cast<std::size_t>(i)]; }
    engine::Button* closeButton() const { return closeButton_; }
    engine::Button* refreshButton() const { return refreshButton_; }
    engine::Text* timerLabel() const { return timerLabel_; }
    engine::ScrollView* scrollView() const { return scroll_; }

private:
    void close(const char* cue);
    void deliverSlot(int o);

    std::array<engine::Node*, kMostMergeOrders> slots_{};
    std::array<ItemMergeOrderCard*, kMostMergeOrders> cards_{};
    engine::Button* closeButton_ = nullptr;
    engine::Button* refreshButton_ = nullptr;
    engine::Text* timerLabel_ = nullptr;
    engine::ScrollView* scroll_ = nullptr;
};
