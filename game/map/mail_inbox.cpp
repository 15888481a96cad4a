/*
 * Keeps the program's one list of prize mails and its stored text in step. parseMails and
 * formatMails turn the text into a list and back without touching the shared state, while
 * loadMails and saveMails connect them to the settings store. The methods that read or change the
 * list load it first if needed; a change is then saved and announced, in that order, so observers
 * find the stored text up to date.
 */
#include "game/map/mail_inbox.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <system_error>

#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "game/services/game_clock.h"
#include "game/services/utility_helpers.h"

namespace {

constexpr std::size_t kFieldsPerMail = 4;

// A field as the list writes it: an optional minus and decimal digits. A number beyond the int range
// reads as the nearest bound; anything else is not a number (false).
bool readField(const std::string& piece, int& out) {
    // A sign alone or an empty piece has no digits and is refused below.
    const bool negative = !piece.empty() && piece[0] == '-';
    const std::size_t digits = negative ? 1 : 0;
    if (digits == piece.size()) return false;
    // The digits are checked by hand because from_chars stops at the first foreign character and
    // would read "12x" as 12.
    for (std::size_t k = digits; k < piece.size(); ++k)
        if (piece[k] < '0' || piece[k] > '9') return false;
    using Limits = std::numeric_limits<int>;
    long long value = 0;
    const std::from_chars_result parsed = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // from_chars leaves value untouched when the number does not fit a long long, so the sign
    // picks the bound. "3000000000" does fit and is cut to 2147483647 by the clamp below.
    if (parsed.ec == std::errc::result_out_of_range) value = negative ? Limits::min() : Limits::max();
    out = static_cast<int>(std::clamp<long long>(value, Limits::min(), Limits::max()));
    return true;
}

// 95000 becomes 90000 and -5 becomes 0.
int cappedCoins(int coins) { return std::clamp(coins, 0, MailInbox::kMostCoins); }

void loadIfEmpty() {
    if (MailInbox::mails.empty() && !MailInbox::loaded) MailInbox::loadMails();
}

void postChanged() { engine::NotificationCenter::instance().post(MailInbox::kChangedNotification); }

}  // namespace

// Works on groups of four pieces and counts every repair in the report, or in a local one when the
// caller passes none. A claimed mail aged exactly kClaimedKeepSeconds stays and one a second older
// is dropped; the age is taken in 64 bits so that a damaged time cannot overflow it.
std::vector<InboxMail> MailInbox::parseMails(const std::string& text, int now, LoadReport* report) {
    LoadReport local;
    LoadReport& r = report ? *report : local;
    r = LoadReport{};
    std::vector<InboxMail> list;
    if (text.empty()) return list;
    const std::vector<std::string> pieces = splitString(text, "*", false);
    // A last group of fewer than four fields is left out.
    const std::size_t groups = pieces.size() / kFieldsPerMail;
    // Nine pieces make two whole mails and leave one piece over, which sets the flag.
    r.incompleteTail = pieces.size() % kFieldsPerMail != 0;
    for (std::size_t g = 0; g < groups; ++g) {
        int fields[kFieldsPerMail] = {};
        int unread = 0;
        for (std::size_t f = 0; f < kFieldsPerMail; ++f) {
            if (!readField(pieces[g * kFieldsPerMail + f], fields[f])) {
                fields[f] = 0;
                ++unread;
            }
        }
        // A mail with even one readable field is kept, its other fields reading 0.
        if (unread == static_cast<int>(kFieldsPerMail)) {
            // Nothing of this mail can be read: there is no prize to keep.
            if (r.skippedMails++ == 0) r.firstSkipped = g;
            continue;
        }
        // The count is still 0 for the first such mail, so its index has to be noted before the
        // count grows.
        if (unread > 0 && r.unreadFields == 0) r.firstUnread = g;
        r.unreadFields += unread;
        // Any claimed field other than 0 counts as claimed.
        InboxMail mail{fields[0], cappedCoins(fields[1]), fields[2] != 0, fields[3]};
        if (mail.coins != fields[1]) {
            if (r.cappedCoins++ == 0) {
                r.firstCapped = g;
                r.firstCappedCoins = fields[1];
            }
        }
        // Only claimed mails grow old; an unclaimed prize waits however long it takes.
        if (mail.claimed && static_cast<int64_t>(now) - mail.time > kClaimedKeepSeconds) continue;
        list.push_back(mail);
    }
    return list;
}

// The inverse of parseMails: place 1, 500 coins, unclaimed, time 70 gives "1*500*0*70". An empty
// list gives an empty text.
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
    LoadReport report;
    mails = parseMails(text, secondsNow(), &report);
    // Set even when nothing was read, which stops the callers' loadIfEmpty from repeating the
    // load.
    loaded = true;
    if (report.unreadFields > 0)
        TC_WARN("mail inbox: %d fields of the stored \"%s\" are not numbers and read as 0, their mails kept (first in "
                "mail %zu of \"%s\")",
                report.unreadFields, kStoreKey, report.firstUnread, engine::printable(text).c_str());
    if (report.skippedMails > 0)
        TC_WARN("mail inbox: %d stored mails have no field that reads and are left out (first: mail %zu)",
                report.skippedMails, report.firstSkipped);
    if (report.cappedCoins > 0)
        TC_WARN("mail inbox: %d stored mails carry coins outside 0..%d and are capped (first: mail %zu with %d coins)",
                report.cappedCoins, kMostCoins, report.firstCapped, report.firstCappedCoins);
    if (report.incompleteTail)
        TC_WARN("mail inbox: the stored \"%s\" ends in an incomplete mail (\"%s\"), which is left out", kStoreKey,
                engine::printable(text).c_str());
}

void MailInbox::saveMails() { engine::SettingsStore::instance().setString(kStoreKey, formatMails(mails)); }

void MailInbox::addMail(int place, int coins, int time) {
    // Without this load, the save below would replace the stored mails with the new one alone.
    loadIfEmpty();
    if (cappedCoins(coins) != coins)
        TC_WARN("mail inbox: a mail of %d coins is capped to %d", coins, cappedCoins(coins));
    mails.push_back({place, cappedCoins(coins), false, time});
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
            // The loop has to end here, since erase has made the iterator invalid.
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
    // A second claim is refused without a log line, a save or a notification; the caller pays on
    // true.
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
