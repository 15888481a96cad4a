#pragma once
// The first-build guide: once per installation, while the villa shows and more than two stars wait, a
// small pet with a pointing finger comes up over the map, points at the room's build marker, then at
// the build button of the panel it opened, and runs the first build when that is tapped. It can be
// skipped from either step.
#include "engine/effects.h"
#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"

class LayerVillaGuide : public engine::Layer {
public:
    static constexpr int kLayoutId = 610;
    enum ButtonTag { kSkipTag = 3, kSkipOtherTag = 2, kMarkerTag = 16, kBuildTag = 17 };
    static constexpr int kSkipTextId = 149;
    static constexpr int kMarkerTextId = 237;
    static constexpr int kBuildTextId = 238;
    // The guide hides at once and goes after a wait of 1/3 s and one of 3.7 s.
    static constexpr float kRemoveSeconds = 1.0f / 3.0f + 3.7f;
    // The map takes no touches while the panel opens.
    static constexpr float kPanelBlockSeconds = 0.75f;
    static constexpr const char* kPetSkeleton = "los_land/los_third_party/panda_pet.skel";
    static constexpr const char* kPetAtlas = "los_land/los_third_party/panda_pet.atlas";
    static constexpr const char* kFingerSkeleton = "los_land/los_windows/dq_doily_floord.skel";
    static constexpr const char* kFingerAtlas = "los_land/los_windows/dq_doily_floord.atlas";

    static LayerVillaGuide* create() { return engine::makeObject<LayerVillaGuide>(); }
    bool init() override;
    const char* typeName() const override { return "LayerVillaGuide"; }

    // Step 1 points at the marker; the map's chain shows that one.
    void show(int step);
    void onButton(engine::Widget* sender, engine::TouchEventType type);
    // Hides the guide and removes it a little later; posts "check_show_layer" then when told to.
    void close(bool postsCheck = true);

    // 0 before show, 1 pointing at the marker, 2 pointing at the build button.
    int step() const { return step_; }
    bool isClosing() const { return closing_; }
    // The guide's frames are playing.
    bool isAnimating() const { return timeline_ && timeline_->isPlaying(); }
    engine::Node* root() const { return root_; }
    engine::Timeline* timeline() const { return timeline_.get(); }
    engine::Button* markerTarget() const { return markerTarget_; }
    engine::Button* buildTarget() const { return buildTarget_; }
    engine::Button* skipButton() const { return skipButton_; }
    engine::Text* skipLabel() const { return skipLabel_; }
    engine::Text* label() const { return label_; }
    engine::Node* holder() const { return holder_; }
    engine::SkeletonAnimation* pet() const { return pet_; }
    engine::SkeletonAnimation* finger() const { return finger_; }

private:
    void pointAtMarker();
    void pointAtBuild();

    int step_ = 0;
    bool closing_ = false;
    engine::Node* root_ = nullptr;
    engine::Ref<engine::Timeline> timeline_;
    engine::Button* markerTarget_ = nullptr;
    engine::Button* buildTarget_ = nullptr;
    engine::Button* skipButton_ = nullptr;
    engine::Text* skipLabel_ = nullptr;
    engine::Text* label_ = nullptr;
    engine::Node* holder_ = nullptr;
    engine::SkeletonAnimation* pet_ = nullptr;
    engine::SkeletonAnimation* finger_ = nullptr;
};
