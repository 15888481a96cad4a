#pragma once
// The journey's two help pages: LayerAsiaJourneyHelp, opened from the board's help button, and
// LayerAsiaJourneyBuildHelp, from the building layer's. They differ only in their layout and rows; each
// sits on the screen that opened it and posts nothing for the map's chain when it closes.
#include <array>
#include <cstdint>
#include <string>

#include "engine/node.h"
#include "engine/widgets.h"
#include "game/minigames/event_popup.h"

class JourneyHelpPage : public EventPopup {
public:
    static constexpr const char* kTextTable = "exciting_asia_journey.csv";
    static constexpr int kLineCount = 3;
    static constexpr uint8_t kBackdropAlpha = 250;
    static constexpr int kOpenTo = 108;
    static constexpr int kHelpCloseFrom = 120;
    static constexpr int kHelpCloseTo = 140;
    static constexpr int kTitleRow = 1;

    // What tells the pages apart.
    struct Page {
        const char* what;
        int layoutId;
        std::array<int, kLineCount> rows;
        std::array<int, kLineCount> styles;
    };

    // The close button closes the page.
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);

    engine::Button* closeButton() const { return closeButton_; }
    engine::Text* line(int i) const { return i >= 0 && i < kLineCount ? lines_[static_cast<std::size_t>(i)] : nullptr; }
    engine::Node* titlePicture() const { return picture_; }
    engine::Text* titleText() const { return title_; }

protected:
    bool initPage(const Page& page);

    // The page of type T on parent under its node name: the one open there, or a new one at z 0.
    template <class T>
    static T* openOn(engine::Node* parent) {
        if (!parent) return nullptr;
        if (auto* shown = parent->getChildByName<T>(T::kNodeName)) return shown;
        T* page = T::create();
        if (page) parent->addChild(page, 0, T::kNodeName);
        return page;
    }

private:
    engine::Button* closeButton_ = nullptr;
    std::array<engine::Text*, kLineCount> lines_{};
    engine::Node* picture_ = nullptr;
    engine::Text* title_ = nullptr;
};

class LayerAsiaJourneyHelp : public JourneyHelpPage {
public:
    static constexpr const char* kNodeName = "LayerAsiaJourneyHelp";
    static constexpr int kLayoutId = 1215;

    static LayerAsiaJourneyHelp* create() { return engine::makeObject<LayerAsiaJourneyHelp>(); }
    // Adds one to parent unless one is there; the page there, or null when it cannot be made.
    static LayerAsiaJourneyHelp* open(engine::Node* parent) { return openOn<LayerAsiaJourneyHelp>(parent); }
    bool init() override;
    const char* typeName() const override { return "LayerAsiaJourneyHelp"; }
};

class LayerAsiaJourneyBuildHelp : public JourneyHelpPage {
public:
    static constexpr const char* kNodeName = "LayerAsiaJourneyBuildHelp";
    static constexpr int kLayoutId = 1347;

    static LayerAsiaJourneyBuildHelp* create() { return engine::makeObject<LayerAsiaJourneyBuildHelp>(); }
    static LayerAsiaJourneyBuildHelp* open(engine::Node* parent) { return openOn<LayerAsiaJourneyBuildHelp>(parent); }
    bool init() override;
    const char* typeName() const override { return "LayerAsiaJourneyBuildHelp"; }
};
