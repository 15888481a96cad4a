#pragma once
// The merge event's shop: a chest of kind 0 for 4000 coins and three real-money packs (slots 23 to 25),
// one of them at a discount offered for 24 hours and withheld for the next 24.
#include <array>

#include "engine/node.h"
#include "game/minigames/event_popup.h"

namespace engine {
class Widget;
class Text;
class Timeline;
}  // namespace engine

// The tip bubble of the shop's info buttons.
class NodeMergeItemTip : public engine::Node {
public:
    static NodeMergeItemTip* create() { return engine::makeObject<NodeMergeItemTip>(); }
    bool init() override;
    const char* typeName() const override { return "NodeMergeItemTip"; }
    void showTip(const std::string& text);
    engine::Text* label() const { return label_; }
    engine::Timeline* timeline() const { return timeline_.get(); }

private:
    engine::Text* label_ = nullptr;
    engine::Ref<engine::Timeline> timeline_;
};

class LayerMergeStore : public EventPopup {
public:
    static constexpr const char* kNodeName = "LayerMergeStore";
    static constexpr const char* kDiscountKey = "merge_store_disconut";
    static constexpr int kChestPrice = 4000;
    static constexpr int kWindowSeconds = 86400;
    static constexpr float kFlightSeconds = 1.25f;

    static int secondsLeft();
    // The store open on parent, or a new one added there at z 0 under "LayerMergeStore".
    static LayerMergeStore* openOn(engine::Node* parent);
    // The open store, or null.
    static inline LayerMergeStore* instance = nullptr;

    static LayerMergeStore* create() { return engine::makeObject<LayerMergeStore>(); }
    bool init() override;
    ~LayerMergeStore() override;
    const char* typeName() const override { return "LayerMergeStore"; }
    void refresh();
    void onTick(float dt);
    void onButton(engine::Widget* sender, engine::TouchEventType type);
    // A pack was delivered: the buy buttons act again.
    void unlockPurchases() { buyLocked_ = false; }
    // For the scripted player: tags 0..7.
    engine::Widget* button(int tag) const;
    engine::Text* counterLabel() const { return counterLabel_; }
    engine::Text* countdownLabel() const { return countdownLabel_; }
    engine::Node* inWindowNode() const { return inWindow_; }
    engine::Node* outOfWindowNode() const { return outOfWindow_; }
    // The chests bought whose flight has not landed yet.
    int chestsInFlight() const { return inFlight_; }

private:
    void buyChest();
    void showInfo(engine::Widget* sender, int tag);

    std::array<engine::Widget*, 8> buttons_{};
    engine::Node* header_ = nullptr;
    engine::Text* counterLabel_ = nullptr;
    engine::Text* countdownLabel_ = nullptr;
    engine::Node* inWindow_ = nullptr;
    engine::Node* outOfWindow_ = nullptr;
    engine::Node* coinOffer_ = nullptr;
    int inFlight_ = 0;
};

// The popup after a merge pack was delivered; the delivery has granted its goods.
class LayerMergeStoreComplete : public EventPopup {
public:
    static constexpr const char* kNodeName = "LayerMergeStoreComplete";
    static inline int type = 1;
    static LayerMergeStoreComplete* create() { return engine::makeObject<LayerMergeStoreComplete>(); }
    bool init() override;
    const char* typeName() const override { return "LayerMergeStoreComplete"; }
    engine::Widget* closeButton() const { return closeButton_; }
    engine::Widget* confirmButton() const { return confirmButton_; }

private:
    engine::Widget* closeButton_ = nullptr;
    engine::Widget* confirmButton_ = nullptr;
};

// The merge shop's entry in the purchase delivery (slots 23 to 25).
void registerMergeShopDelivery();
