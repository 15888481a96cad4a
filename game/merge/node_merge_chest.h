#pragma once
// The merge event's chest buttons (one controller per kind, one shown at a time) and the stored chest
// and ticket counts. Opening a chest spawns items on the board; every 15 tickets become a chest of
// kind 0 when the scene opens.
#include <array>
#include <string>

#include "engine/node.h"

class LayerMergeBoard;
namespace engine {
class Widget;
class Timeline;
class Text;
}  // namespace engine

class NodeMergeChest : public engine::Node {
public:
    static constexpr const char* kCountKeyPrefix = "merge_chest_count";
    static constexpr const char* kTicketKey = "merge_ticket";
    static constexpr const char* kChangedNotification = "merge_chest_changed";
    static constexpr int kTicketsPerChest = 15;

    // "merge_chest_count" followed by the kind.
    static std::string countKey(int kind);
    // The stored count of the kind: 2 for kind 0 and 0 for the others when nothing is stored.
    static int count(int kind);
    // max(0, count + n), stored, then "merge_chest_changed".
    static void addChests(int n, int kind);
    // 2, 0 and 0 (a new window).
    static void resetProgress();
    static int ticketCount();
    static void addTickets(int n);
    // Items spawned and their highest level by kind.
    static int itemsOf(int kind);
    static int maxLevelOf(int kind);

    static constexpr float kCountDropSeconds = 1.8f;
    static constexpr float kTicketFlightDelay = 0.5833333f;

    // What the chest labels show beside the stored counts while an animation still shows an earlier
    // state: a chest taken at its opening stays on the label until the lid has played, and chests made
    // of tickets join it when their flight lands. Zero on a new scene.
    static inline std::array<int, 3> shownOffset{};
    // The count a kind's label shows.
    static int shownCount(int kind);
    // While a lid plays or chests made of tickets fly in.
    static bool isAnimating();

    static NodeMergeChest* create() { return engine::makeObject<NodeMergeChest>(); }
    ~NodeMergeChest() override;
    const char* typeName() const override { return "NodeMergeChest"; }
    // Binds the chest node of a kind; added to the scene under "ItemBlueChest".
    static NodeMergeChest* bind(engine::Node* chestNode, engine::Node* scene, int kind);
    void setBoard(LayerMergeBoard* board) { board_ = board; }
    void refresh();
    void onButton(engine::Widget* sender, int type);
    void convertTicketsToChests();

    int kind() const { return kind_; }
    engine::Node* chestNode() const { return node_; }
    engine::Widget* button() const { return button_; }
    engine::Text* label() const { return label_; }
    engine::Timeline* timeline() const { return timeline_; }

private:
    void flyTicketChests(int n);

    int kind_ = 0;
    engine::Node* node_ = nullptr;
    engine::Timeline* timeline_ = nullptr;
    engine::Text* label_ = nullptr;
    engine::Widget* button_ = nullptr;
    engine::Node* scene_ = nullptr;
    LayerMergeBoard* board_ = nullptr;
};
