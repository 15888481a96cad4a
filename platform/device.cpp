/*
 * Plays the phone for the game: it records the messages, events and texts the game sends, and
 * answers through the registered callbacks. Answers are queued and run one at a time on a worker
 * thread that starts with the first of them. One mutex guards the shared state; methods ending in
 * Locked need it held already, and callbacks run with it released. A paid purchase stays in held_,
 * and in the purchase file once a path is set, until its token is acknowledged; setCallbacks
 * reports what is still held again.
 */
#include "platform/device.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "engine/director.h"
#include "engine/log.h"

namespace platform {
namespace {

constexpr const char* kFileHeader = "tilecore device purchases 1";
constexpr const char* kTokenPrefix = "order-";
// More than a player ever leaves unacknowledged; the rest of a larger file is damage.
constexpr std::size_t kMaxFileBytes = 1 << 20;

// The log is the game thread's, so the device's own lines are written there.
void logOnGameThread(engine::LogLevel level, std::string text) {
    engine::Director::instance().postToGameThread(
        [level, text = std::move(text)] { engine::Log::write(level, text); });
}

// Tokens are stored as hex, so any bytes a store sends survive a line-based file.
std::string toHex(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // Unsigned, so a byte from 0x80 up cannot give a negative index below. Byte 0x6f becomes "6f".
    for (unsigned char c : bytes) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

// Gives false for an odd length or a character that is not a hex digit; out may then hold the
// bytes read so far. An empty text is valid and gives an empty token.
bool fromHex(std::string_view hex, std::string& out) {
    if (hex.size() % 2) return false;
    out.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        auto [end, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
        // The end must be checked too: for "4g" from_chars reads the 4 and reports no error.
        if (ec != std::errc() || end != hex.data() + i + 2) return false;
        out += static_cast<char>(value);
    }
    return true;
}

template <typename T>
bool parseNumber(std::string_view text, T& out) {
    // The whole text has to be the number: "12x" fails on the end pointer, and a value too large
    // for T fails on the error code.
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// The number of one of our own tokens, or 0.
uint64_t orderNumber(const std::string& token) {
    const std::size_t prefix = std::strlen(kTokenPrefix);
    uint64_t n = 0;
    // "order-12" gives 12; "order-", "order-1x" and a token with another prefix give 0, which
    // leaves a running maximum unchanged.
    if (token.compare(0, prefix, kTokenPrefix) != 0) return 0;
    return parseNumber(std::string_view(token).substr(prefix), n) ? n : 0;
}

}  // namespace

Device& Device::instance() {
    static Device d;
    return d;
}

// Destroying a std::thread that is still joinable ends the process, so the worker is stopped
// before the members go.
Device::~Device() { stopWorker(); }

// An id that was not set reads as 0, unlike the -1 of an invalid bridge handle.
int Device::getValue(int id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(id);
    return it == values_.end() ? 0 : it->second;
}

namespace {
// The records keep the recent entries only, so a long session does not grow with every event.
template <class T>
void record(std::vector<T>& list, T entry) {
    // Trimmed in blocks, so not every new entry shifts the whole list. If kRecordsKept were 100,
    // the list would grow to 200, drop its oldest 100 and go on from 101.
    if (list.size() >= 2 * Device::kRecordsKept)
        list.erase(list.begin(), list.end() - static_cast<long>(Device::kRecordsKept));
    list.push_back(std::move(entry));
}
}  // namespace

void Device::sendMessage(int id) {
    std::lock_guard<std::mutex> lock(mutex_);
    record(messages_, id);
    // Without automatic answers the message is only recorded, and the answer has to come from
    // completePurchase or one of the report methods.
    if (!automatic_) return;
    if (id == kRewardedVideoMessage) {
        // Slots count from 1: the base itself is no purchase, base + 46 pays slot 46, and base +
        // kPurchaseSlots is the last one accepted.
        enqueueLocked(Kind::VideoWatched, 0);
    } else if (id > kPurchaseMessageBase && id <= kPurchaseMessageBase + kPurchaseSlots) {
        payLocked(id - kPurchaseMessageBase, kTokenPrefix + std::to_string(lastOrder_ + 1));
    }
}

void Device::onEventNew(std::string name, std::string params) {
    std::lock_guard<std::mutex> lock(mutex_);
    record(events_, AnalyticsEvent{std::move(name), std::move(params)});
}

void Device::logText(std::string text) {
    std::lock_guard<std::mutex> lock(mutex_);
    record(texts_, std::move(text));
}

void Device::setValue(int id, int value) {
    std::lock_guard<std::mutex> lock(mutex_);
    values_[id] = value;
}

void Device::setBridgeMissing(bool missing) {
    std::lock_guard<std::mutex> lock(mutex_);
    bridgeMissing_ = missing;
}

bool Device::bridgeMissing() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return bridgeMissing_;
}

void Device::setAutomatic(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A phone that answers by itself also has its videos loaded, so the game may offer them.
    if (on && !automatic_) enqueueLocked(Kind::VideoStatus, kVideoReady);
    automatic_ = on;
}

bool Device::automatic() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return automatic_;
}

// Returns a copy made under the lock, so the caller can walk through it while other threads record
// more.
std::vector<int> Device::messages() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_;
}

std::vector<AnalyticsEvent> Device::events() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
}

std::vector<std::string> Device::texts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return texts_;
}

void Device::clearRecords() {
    std::lock_guard<std::mutex> lock(mutex_);
    messages_.clear();
    events_.clear();
    texts_.clear();
}

void Device::setCallbacks(NativeCallbacks callbacks) {
    // A new object instead of a change in place: the worker holds its own reference to the set it
    // is calling, which stays alive until that callback returns.
    auto next = std::make_shared<const NativeCallbacks>(std::move(callbacks));
    std::lock_guard<std::mutex> lock(mutex_);
    callbacks_ = std::move(next);
    // A new registration is a game that has just started: what it has not acknowledged comes again.
    reportHeldLocked();
}

void Device::completePurchase(int slot) {
    std::lock_guard<std::mutex> lock(mutex_);
    payLocked(slot, kTokenPrefix + std::to_string(lastOrder_ + 1));
}

void Device::completePurchase(int slot, std::string token) {
    std::lock_guard<std::mutex> lock(mutex_);
    payLocked(slot, std::move(token));
}

// The one path by which a new payment enters, whether automatic or from completePurchase. The
// caller holds mutex_.
void Device::payLocked(int slot, std::string token) {
    // Raised before the save, so the file's count covers this token. After "order-7" the next
    // token made here is "order-8"; a token of another form leaves the count alone.
    lastOrder_ = std::max(lastOrder_, orderNumber(token));
    held_.push_back({slot, token});
    // Runs with mutex_ held, so the observer must not call a Device method that takes the lock.
    if (paymentObserver_) paymentObserver_(held_.back());
    // Kept before it is reported, so a kill from here on cannot lose it.
    saveLocked();
    enqueueLocked(Kind::ItemBought, slot, std::move(token));
}

void Device::reportHeldLocked() {
    for (const HeldPurchase& p : held_) {
        // A report still waiting in the queue is not doubled. One already handed to a callback but
        // not yet acknowledged is queued again, so the game can get the same token more than once
        // and has to recognise it.
        const bool queued = std::any_of(queue_.begin(), queue_.end(), [&](const Task& t) {
            return t.kind == Kind::ItemBought && t.token == p.token;
        });
        if (!queued) enqueueLocked(Kind::ItemBought, p.slot, p.token);
    }
}

void Device::acknowledgePurchase(const std::string& token) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Recorded even when the token is unknown. A second acknowledgement of a token no longer held
    // ends at the check below, without writing the file.
    acknowledged_.push_back(token);
    auto it = std::find_if(held_.begin(), held_.end(), [&](const HeldPurchase& p) { return p.token == token; });
    if (it == held_.end()) return;
    held_.erase(it);
    saveLocked();
}

std::vector<HeldPurchase> Device::heldPurchases() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return held_;
}

std::vector<std::string> Device::acknowledgements() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return acknowledged_;
}

// Reads line by line and keeps what parses; a damaged line adds a problem and the lines after it
// are still read. The caller gets the purchases, the highest order number seen and the problems
// together.
PurchaseFileContents Device::parsePurchaseFile(const std::string& bytes) {
    PurchaseFileContents out;
    std::string_view rest(bytes);
    if (rest.size() > kMaxFileBytes) {
        out.problems.push_back("longer than " + std::to_string(kMaxFileBytes) + " bytes; the rest is ignored");
        rest = rest.substr(0, kMaxFileBytes);
    }
    int lineNo = 0;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        ++lineNo;
        if (lineNo == 1) {
            // A wrong first line is reported and then still read as a record, so a purchase is not
            // lost with a missing header.
            if (line != kFileHeader) out.problems.push_back("line 1 is not the file's header");
            else continue;
        }
        const std::size_t space = line.find(' ');
        const std::string_view word = line.substr(0, space);
        const std::string_view args = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
        bool ok = false;
        if (word == "last") {
            uint64_t n = 0;
            ok = parseNumber(args, n);
            if (ok) {
                out.lastOrder = std::max(out.lastOrder, n);
                out.hasLastOrder = true;
            }
        } else if (word == "held") {
            // "held 46 6f726465722d37" gives slot 46 with the token "order-7".
            const std::size_t gap = args.find(' ');
            HeldPurchase p{0, {}};
            ok = gap != std::string_view::npos && parseNumber(args.substr(0, gap), p.slot) &&
                 fromHex(args.substr(gap + 1), p.token);
            if (ok) {
                // A held token raises the count but does not set hasLastOrder: tokens with higher
                // numbers may have been acknowledged and removed from the list since.
                out.lastOrder = std::max(out.lastOrder, orderNumber(p.token));
                out.held.push_back(std::move(p));
            }
        } else if (line.empty()) {
            ok = true;
        }
        if (!ok) out.problems.push_back("line " + std::to_string(lineNo) + " does not parse: " + engine::printable(line, 40));
    }
    if (bytes.empty()) out.problems.push_back("the file is empty");
    return out;
}

// The inverse of parsePurchaseFile. Slot 46 with token "order-7" and a count of 7 gives the
// header, "last 7" and "held 46 6f726465722d37", one per line.
std::string Device::formatPurchaseFile(const std::vector<HeldPurchase>& held, uint64_t lastOrder) {
    std::string out = kFileHeader;
    out += "\nlast " + std::to_string(lastOrder) + "\n";
    for (const HeldPurchase& p : held) out += "held " + std::to_string(p.slot) + " " + toHex(p.token) + "\n";
    return out;
}

void Device::setPaymentObserver(std::function<void(const HeldPurchase&)> observer) {
    std::lock_guard<std::mutex> lock(mutex_);
    paymentObserver_ = std::move(observer);
}

// Loads the file and merges it with what is held. The loaded purchases are not reported here; the
// next setCallbacks does that. An empty path turns saving off.
void Device::setPurchaseFile(std::string path) {
    std::lock_guard<std::mutex> lock(mutex_);
    purchaseFile_ = std::move(path);
    if (purchaseFile_.empty()) return;
    PurchaseFileContents contents;
    std::error_code ec;
    // A file that does not exist yet is no problem to report; it leaves contents empty and takes
    // the random start below.
    if (std::filesystem::exists(purchaseFile_, ec)) {
        std::ifstream in(purchaseFile_, std::ios::binary);
        std::ostringstream buffer;
        if (in) buffer << in.rdbuf();
        if (in.bad() || !in.is_open())
            contents.problems.push_back("cannot be read");
        else
            contents = parsePurchaseFile(buffer.str());
    }
    for (const std::string& problem : contents.problems)
        logOnGameThread(engine::LogLevel::Warning, "device: purchase file " + engine::printable(purchaseFile_) +
                                                       ": " + problem);
    // What parsed is held on top of anything paid before the file was set.
    for (HeldPurchase& p : contents.held) {
        // Compared by token, so setting the same file twice does not hold its purchases twice.
        const bool known = std::any_of(held_.begin(), held_.end(), [&](const HeldPurchase& h) { return h.token == p.token; });
        if (!known) held_.push_back(std::move(p));
    }
    lastOrder_ = std::max(lastOrder_, contents.lastOrder);
    if (!contents.hasLastOrder) {
        // Without the file's own count, a token given out before might come again; a random start
        // makes that as good as impossible.
        std::random_device dev;
        // Gives a start from 100000000 to 999999999, unless the count is already higher.
        lastOrder_ = std::max<uint64_t>(lastOrder_, 100000000 + dev() % 900000000);
    }
    // Written at once, so a random start is already in the file when the next run reads it.
    saveLocked();
}

// Rewrites the whole file from held_ and lastOrder_ through a temporary file beside it. Does
// nothing while no path is set. The caller holds mutex_.
void Device::saveLocked() {
    if (purchaseFile_.empty()) return;
    const std::string bytes = formatPurchaseFile(held_, lastOrder_);
    const std::string temp = purchaseFile_ + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    std::size_t written = 0;
    while (ok && written < bytes.size()) {
        // write may take only part of the bytes, so the loop goes on from where it stopped. A
        // result of 0 counts as a failure, or the loop could spin forever.
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) written += static_cast<std::size_t>(n);
    }
    // On disk before it replaces the old file, so a power cut leaves one whole file or the other.
    if (ok) ok = ::fsync(fd) == 0;
    // Closed after a failed write as well, so the descriptor does not leak; an error from close
    // also keeps the old file in place.
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    if (ok) ok = std::rename(temp.c_str(), purchaseFile_.c_str()) == 0;
    // A failure leaves held_ as it is in memory, and the next save tries the full list again.
    if (!ok) {
        logOnGameThread(engine::LogLevel::Error, "device: cannot write the purchase file " +
                                                     engine::printable(purchaseFile_) + ": " + std::strerror(errno));
        ::unlink(temp.c_str());
    }
}
void Device::reportVideoWatched() { enqueue(Kind::VideoWatched, 0); }
void Device::reportVideoStatus(int status) { enqueue(Kind::VideoStatus, status); }
void Device::reportOfferwallStatus() { enqueue(Kind::OfferwallStatus, 0); }
void Device::reportOwnBigAd() { enqueue(Kind::OwnBigAd, 0); }

// For callers that do not hold mutex_; calling it with the lock held would deadlock.
void Device::enqueue(Kind kind, int arg) {
    std::lock_guard<std::mutex> lock(mutex_);
    enqueueLocked(kind, arg);
}

// Counts the request, queues it and starts the worker if there is none. If the thread cannot
// start, worker_ stays empty and the next request tries again.
void Device::enqueueLocked(Kind kind, int arg, std::string token) {
    ++requested_;
    queue_.push_back({kind, arg, std::move(token)});
    if (!worker_.joinable()) {
        try {
            worker_ = std::thread(&Device::run, this, generation_);
        } catch (const std::exception& e) {
            // Without a worker nothing can be called back; the requests are dropped, not kept forever.
            finished_ += queue_.size();
            // They were added to finished_ first, so a later waitIdle does not wait for dropped
            // requests.
            queue_.clear();
            std::string what = e.what();
            engine::Director::instance().postToGameThread(
                [what] { TC_ERROR("device: cannot start its thread: %s", what.c_str()); });
            return;
        }
    }
    wake_.notify_one();
}

// The worker's loop. It keeps the generation it was started with and leaves once stopWorker has
// raised the current one.
void Device::run(uint64_t generation) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return generation_ != generation || !queue_.empty(); });
        // A stopped worker leaves even when a later one already has work queued.
        if (generation_ != generation) return;
        Task task = queue_.front();
        queue_.pop_front();
        // The registration in force when the callback runs; setCallbacks may replace it meanwhile.
        std::shared_ptr<const NativeCallbacks> cb = callbacks_;
        // Released for the callback, which may itself call Device, for instance to acknowledge the
        // purchase it was just given.
        lock.unlock();
        dispatch(*cb, task);
        lock.lock();
        // Counted only after the callback has returned, so waitIdle waits for its work and not
        // just for an empty queue.
        ++finished_;
        idle_.notify_all();
    }
}

// A callback that is not set is skipped and the task still counts as finished. No exception may
// get out of here: leaving the thread's function with one would end the process.
void Device::dispatch(const NativeCallbacks& cb, const Task& task) {
    // The log is the game thread's, so a failure is reported there.
    auto report = [](std::string what) {
        engine::Director::instance().postToGameThread(
            [what = std::move(what)] { TC_ERROR("native callback failed: %s", what.c_str()); });
    };
    try {
        switch (task.kind) {
            case Kind::VideoWatched:
                if (cb.videoWatched) cb.videoWatched();
                break;
            case Kind::VideoStatus:
                if (cb.videoStatus) cb.videoStatus(task.arg);
                break;
            case Kind::ItemBought:
                if (cb.itemBought) cb.itemBought(task.arg, task.token);
                break;
            case Kind::OfferwallStatus:
                if (cb.offerwallStatus) cb.offerwallStatus();
                break;
            case Kind::OwnBigAd:
                if (cb.ownBigAd) cb.ownBigAd();
                break;
        }
    } catch (const std::exception& e) {
        report(e.what());
    } catch (...) {
        report("unknown exception");
    }
}

// Waits for the requests made before this call, not for later ones: with 5 requested and 3
// finished it returns at 5, even if a sixth is queued meanwhile. Calling it from a callback would
// wait for that callback's own end.
void Device::waitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    const uint64_t target = requested_;
    idle_.wait(lock, [&] { return finished_ >= target; });
}

// Drops the queued tasks, lets a running callback finish and takes the thread away. The next
// request starts a new worker under the new generation.
void Device::stopWorker() {
    std::thread worker;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++generation_;
        // Dropped tasks count as finished, or a thread in waitIdle would never wake.
        finished_ += queue_.size();
        queue_.clear();
        // Moved out under the lock but joined after it is released, because the worker needs
        // mutex_ to see the new generation and leave.
        worker = std::move(worker_);
    }
    wake_.notify_all();
    idle_.notify_all();
    if (worker.joinable()) {
        // A callback that resets the device must not wait for itself.
        if (worker.get_id() == std::this_thread::get_id())
            worker.detach();
        else
            worker.join();
    }
}

void Device::reset() {
    // Comes before the lock because stopWorker takes mutex_ itself.
    stopWorker();
    std::lock_guard<std::mutex> lock(mutex_);
    // An empty set and not a null pointer, since the worker dereferences it for each task.
    callbacks_ = std::make_shared<NativeCallbacks>();
    values_.clear();
    bridgeMissing_ = false;
    automatic_ = false;
    messages_.clear();
    events_.clear();
    texts_.clear();
    held_.clear();
    acknowledged_.clear();
    lastOrder_ = 0;
    // Only the path is forgotten; the file on disk keeps what was last saved and can be set again.
    purchaseFile_.clear();
    paymentObserver_ = nullptr;
}

}  // namespace platform
