#pragma once
// The dialog that the quit-level popup and the quit-game dialog share: one layout (a title, a message
// in two lines, a close and a stay button that close it, and a quit button), opened and closed as
// the game's popups are. Its first press decides, and no later press acts.
#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"

class QuitDialogLayer : public engine::Layer {
public:
    static constexpr int kLayoutId = 1093;
    enum ButtonTag { kCloseTag = 0, kQuitTag = 1 };

    void onTouch(engine::Widget* sender, engine::TouchEventType type);

    bool hasActed() const { return acted_; }
    engine::Node* root() const { return root_; }
    engine::Timeline* timeline() const { return timeline_.get(); }
    engine::Button* closeButton() const { return closeButton_; }
    engine::Button* stayButton() const { return stayButton_; }
    engine::Button* quitButton() const { return quitButton_; }
    engine::Text* title() const { return title_; }
    engine::Text* message() const { return message_; }

protected:
    // Loads the layout and writes the texts; false (with a log line naming what) when a child is missing.
    bool initDialog(const char* what, int titleTextId, int messageTextId);
    // The quit button's press.
    virtual void quit() = 0;
    // Plays the closing frames and removes the dialog a third of a second later.
    void close();

private:
    engine::Node* root_ = nullptr;
    engine::Ref<engine::Timeline> timeline_;
    engine::Button* closeButton_ = nullptr;
    engine::Button* stayButton_ = nullptr;
    engine::Button* quitButton_ = nullptr;
    engine::Text* title_ = nullptr;
    engine::Text* message_ = nullptr;
    bool acted_ = false;
};
