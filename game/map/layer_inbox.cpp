/*
 * Shows the mails of MailInbox as a list beside the details of one selected mail, which the player
 * can claim or delete. init finds the nodes and wires three buttons to onTouch, which picks claim,
 * deleteSelected or close by the button's tag. Both mail actions change the shared list through
 * MailInbox first and then call refresh, which redraws rows and details from that list. selected_
 * is an index into the list, so it has to be brought back into range when the list shrinks.
 */
#include "game/map/layer_inbox.h"

#include <algorithm>
#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/reward_popup.h"
#include "game/map/item_inbox_mail.h"
#include "game/map/mail_inbox.h"
#include "game/map/main_map_scene.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {

std::string name(int id) { return getNameTableString(id); }

constexpr uint8_t kDimAlpha = 200;
// The point of the coin label from which a claimed mail's coins fly.
constexpr engine::Vec2 kCoinsFrom{50, 50};

void loadIfEmpty() {
    // The loaded flag keeps an inbox that is really empty from being read from the store again on
    // every refresh.
    if (MailInbox::mails.empty() && !MailInbox::loaded) MailInbox::loadMails();
}

bool isMail(int index) { return index >= 0 && static_cast<std::size_t>(index) < MailInbox::mails.size(); }

}  // namespace

bool LayerInbox::init() {
    if (!Layer::init()) return false;
    const std::string file = name(kLayoutId);
    PopupLayout layout;
    if (!loadPopupLayout(file, "inbox", layout)) return false;
    engine::Node* panel = engine::Layout::childByPath(layout.root, name(kContentId) + "/" + name(kPanelId));
    // A missing parent is passed on as null here and in inGroup, so a broken layout is caught by
    // the one check below instead of at each lookup.
    auto inPanel = [panel](int id) { return panel ? engine::Layout::child(panel, name(id)) : nullptr; };
    engine::Node* titleBox = inPanel(kTitleId);
    auto* title = titleBox ? engine::Layout::child<engine::Text>(titleBox, "Text") : nullptr;
    close_ = dynamic_cast<engine::Button*>(inPanel(kCloseButtonId));
    empty_ = inPanel(kEmptyNoticeId);
    auto* emptyText = empty_ ? engine::Layout::child<engine::Text>(empty_, name(kEmptyTextId)) : nullptr;
    group_ = inPanel(kMailGroupId);
    auto inGroup = [this](int id) { return group_ ? engine::Layout::child(group_, name(id)) : nullptr; };
    auto* listTitle = dynamic_cast<engine::Text*>(inGroup(kListTitleId));
    list_ = dynamic_cast<engine::ScrollView*>(inGroup(kListId));
    detail_ = dynamic_cast<engine::Text*>(inGroup(kDetailLabelId));
    claimedMark_ = inGroup(kClaimedMarkId);
    coins_ = dynamic_cast<engine::Text*>(inGroup(kCoinLabelId));
    claimedNote_ = inGroup(kClaimedNoteId);
    auto* claimedText = claimedNote_ ? engine::Layout::child<engine::Text>(claimedNote_, "Text") : nullptr;
    claim_ = dynamic_cast<engine::Button*>(inGroup(kClaimButtonId));
    engine::Text* claimText = claim_ ? claim_->getTitleRenderer() : nullptr;
    delete_ = dynamic_cast<engine::Button*>(inGroup(kDeleteButtonId));
    // empty_, group_ and claim_ are not named here because emptyText, list_ and claimText can be
    // non-null only when they are.
    if (!title || !close_ || !emptyText || !listTitle || !list_ || !detail_ || !claimedMark_ || !coins_ ||
        !claimedText || !claimText || !delete_) {
        TC_ERROR("inbox: \"%s\" lacks a child it needs", engine::printable(file).c_str());
        // refresh takes a null close_ as the sign of a layer that was not set up.
        close_ = nullptr;
        return false;
    }
    timeline_ = layout.timeline;
    // The opening sound, the layout raised on a tall screen, the dimming and the opening frames.
    openPopupLayout(this, layout, kDimAlpha, 0, 20);

    const std::pair<engine::Button*, int> tagged[] = {{close_, kCloseTag}, {claim_, kClaimTag}, {delete_, kDeleteTag}};
    for (const auto& entry : tagged) {
        entry.first->setTag(entry.second);
        entry.first->setTouchEnabled(true);
        entry.first->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onTouch(w, t); });
    }
    // Whatever the layout holds inside the list goes, so that the rows of rebuildRows are its
    // content.
    list_->getInnerContainer()->removeAllChildren();
    list_->setScrollBarWidth(0);
    setLabelTextById(title, kTitleTextId);
    setLabelTextById(listTitle, kListTitleTextId);
    setLabelTextByIdStyled(emptyText, kEmptyTextTextId, kEmptyTextStyle);
    setLabelTextById(claimedText, kClaimedTextId);
    setLabelTextById(claimText, kClaimTextId);

    selected_ = 0;
    loadIfEmpty();
    refresh();
    return true;
}

void LayerInbox::refresh() {
    if (!close_) return;
    loadIfEmpty();
    const std::vector<InboxMail>& mails = MailInbox::mails;
    if (mails.empty()) {
        empty_->setVisible(true);
        group_->setVisible(false);
        return;
    }
    empty_->setVisible(false);
    group_->setVisible(true);

    // The counts also differ after a row could not be made, so the next refresh tries all rows
    // again. While they match, the rows are kept and just redrawn.
    if (rows_.size() != mails.size()) {
        rebuildRows();
    } else {
        for (ItemInboxMail* row : rows_) row->refresh(row->index() == selected_);
    }

    // select stores its index unchecked. An index outside the list shows an empty mail with 0
    // coins instead of reading past the end.
    const InboxMail mail = isMail(selected_) ? mails[static_cast<std::size_t>(selected_)] : InboxMail{};
    std::string text = getStringById(kDetailFirstTextId);
    text += " ";
    text += std::to_string(mail.place);
    text += currentLanguageIndex() == 0 ? "th " : " ";
    text += getStringById(kDetailLastTextId);
    setLabelTextStyled(detail_, text, kDetailStyle);
    // The claimed flag swaps the buttons: delete appears once the mail is claimed, so no tap on it
    // can drop an unpaid prize.
    claimedMark_->setVisible(mail.claimed);
    claimedNote_->setVisible(mail.claimed);
    delete_->setVisible(mail.claimed);
    claim_->setVisible(!mail.claimed);
    setLabelText(coins_, TextFormatter::formatNumber(mail.coins));
}

void LayerInbox::rebuildRows() {
    engine::Node* inner = list_->getInnerContainer();
    // rows_ holds plain pointers, so it is emptied as soon as the rows leave the tree and may be
    // freed.
    for (ItemInboxMail* row : rows_) row->removeFromParent();
    rows_.clear();
    const int count = static_cast<int>(MailInbox::mails.size());
    rows_.reserve(MailInbox::mails.size());
    // Five mails need 5 * 110 * 0.83 + 10 = 466.5; up to three use the fixed 419.
    const float height = count > kRowsWithoutScrolling
                             ? static_cast<float>(count) * kRowHeight * kRowScale + kRowTopGap
                             : kListHeight;
    list_->setInnerContainerSize({kListWidth, height});
    for (int i = 0; i < count; ++i) {
        ItemInboxMail* row = ItemInboxMail::create(i, this);
        if (!row) {
            TC_WARN("inbox: the row of mail %d could not be made", i);
            continue;
        }
        row->setScale(kRowScale);
        // Positions count up from the bottom, so the first row gets the highest one. With five
        // mails row 0 stands at 466.5 - 10 = 456.5 and row 1 at 365.2, one scaled row of 91.3
        // lower.
        row->setPosition(kRowX, height - kRowScale * kRowHeight * static_cast<float>(i) - kRowTopGap);
        inner->addChild(row);
        rows_.push_back(row);
        row->refresh(i == selected_);
    }
}

void LayerInbox::onTouch(engine::Widget* sender, engine::TouchEventType type) {
    // The layer stays on screen for kCloseSeconds after close; a tap in that time must not claim,
    // delete or close again.
    if (!buttonReleased(sender, type) || closing_) return;
    switch (sender->getTag()) {
        case kClaimTag: claim(); break;
        case kDeleteTag: deleteSelected(); break;
        case kCloseTag: close(); break;
        default: break;
    }
}

void LayerInbox::claim() {
    playSoundEffect("aad_far_if");
    if (!isMail(selected_)) return;
    // The amount is taken before the list changes, so the flight below does not have to read the
    // mail again.
    const int coins = MailInbox::mails[static_cast<std::size_t>(selected_)].coins;
    // The mail is claimed (and "mail_changed" posted) once; a claimed mail pays nothing more.
    if (!MailInbox::markClaimed(selected_)) return;
    refresh();
    // The coins go into the reward journal in this frame and are credited as they land.
    engine::Node* screen = MainMapScene::instance ? static_cast<engine::Node*>(MainMapScene::instance) : getParent();
    // The label's point goes through world space into the space of the node that carries the
    // flying coins.
    const engine::Vec2 world = coins_->convertToWorldSpace(kCoinsFrom);
    const engine::Vec2 from = screen ? screen->convertToNodeSpace(world) : world;
    const engine::Vec2 to = coinCounterTarget(screen, "inbox");
    TC_INFO("inbox: mail %d claimed, %d coins", selected_, coins);
    CoinWallet::flyCoins(screen, from, to, coins);
}

void LayerInbox::deleteSelected() {
    playSoundEffect("aad_far_if");
    MailInbox::deleteMail(selected_);
    const int count = static_cast<int>(MailInbox::mails.size());
    // Deleting the last of three mails leaves count 2 and moves the selection from 2 to 1; an
    // emptied list gives 0. After any other delete the index stays and now means the mail that
    // followed.
    if (selected_ >= count) selected_ = std::max(0, count - 1);
    refresh();
}

void LayerInbox::close() {
    // Set first, so that onTouch refuses input while the closing frames play and the delayed
    // removal is pending.
    closing_ = true;
    timeline_->gotoFrameAndPlay(80, 100, false);
    runAfterDelay(this, [this] { removeFromParent(); }, kCloseSeconds);
    playSoundEffect("aad_abs_ghost");
}
