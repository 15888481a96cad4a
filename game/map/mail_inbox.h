#pragma once
// The inbox's mails: the coin prizes of finished star tournaments, waiting to be claimed. One list for
// the whole program, stored under "inbox_mails" as the four fields of every mail (place, coins, claimed
// 0 or 1, time) joined by "*". Every reader loads the list first when this process has not read it.
#include <cstddef>
#include <string>
#include <vector>

struct InboxMail {
    int place = 0;
    int coins = 0;
    // An unclaimed mail is unread.
    bool claimed = false;
    // The tournament's end, in the game's seconds count.
    int time = 0;
    bool operator==(const InboxMail&) const = default;
};

class MailInbox {
public:
    static constexpr const char* kStoreKey = "inbox_mails";
    static constexpr const char* kChangedNotification = "mail_changed";
    // A claimed mail older than this (31 days less a second) leaves the list when it is loaded.
    static constexpr int kClaimedKeepSeconds = 2678399;

    static inline std::vector<InboxMail> mails;
    // Whether this process has read the stored list; an empty list is not read again, so a broken
    // stored text is reported once.
    static inline bool loaded = false;

    // The most coins one mail carries: the first place of a tournament pays 90000, the largest prize
    // that anything mails. A stored mail above it is damage and is cut down to it.
    static constexpr int kMostCoins = 90000;

    // What a stored text held besides clean mails.
    struct LoadReport {
        // Fields that are not decimal numbers; each reads 0 and its mail is kept.
        int unreadFields = 0;
        // Mails of which no field reads at all; they are left out.
        int skippedMails = 0;
        // Mails whose coins lay outside 0..kMostCoins and were brought inside.
        int cappedCoins = 0;
        // Fields after the last whole mail, which are left out.
        bool incompleteTail = false;
        // The first mail of each kind above, from 0, for the log line.
        std::size_t firstUnread = 0, firstSkipped = 0, firstCapped = 0;
        int firstCappedCoins = 0;
    };
    // The mails of a stored text, as loadMails reads it at the second count now. It is read mail by
    // mail: a bad field or mail never costs the others.
    static std::vector<InboxMail> parseMails(const std::string& text, int now, LoadReport* report = nullptr);
    // The stored form of a list.
    static std::string formatMails(const std::vector<InboxMail>& list);

    // Reads the list from the store, logging what parseMails had to mend or leave out. Nothing is
    // written: the stored text changes only when the list itself does.
    static void loadMails();
    static void saveMails();
    // Appends an unclaimed mail (its coins within 0..kMostCoins, logged when cut), saves and posts
    // "mail_changed".
    static void addMail(int place, int coins, int time);
    // Removes the first mail equal to mail index, saves and posts "mail_changed"; false (with a log
    // line) when there is no mail index.
    static bool deleteMail(int index);
    // Marks mail index claimed (read), saves and posts "mail_changed"; false when there is no such mail
    // or it was claimed already, so that a prize is handed out once.
    static bool markClaimed(int index);
    // The unclaimed mails.
    static int unreadCount();

    static void resetStatics() {
        mails.clear();
        loaded = false;
    }
};
