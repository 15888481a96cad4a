/*
 * Builds one list row from a layout and draws it from the shared MailInbox::mails by index, so the
 * row keeps no mail of its own. init has to succeed first: it finds the nodes, attaches the layout
 * and subscribes to mail changes, and until then refresh does nothing. A change notification and a
 * direct call to refresh end in the same redraw. A released tap goes the other way, handing the
 * row's index to the inbox.
 */
#include "game/map/item_inbox_mail.h"

#include <cstdint>
#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/sprites.h"
#include "game/map/layer_inbox.h"
#include "game/map/mail_inbox.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/grey_sprite.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"

namespace {

std::string name(int id) { return getNameTableString(id); }

const engine::Color4B kReadColour(131, 131, 131, 255);
const engine::Color4B kUnreadColour(195, 116, 54, 255);

}  // namespace

bool ItemInboxMail::init(int index, LayerInbox* inbox) {
    if (!Node::init()) return false;
    index_ = index;
    inbox_ = inbox;
    const std::string file = name(kLayoutId);
    engine::Node* root = engine::Layout::loadNode(file);
    engine::Timeline* timeline = root ? engine::Layout::loadTimeline(file) : nullptr;
    // With no root every lookup gives null, so the single check below covers a layout that did not
    // load as well as a child that is absent or of the wrong type.
    auto child = [root](int id) { return root ? engine::Layout::child(root, name(id)) : nullptr; };
    button_ = dynamic_cast<engine::Button*>(child(kButtonId));
    age_ = dynamic_cast<engine::Text*>(child(kAgeLabelId));
    title_ = dynamic_cast<engine::Text*>(child(kTitleLabelId));
    text_ = dynamic_cast<engine::Text*>(child(kTextLabelId));
    mark_ = child(kSelectionMarkId);
    engine::Node* group = child(kPictureGroupId);
    picture_ = group ? engine::Layout::child(group, name(kPictureId)) : nullptr;
    if (!timeline || !button_ || !age_ || !title_ || !text_ || !mark_ || !picture_) {
        TC_ERROR("inbox row: \"%s\" lacks a child it needs", engine::printable(file).c_str());
        return false;
    }
    addChild(root);
    // Set only once every needed node is found; refresh takes a null timeline_ to mean the row is
    // not ready.
    timeline_ = timeline;
    root->runAction(timeline);
    timeline->gotoFrameAndPause(0);

    button_->setTouchEnabled(true);
    // A drag over a row scrolls the list.
    button_->setSwallowTouches(false);
    button_->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onTouch(w, t); });
    setLabelTextById(title_, kTitleTextId);
    setLabelTextByIdStyled(text_, kTextTextId, kTextStyle);

    // The rows of one inbox share one grey look: a list of thousands builds the shader once.
    SpriteEffect* look = inbox_ ? inbox_->greyLook() : nullptr;
    // The grey copy is optional: without it grey_ stays null, init still succeeds and refresh
    // skips the grey step.
    if ((grey_ = GreySprite::createFrom(dynamic_cast<engine::Sprite*>(picture_), look))) {
        group->addChild(grey_, picture_->getLocalZOrder());
        grey_->setVisible(false);
        if (inbox_) inbox_->shareGreyLook(grey_->defaultEffect());
    } else {
        TC_WARN("inbox row: the picture \"%s\" has no grey copy", engine::printable(picture_->getName()).c_str());
    }

    // The row does not store whether it is selected, so a redraw after a mail change hides the
    // mark until refresh(true) is called.
    engine::NotificationCenter::instance().addObserver(this, MailInbox::kChangedNotification,
                                                       [this](engine::Object*) { refresh(false); });
    return true;
}

ItemInboxMail::~ItemInboxMail() {
    // The observer and the touch listener both capture this, so both are detached before the row
    // is gone.
    engine::NotificationCenter::instance().removeAllObservers(this);
    if (button_) button_->addTouchEventListener(nullptr);
}

void ItemInboxMail::refresh(bool selected) {
    if (!timeline_) return;
    if (MailInbox::mails.empty() && !MailInbox::loaded) MailInbox::loadMails();
    // An index outside the list keeps this default mail, so the drawing below needs no separate
    // branch.
    InboxMail mail;
    if (index_ >= 0 && static_cast<std::size_t>(index_) < MailInbox::mails.size())
        mail = MailInbox::mails[static_cast<std::size_t>(index_)];
    mark_->setVisible(selected);
    const engine::Color4B& colour = mail.claimed ? kReadColour : kUnreadColour;
    for (engine::Text* label : {age_, title_, text_}) label->setTextColor(colour);
    timeline_->gotoFrameAndPause(mail.claimed ? 1 : 0);
    if (grey_) grey_->setVisible(mail.claimed);
    // Whole days, rounded toward zero: a mail 200000 s old gives 200000 / 86400 = 2 and shows
    // "2D", and one of 86399 s shows "0D".
    const int64_t days = (static_cast<int64_t>(secondsNow()) - mail.time) / kSecondsPerDay;
    std::string age = std::to_string(days);
    age += "D";
    setLabelText(age_, age);
}

void ItemInboxMail::onTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (!buttonReleased(sender, type) || !inbox_) return;
    playSoundEffect("aad_far_if");
    // The selection comes first so that the inbox redraws with the new choice.
    inbox_->select(index_);
    inbox_->refresh();
}
