#pragma once
// One cell of the wonder deals: the deal it shows (its items twice, in the preview face and in the face
// with the buy button), its price on both faces and its button. Only the current cell (cell 0) takes
// its deal; a preview cell's button does nothing.
#include <array>

#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"

class WonderDealsLayer;

class WonderDealsItem : public engine::Node {
public:
    static constexpr int kTimelineId = 261;
    static constexpr const char* kNodeName = "WonderDealsItem";
    // The name of a free deal's flying items on the cell.
    static constexpr const char* kFlightName = "dealFlight";
    static constexpr int kPanels = 2;
    // The frames of the cell's timeline: the preview look, the last preview's look, the current deal's.
    static constexpr int kPreviewFrame = 0;
    static constexpr int kLastPreviewFrame = 1;
    static constexpr int kCurrentFrame = 150;

    static WonderDealsItem* create() { return engine::makeObject<WonderDealsItem>(); }
    const char* typeName() const override { return "WonderDealsItem"; }

    // Runs the cell's timeline on the node at frame 0, adds itself to layer, finds the panels, the
    // groups, the price labels and the button, and refreshes. False (logged) when a part is missing.
    bool attachToNode(engine::Node* cellNode, WonderDealsLayer* layer);
    void setDeal(int index, bool current) {
        index_ = index;
        current_ = current;
    }
    // The deal's items in the group of its size, on both faces; both prices; the current or preview look.
    void refresh();
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);
    // The buy acts again (its purchase was delivered).
    void unlockBuy() { buyLocked_ = false; }

    int index() const { return index_; }
    bool isCurrent() const { return current_; }
    bool isBuyLocked() const { return buyLocked_; }
    engine::Node* cellNode() const { return cell_; }
    engine::Timeline* timeline() const { return timeline_.get(); }
    engine::Button* button() const { return button_; }
    // Panel 0 is the preview face, 1 the face with the button.
    engine::Text* priceLabel(int panel) const { return panels_[static_cast<std::size_t>(panel & 1)].price; }
    // The group of n items (1, 2 or 4) of a panel, and its slot k.
    engine::Node* group(int panel, int n) const;
    engine::Node* slot(int panel, int n, int k) const;

private:
    struct Panel {
        engine::Node* node = nullptr;
        // Node1, Node2, Node4.
        std::array<engine::Node*, 3> groups{};
        std::array<std::array<engine::Node*, 4>, 3> slots{};
        engine::Text* price = nullptr;
    };
    bool findPanel(Panel& panel, engine::Node* face);
    void takeFree();
    void buy();
    // The reward effect of item k of n: from its slot on the button's face it jumps into a row across
    // the screen, rests, and flies off to the top corner.
    void flyItem(int k, int n, int item, int count);

    WonderDealsLayer* layer_ = nullptr;  // our parent
    engine::Node* cell_ = nullptr;
    engine::Ref<engine::Timeline> timeline_;
    std::array<Panel, kPanels> panels_{};
    engine::Button* button_ = nullptr;
    int index_ = 0;
    bool current_ = false;
    bool buyLocked_ = false;
};
