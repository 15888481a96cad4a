#pragma once
// One card of the magic pair board. The card is a plain node on the board; what the player sees is its
// slot in the level's layout: the slot's button, the back and, two levels down in the button, the face.
// The card layout's timeline runs on the slot and turns the card.
#include <cstdint>
#include <string>

#include "engine/node.h"
#include "engine/object.h"
#include "engine/sprites.h"
#include "engine/timeline.h"
#include "engine/widgets.h"

class LayerMagicPairBoard;

class ItemMagicPairCard : public engine::Node {
public:
    // Frames of the card timeline.
    static constexpr int kEnterFrom = 1;
    static constexpr int kEnterTo = 31;
    static constexpr int kRevealTo = 76;
    static constexpr int kHideFrom = 90;
    static constexpr int kHideTo = 135;
    static constexpr int kMatchFrom = 151;
    static constexpr int kMatchTo = 189;
    // Faces with a picture: "fast/french/item1.png" to "item15.png".
    static constexpr int kFaceCount = 15;
    // The fly-off of a matched card: it waits, then jumps away for the rest of its 1.4333 s.
    static constexpr float kFlyDelaySeconds = 0.6333f;
    static constexpr float kFlySeconds = 0.8f;
    static constexpr float kFlyDistance = 200.0f;
    static constexpr float kFlyEndY = -200.0f;
    static constexpr float kFlyHeight = 500.0f;
    static constexpr uint8_t kFlyOpacity = 128;

    static ItemMagicPairCard* create() { return engine::makeObject<ItemMagicPairCard>(); }
    ~ItemMagicPairCard() override;
    const char* typeName() const override { return "ItemMagicPairCard"; }

    // Makes the card of slot on board: the timeline on the slot at frame 1, the card added to the
    // board, the slot's button bound, face down. False (logged) when the slot lacks its button or face.
    bool bind(engine::Node* slot, LayerMagicPairBoard* board);
    // The face picture of the face kind; a kind without a picture keeps the picture it has.
    void refresh();
    void showBack();
    void reveal();
    void hide();
    // The match: the effect frames, then the slot jumps off to the right (+1) or left (-1), turning
    // and fading, and goes.
    void flyOff(int direction);

    int face() const { return face_; }
    void setFace(int face) { face_ = face; }
    bool isRevealed() const { return revealed_; }
    engine::Node* slot() const { return slot_.get(); }
    engine::Button* button() const { return button_.get(); }
    engine::Sprite* faceImage() const { return faceImage_.get(); }
    engine::Timeline* timeline() const { return timeline_.get(); }

    // The face picture's frame name of a face kind, 0-based.
    static std::string faceFrameName(int face);

private:
    void onTouch(engine::Widget* sender, engine::TouchEventType type);
    void play(int from, int to);

    engine::Ref<engine::Node> slot_;
    engine::Ref<engine::Timeline> timeline_;
    engine::Ref<engine::Button> button_;
    engine::Ref<engine::Sprite> faceImage_;
    LayerMagicPairBoard* board_ = nullptr;
    int face_ = 0;
    bool revealed_ = false;
};
