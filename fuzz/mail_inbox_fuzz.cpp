// Stores raw bytes as the inbox's mail list and loads them: what was read must survive a save and a
// load, a mail added or deleted must count, and no log line may carry the raw bytes.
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
