// Stores raw bytes as the inbox's mail list and loads them: every mail is read on its own (a bad field
// or mail never costs the others), no mail carries more than the largest prize, what was read must
// survive a save and a load, a mail added or deleted must count, and no log line may carry the raw
// bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/settings_store.h"
#include "fuzz/fuzz_support.h"
#include "game/map/mail_inbox.h"
#include "game/services/game_clock.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::start("mail_inbox");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& store = engine::SettingsStore::instance();
    store.setString(MailInbox::kStoreKey, std::string(reinterpret_cast<const char*>(data), size));
    MailInbox::resetStatics();
    const int unread = MailInbox::unreadCount();
    const std::vector<InboxMail> loaded = MailInbox::mails;
    FUZZ_TRAP_IF(unread < 0 || static_cast<std::size_t>(unread) > loaded.size());
    for (const InboxMail& mail : loaded) FUZZ_TRAP_IF(mail.coins < 0 || mail.coins > MailInbox::kMostCoins);

    // The same text read again tells what it mended; each group of four fields is a mail, left out
    // only when none of its fields reads or it is claimed and old.
    const std::string text(reinterpret_cast<const char*>(data), size);
    MailInbox::LoadReport report;
    FUZZ_TRAP_IF(MailInbox::parseMails(text, secondsNow(), &report) != loaded);
    std::size_t fields = text.empty() ? 0 : 1;
    for (char c : text) fields += c == '*';
    std::size_t claimed = 0;
    for (const InboxMail& mail : loaded) claimed += mail.claimed ? 1 : 0;
    FUZZ_TRAP_IF(loaded.size() + static_cast<std::size_t>(report.skippedMails) > fields / 4);
    FUZZ_TRAP_IF(loaded.size() - claimed != static_cast<std::size_t>(unread));

    MailInbox::saveMails();
    MailInbox::resetStatics();
    MailInbox::loadMails();
    FUZZ_TRAP_IF(MailInbox::mails != loaded);
    FUZZ_TRAP_IF(MailInbox::unreadCount() != unread);

    MailInbox::addMail(3, 20000, secondsNow());
    FUZZ_TRAP_IF(MailInbox::unreadCount() != unread + 1);
    MailInbox::resetStatics();
    FUZZ_TRAP_IF(MailInbox::unreadCount() != unread + 1);
    FUZZ_TRAP_IF(MailInbox::mails.size() != loaded.size() + 1);

    const bool firstUnread = !MailInbox::mails.front().claimed;
    FUZZ_TRAP_IF(!MailInbox::deleteMail(0));
    FUZZ_TRAP_IF(MailInbox::mails.size() != loaded.size());
    FUZZ_TRAP_IF(MailInbox::unreadCount() != unread + 1 - (firstUnread ? 1 : 0));
    FUZZ_TRAP_IF(MailInbox::deleteMail(static_cast<int>(MailInbox::mails.size())));

    fuzzing::finishRun();
    return 0;
}
