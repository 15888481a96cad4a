#pragma once
// One row of the inbox's list: a mail's age, its texts and, once the mail is claimed (read), the row's
// picture in grey. A tap selects the mail in the inbox. Rows redraw when the mails change.
#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"

class GreySprite;
class LayerInbox;

class ItemInboxMail : public engine::Node {
public:
    static constexpr int kLayoutId = 1493;
    static constexpr int kButtonId = 10;
    static constexpr int kAgeLabelId = 974;
    static constexpr int kTitleLabelId = 221;
    static constexpr int kTextLabelId = 1498;
    static constexpr int kSelectionMarkId = 1499;
    static constexpr int kPictureGroupId = 1500;
    static constexpr int kPictureId = 1501;
    static constexpr int kTitleTextId = 539;
    static constexpr int kTextTextId = 543;
    static constexpr int kTextStyle = 2;
    static constexpr int kSecondsPerDay = 86400;

    static ItemInboxMail* create(int index, LayerInbox* inbox) { return engine::makeObject<ItemInboxMail>(index, inbox); }
    using engine::Node::init;
    bool init(int index, LayerInbox* inbox);
    ~ItemInboxMail() override;
    const char* typeName() const override { return "ItemInboxMail"; }

    // Draws the row's mail (a row past the list as an unclaimed mail of time 0).
    void refresh(bool selected);
    void onTouch(engine::Widget* sender, engine::TouchEventType type);

    int index() const { return index_; }
    engine::Button* button() const { return button_; }
    engine::Text* ageLabel() const { return age_; }
    engine::Text* titleLabel() const { return title_; }
    engine::Text* textLabel() const { return text_; }
    engine::Node* selectionMark() const { return mark_; }
    engine::Node* picture() const { return picture_; }
    // The grey copy of the picture, shown while the mail is claimed; null when it could not be made.
    GreySprite* greyPicture() const { return grey_; }
    engine::Timeline* timeline() const { return timeline_.get(); }

private:
    int index_ = 0;
    // The inbox holds the list that holds this row.
    LayerInbox* inbox_ = nullptr;
    engine::Ref<engine::Timeline> timeline_;
    engine::Button* button_ = nullptr;
    engine::Text* age_ = nullptr;
    engine::Text* title_ = nullptr;
    engine::Text* text_ = nullptr;
    engine::Node* mark_ = nullptr;
    engine::Node* picture_ = nullptr;
    GreySprite* grey_ = nullptr;
};
