#pragma once
// What the dream dash's popups share: the layout opened their way (the cue "aad_ser_off", the layout
// at z 5 with its timeline, a black layer over its background, raised on a tall screen where the popup
// is), the panel found in it, and the one-time add on a parent. They open on the event's screens and
// go without a word to the map's chain.
#include <cstdint>
#include <string>

#include "engine/node.h"
#include "engine/widgets.h"
#include "game/minigames/event_popup.h"

class DreamDashPopup : public EventPopup {
public:
    static constexpr int kLayoutZ = 5;
    static constexpr float kTallScreenLift = 80;

    // The popup of type T on parent under T::kNodeName at z: the one there, or a new one; null without
    // a parent or when it cannot be made.
    template <class T>
    static T* addOnce(engine::Node* parent, int z) {
        if (!parent) return nullptr;
        if (auto* shown = parent->getChildByName<T>(T::kNodeName)) return shown;
        T* popup = T::create();
        if (popup) parent->addChild(popup, z, T::kNodeName);
        return popup;
    }

protected:
    // Loads the layout of the name id and its panel (the root's child panelId); false, with nothing
    // added, when a part is missing. Then opens it: the cue, the layout at z 5 (80 higher on a tall
    // screen when lift), a black layer of alpha on its background, the timeline at frame 0.
    bool openDreamLayout(int layoutId, uint8_t alpha, bool lift, int panelId, const char* what);
    // The panel's child of the name id as a button bound to handler with tag; null (logged) when missing.
    engine::Button* bindDreamButton(engine::Node* parent, int nameId, int tag, Handler handler);
    // Closes once: the cue "aad_ser_off", the button disabled, the timeline from..to, gone after seconds.
    void closeDreamPopup(engine::Widget* button, int from, int to, float seconds);
};
