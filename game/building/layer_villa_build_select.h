#pragma once
// The next-furniture popup: the picture of the villa's next piece, the villa's progress and the
// piece's star price, with a build button and a close button. The villa icon and hint open it through
// the room, and so does the map's auto-popup chain. Its build runs the room's own build, or hands over
// to the not-enough-stars popup when the stars fall short.
#include <string>

#include "engine/node.h"
#include "engine/object.h"
#include "engine/sprites.h"
#include "engine/timeline.h"
#include "engine/widgets.h"

class LayerVillaBuildSelect : public engine::Layer {
public:
    static constexpr int kLayoutId = 694;
    enum ButtonTag { kCloseTag = 0, kBuildTag = 1 };
    // Completion rewards that the villa icon collected for villa v.
    static constexpr const char* kCollectKeyPrefix = "villaCollectTimes_";
    static constexpr int kMaxCollectTimes = 3;
    static constexpr int kTitleTextId = 292;
    static constexpr int kItemTextId = 293;
    static constexpr int kCaptionTextId = 317;
    static constexpr float kCloseSeconds = 1.0f / 3.0f;
    // From the build's press to the build, and from the build to the popup's removal.
    static constexpr float kBuildSeconds = 1.0f / 6.0f;

    // The sprite frame of the piece built at step (0-based) of the villa.
    static std::string piecePicture(int villa, int step);
    // The progress target of the villa once the icon collected its reward collectTimes times: the
    // villa's steps before the first collect, then -1 (no further target) or 0.
    static int progressTotal(int villa, int collectTimes);

    static LayerVillaBuildSelect* create() { return engine::makeObject<LayerVillaBuildSelect>(); }
    bool init() override;
    const char* typeName() const override { return "LayerVillaBuildSelect"; }

    // Redraws the price, the picture and the progress.
    void refresh();
    void onButton(engine::Widget* sender, engine::TouchEventType type);

    int villa() const { return villa_; }
    int stepsDone() const { return stepsDone_; }
    // From a press that acts on, the popup is closing and takes no more presses.
    bool isClosing() const { return closing_; }
    // The opening or closing frames are playing.
    bool isAnimating() const { return timeline_ && timeline_->isPlaying(); }
    // Whether its build was handed to the room.
    bool startedBuild() const { return startedBuild_; }
    engine::Node* root() const { return root_; }
    engine::Timeline* timeline() const { return timeline_.get(); }
    engine::Button* closeButton() const { return closeButton_; }
    engine::Button* buildButton() const { return buildButton_; }
    engine::Text* title() const { return title_; }
    engine::Text* caption() const { return caption_; }
    engine::Text* itemLabel() const { return itemLabel_; }
    engine::Text* costLabel() const { return costLabel_; }
    engine::Node* itemGroup() const { return itemGroup_; }
    engine::Sprite* picture() const { return picture_; }
    engine::LoadingBar* progressBar() const { return progressBar_; }
    engine::Text* progressLabel() const { return progressLabel_; }

private:
    void close(bool postsCheck);
    void build();

    int villa_ = 0;
    int stepsDone_ = 0;
    bool closing_ = false;
    bool startedBuild_ = false;
    engine::Node* root_ = nullptr;
    engine::Ref<engine::Timeline> timeline_;
    engine::Button* closeButton_ = nullptr;
    engine::Button* buildButton_ = nullptr;
    engine::Text* title_ = nullptr;
    engine::Text* caption_ = nullptr;
    engine::Text* itemLabel_ = nullptr;
    engine::Text* costLabel_ = nullptr;
    engine::Node* itemGroup_ = nullptr;
    engine::Sprite* picture_ = nullptr;
    engine::LoadingBar* progressBar_ = nullptr;
    engine::Text* progressLabel_ = nullptr;
};
