#pragma once
// The mail inbox: the list of the star tournament's prize mails, the details of the selected one and
// its claim and delete buttons. A claim marks the mail read and flies its coins to the main map's coin
// counter; the coins are written to the reward journal in the frame of the claim, so they arrive once
// even when the flight is cut short. The settings popup opens it under the name "LayerInbox".
#include <vector>

#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"
#include "game/services/grey_sprite.h"

class ItemInboxMail;

class LayerInbox : public engine::Layer {
public:
    static constexpr const char* kNodeName = "LayerInbox";
    static constexpr int kLayoutId = 1475;
    static constexpr int kContentId = 3;
    static constexpr int kPanelId = 4;
    static constexpr int kTitleId = 8;
    static constexpr int kCloseButtonId = 5;
    static constexpr int kEmptyNoticeId = 1481;
    static constexpr int kEmptyTextId = 1483;
    static constexpr int kMailGroupId = 1482;
    static constexpr int kListTitleId = 1484;
    static constexpr int kListId = 246;
    static constexpr int kDetailLabelId = 248;
    static constexpr int kClaimedMarkId = 1487;
    static constexpr int kCoinLabelId = 1488;
    static constexpr int kClaimedNoteId = 1489;
    static constexpr int kClaimButtonId = 1490;
    static constexpr int kDeleteButtonId = 1491;

    static constexpr int kCloseTag = 0;
    static constexpr int kClaimTag = 1;
    static constexpr int kDeleteTag = 2;

    static constexpr int kTitleTextId = 539;
    static constexpr int kListTitleTextId = 540;
    static constexpr int kDetailFirstTextId = 541;
    static constexpr int kDetailLastTextId = 542;
    static constexpr int kDetailStyle = 4;
    static constexpr int kEmptyTextTextId = 544;
    static constexpr int kEmptyTextStyle = 2;
    static constexpr int kClaimTextId = 545;
    static constexpr int kClaimedTextId = 546;

    // The list: its inner size, and the rows' scale, height and place.
    static constexpr float kListWidth = 225;
    static constexpr float kListHeight = 419;
    static constexpr int kRowsWithoutScrolling = 3;
    static constexpr float kRowScale = 0.83f;
    static constexpr float kRowHeight = 110;
    static constexpr float kRowX = 7;
    static constexpr float kRowTopGap = 10;
    static constexpr float kCloseSeconds = 0.33333334f;

    static LayerInbox* create() { return engine::makeObject<LayerInbox>(); }
    bool init() override;
    const char* typeName() const override { return "LayerInbox"; }

    // Redraws the list (rebuilding the rows when the number of mails changed) and the selected mail.
    void refresh();
    void onTouch(engine::Widget* sender, engine::TouchEventType type);
    // The row's tap.
    void select(int index) { selected_ = index; }
    int selectedIndex() const { return selected_; }
    bool isClosing() const { return closing_; }

    const std::vector<ItemInboxMail*>& rows() const { return rows_; }
    engine::Button* closeButton() const { return close_; }
    engine::Button* claimButton() const { return claim_; }
    engine::Button* deleteButton() const { return delete_; }
    engine::Node* emptyNotice() const { return empty_; }
    engine::Node* mailGroup() const { return group_; }
    engine::ScrollView* list() const { return list_; }
    engine::Text* detailLabel() const { return detail_; }
    engine::Node* claimedMark() const { return claimedMark_; }
    engine::Text* coinLabel() const { return coins_; }
    engine::Node* claimedNote() const { return claimedNote_; }
    engine::Timeline* timeline() const { return timeline_.get(); }
    // The grey look that the rows' grey pictures share: the first row's, null until a row made one.
    SpriteEffect* greyLook() const { return greyLook_.get(); }
    void shareGreyLook(SpriteEffect* look) {
        if (!greyLook_) greyLook_ = look;
    }

private:
    void rebuildRows();
    void claim();
    void deleteSelected();
    void close();

    engine::Ref<engine::Timeline> timeline_;
    engine::Button* close_ = nullptr;
    engine::Button* claim_ = nullptr;
    engine::Button* delete_ = nullptr;
    engine::Node* empty_ = nullptr;
    engine::Node* group_ = nullptr;
    engine::ScrollView* list_ = nullptr;
    engine::Text* detail_ = nullptr;
    engine::Node* claimedMark_ = nullptr;
    engine::Text* coins_ = nullptr;
    engine::Node* claimedNote_ = nullptr;
    std::vector<ItemInboxMail*> rows_;
    engine::Ref<SpriteEffect> greyLook_;
    int selected_ = 0;
    bool closing_ = false;
};
