#pragma once
// The popup after the end-of-track prize, which has already started the track over: either button
// closes it, and an open journey board behind it scrolls back to its start and redraws. It sits on top
// of the journey's screens and posts nothing for the map's chain.
#include "engine/node.h"
#include "engine/widgets.h"
#include "game/minigames/event_popup.h"

class LayerAsiaJourneyRestart : public EventPopup {
public:
    static constexpr int kLayoutId = 1416;
    static constexpr const char* kNodeName = "LayerAsiaJourneyRestart";
    static constexpr const char* kTextTable = "exciting_asia_journey.csv";
    static constexpr int kTitleRow = 0;
    static constexpr int kTextRow = 16;
    static constexpr int kButtonRow = 63;

    static LayerAsiaJourneyRestart* create() { return engine::makeObject<LayerAsiaJourneyRestart>(); }
    bool init() override;
    const char* typeName() const override { return kNodeName; }
    // Either button closes the popup and brings the board back to its start.
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);

    engine::Button* restartButton() const { return restartButton_; }
    engine::Button* closeButton() const { return closeButton_; }
    engine::Text* titleText() const { return title_; }
    engine::Text* restartLabel() const { return restartLabel_; }
    engine::Text* textLabel() const { return text_; }

private:
    // The board behind the popup at the start of its track, redrawn; nothing without a board.
    void showBoardFromStart();

    engine::Button* restartButton_ = nullptr;
    engine::Button* closeButton_ = nullptr;
    engine::Text* title_ = nullptr;
    engine::Text* restartLabel_ = nullptr;
    engine::Text* text_ = nullptr;
};
