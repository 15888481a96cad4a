/*
 * Declares a helper node that drives a tip already present in a layout.
 */
#pragma once
// The merge scene's tip strip, and the tip bubble of the merge store.
#include <string>

#include "engine/node.h"

namespace engine {
class Timeline;
class Text;
}  // namespace engine

class ItemTips : public engine::Node {
public:
    static constexpr const char* kShowNotification = "show_tips";
    // One text shared by all bound tips: a later showTip() replaces it, and each bound tip shows
    // the same words.
    static inline std::string contentString;
    static ItemTips* create() { return engine::makeObject<ItemTips>(); }
    const char* typeName() const override { return "ItemTips"; }
    // The scene owns the returned node; a null argument gives null.
    static ItemTips* bind(engine::Node* tipNode, engine::Node* scene);
    static void showTip(const std::string& text);
    void onShow();
    void onExit() override;
    engine::Text* label() const { return label_; }
    engine::Timeline* timeline() const { return timeline_; }

private:
    engine::Node* node_ = nullptr;
    engine::Timeline* timeline_ = nullptr;
    engine::Text* label_ = nullptr;
};
