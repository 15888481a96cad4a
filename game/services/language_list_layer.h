#pragma once
// The language list that the settings popup opens: thirty language buttons in a scroll view in a fixed
// order, a marker on the current language, and a close and a confirm button. A picked language is
// stored and announced at once; closing does not undo it.
#include <array>

#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"

class LanguageListLayer : public engine::Layer {
public:
    static constexpr int kLayoutId = 2717;
    static constexpr int kLanguages = 30;
    static constexpr int kCloseTag = 0;
    static constexpr int kConfirmTag = 1;
    // Language button p (0..29) has tag p + 2.
    static constexpr int kFirstLanguageTag = 2;
    // Posted after "lang_changed" (which the settings popup answers) for whoever else rereads texts.
    static constexpr const char* kChangedNotification = "exciting_changed";

    // The language shown at list position p; 0 for a position outside the list.
    static int languageAt(int position);

    static LanguageListLayer* create() { return engine::makeObject<LanguageListLayer>(); }
    bool init() override;
    const char* typeName() const override { return "LanguageListLayer"; }

    // The title and the confirm label, in the current language.
    void refreshLabels();
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType touch);
    bool isClosing() const { return closing_; }

    // Null outside 0..29.
    engine::Button* languageButton(int position) const;
    engine::Button* closeButton() const { return close_; }
    engine::Button* confirmButton() const { return confirm_; }
    engine::ScrollView* list() const { return list_; }
    engine::Node* marker() const { return marker_; }
    engine::Text* titleLabel() const { return title_; }
    engine::Text* confirmLabel() const { return confirmLabel_; }
    engine::Timeline* timeline() const { return timeline_.get(); }

private:
    void close();

    engine::Ref<engine::Timeline> timeline_;
    engine::Button* close_ = nullptr;
    engine::Button* confirm_ = nullptr;
    engine::ScrollView* list_ = nullptr;
    engine::Node* marker_ = nullptr;
    engine::Text* title_ = nullptr;
    engine::Text* confirmLabel_ = nullptr;
    std::array<engine::Button*, kLanguages> languages_{};
    bool closing_ = false;
};
