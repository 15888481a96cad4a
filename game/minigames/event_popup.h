#pragma once
// What the popups of the timed events share: their layout opened the common way (the opening sound,
// the layout with its timeline played 0 to 20, raised on a tall screen, the dim backdrop, the panel)
// and the four standard button handlers, told apart by the pressed widget's tag. A popup acts once: from
// its close on, presses do nothing.
#include <string>

#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"
#include "game/services/display_helpers.h"

// The node name of a name id.
std::string popupName(int nameId);

class EventPopup : public engine::Layer {
public:
    using Handler = void (EventPopup::*)(engine::Widget*, engine::TouchEventType);

    // Tag 0 closes with "aad_abs_ghost"; any other tag only shows the press.
    void closePopupOnTagZero(engine::Widget* sender, engine::TouchEventType type);
    // Tag 0 closes (timeline frames 163 to 183); tag t sends the purchase of store slot 25 + t for the
    // game of ticketPackGame_ ("aad_far_if", message 75 + t), once: the buy buttons stay locked until
    // the pack is delivered or the popup is made again, so a second press never pays twice.
    void buyTicketPackByTag(engine::Widget* sender, engine::TouchEventType type);
    // Every tag closes, then "aad_abs_ghost".
    void closePopupAlways(engine::Widget* sender, engine::TouchEventType type);
    // Every tag plays "aad_abs_ghost", then closes.
    void closePopupWithSound(engine::Widget* sender, engine::TouchEventType type);
    // Tag 0 closes with "aad_abs_ghost"; any other tag sends the purchase of buySlot_ (after buyCue_, when
    // set), once: the button stays locked until the delivery takes the popup away or it is made again.
    void closeOrBuyOnce(engine::Widget* sender, engine::TouchEventType type);

    // The popup of type T on parent under the name of nameId: the one open there, or a new one added at
    // z 0; null without a parent or when it cannot be made.
    template <class T>
    static T* openOnce(engine::Node* parent, int nameId) {
        if (!parent) return nullptr;
        const std::string name = popupName(nameId);
        if (auto* shown = parent->getChildByName<T>(name)) return shown;
        T* popup = T::create();
        if (popup) parent->addChild(popup, 0, name);
        return popup;
    }

    bool isClosing() const { return closing_; }
    engine::Node* root() const { return root_; }
    engine::Node* panel() const { return panel_; }
    engine::Timeline* timeline() const { return timeline_.get(); }

    // The close of every event popup: the timeline plays from..to once, and seconds later (a third of a
    // second unless the popup says otherwise) the popup posts "check_show_layer" (so a chain that
    // opened it goes on; not for a popup that opens on top of another screen or hands over to one)
    // and goes. Once only.
    void closePopup(int from = kCloseFrom, int to = kCloseTo, float seconds = kCloseSeconds);

    static constexpr int kCloseFrom = 80;
    static constexpr int kCloseTo = 100;
    static constexpr float kCloseSeconds = 1.0f / 3.0f;

protected:
    // Opens the layout of the name id: false (logged under what) when the layout, its timeline, its
    // backdrop (child of name id 1) or its panel (child of name id 4 inside child 3) is missing; then
    // nothing was added.
    bool openEventLayout(int layoutNameId, const char* what);
    // How a popup on its event's own screen shows its layout: at z, its timeline playing 0..openTo
    // once (standing at frame 0 when openTo is 0), raised by tallLift on a tall screen, a black layer of
    // alpha over its backdrop, and the opening sound cue (none when null).
    struct OwnLayout {
        int z = 0;
        int openTo = 0;
        uint8_t alpha = 200;
        float tallLift = 0;
        const char* cue = nullptr;
    };
    // Opens the layout of the name id so, with the root's child panelId as the panel; false (logged
    // under what) when the layout, its timeline, its backdrop or its panel is missing, and then nothing
    // was added. Such a popup posts nothing when it closes: its screen's own close goes on with the chain.
    bool openOwnLayout(int layoutNameId, int panelId, const OwnLayout& how, const char* what);
    // The panel's child of the name id as a button, with tag and handler; logged and null when missing.
    engine::Button* bindPanelButton(int nameId, int tag, Handler handler);
    void bindButton(engine::Button* button, int tag, Handler handler);

    engine::Node* root_ = nullptr;
    engine::Node* panel_ = nullptr;
    engine::Ref<engine::Timeline> timeline_;
    bool closing_ = false;
    bool buyLocked_ = false;
    int buySlot_ = 0;
    const char* buyCue_ = nullptr;
    // The game whose tickets buyTicketPackByTag sells (LayerMonkeyRunBuyComplete's kMagicPair or kRunGame).
    int ticketPackGame_ = 0;
    // Off for a popup on top of another screen, or one that hands over to the next as it closes.
    bool postsCheckOnClose_ = true;
    std::string what_ = "event popup";
};
