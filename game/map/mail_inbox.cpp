#include "game/map/mail_inbox.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <system_error>

#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "game/services/game_clock.h"
#include "game/services/utility_helpers.h"

namespace {

constexpr std::size_t kFieldsPerMail = 4;

// A field as the list writes it: an optional minus and decimal digits that fit an int.
bool readField(const std::string& piece, int& out) {
    if (piece.empty()) return false;
    const char* first = piece.data();
    const char* last = first + piece.size();
    const auto [end, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && end == last;
}

void loadIfEmpty() {
    if (MailInbox::mails.empty() && !MailInbox::loaded) MailInbox::loadMails();
}

void postChanged() { engine::NotificationCenter::instance().post(MailInbox::kChangedNotification); }

}  // namespace

std::vector<InboxMail> MailInbox::parseMails(const std::string& text, int now, StoredForm* form) {
    if (form) *form = StoredForm::Clean;
    std::vector<InboxMail> list;
    if (text.empty()) return list;
    const std::vector<std::string> pieces = splitString(text, "*", false);
    // A last group of fewer than four fields is left out.
    const std::size_t groups = pieces.size() / kFieldsPerMail;
    if (form && pieces.size() % kFieldsPerMail != 0) *form = StoredForm::IncompleteTail;
    for (std::size_t g = 0; g < groups; ++g) {
        int fields[kFieldsPerMail] = {};
        for (std::size_t f = 0; f < kFieldsPerMail; ++f) {
            if (!readField(pieces[g * kFieldsPerMail + f], fields[f])) {
                if (form) *form = StoredForm::Unreadable;
                return {};
            }
        }
        InboxMail mail{fields[0], fields[1], fields[2] != 0, fields[3]};
        // Only claimed mails grow old; an unclaimed prize waits however long it takes.
        if (mail.claimed && static_cast<int64_t>(now) - mail.time > kClaimedKeepSeconds) continue;
        list.push_back(mail);
    }
    return list;
}

std::string MailInbox::formatMails(const std::vector<InboxMail>& list) {
    std::string text;
    for (const InboxMail& mail : list) {
        if (!text.empty()) text += '*';
        text += std::to_string(mail.place);
        text += '*';
        text += std::to_string(mail.coins);
        text += mail.claimed ? "*1*" : "*0*";
        text += std::to_string(mail.time);
    }
    return text;
}

void MailInbox::loadMails() {
    const std::string text = engine::SettingsStore::instance().getString(kStoreKey, "");
    StoredForm form = StoredForm::Clean;
    mails = parseMails(text, secondsNow(), &form);
    loaded = true;
    if (form == StoredForm::Unreadable)
        TC_WARN("mail inbox: the stored \"%s\" does not parse (\"%s\"); it reads as no mail", kStoreKey,
                engine::printable(text).c_str());
    else if (form == StoredForm::IncompleteTail)
        TC_WARN("mail inbox: the stored \"%s\" ends in an incomplete mail (\"%s\"), which is left out", kStoreKey,
                engine::printable(text).c_str());
}

void MailInbox::saveMails() { engine::SettingsStore::instance().setString(kStoreKey, formatMails(mails)); }

void MailInbox::addMail(int place, int coins, int time) {
    loadIfEmpty();
    mails.push_back({place, coins, false, time});
    saveMails();
    postChanged();
}

bool MailInbox::deleteMail(int index) {
    loadIfEmpty();
    if (index < 0 || static_cast<std::size_t>(index) >= mails.size()) {
        TC_WARN("mail inbox: no mail %d to delete (%zu mails)", index, mails.size());
        return false;
    }
    // The first mail with the same four fields goes, which is this one or an identical twin before it.
    const InboxMail doomed = mails[static_cast<std::size_t>(index)];
    for (auto it = mails.begin(); it != mails.end(); ++it) {
        if (*it == doomed) {
            mails.erase(it);
            break;
        }
    }
    saveMails();
    postChanged();
    return true;
}

bool MailInbox::markClaimed(int index) {
    loadIfEmpty();
    if (index < 0 || static_cast<std::size_t>(index) >= mails.size()) {
        TC_WARN("mail inbox: no mail %d to claim (%zu mails)", index, mails.size());
        return false;
    }
    InboxMail& mail = mails[static_cast<std::size_t>(index)];
    if (mail.claimed) return false;
    mail.claimed = true;
    saveMails();
    postChanged();
    return true;
}

int MailInbox::unreadCount() {
    loadIfEmpty();
    int n = 0;
    for (const InboxMail& mail : mails) n += mail.claimed ? 0 : 1;
    return n;
}
