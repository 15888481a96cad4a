#pragma once
// The scriptable device behind the bridge class: it answers platform values, records what the game
// sends, and calls the game's five native callbacks from a worker thread of its own, as the phone's
// side does. The device never touches game state; the callbacks the game registers do the hand-off
// (they queue their effect with Director::postToGameThread).
//
// As a phone's store does, it keeps every paid purchase, under a purchase token of its own, until the
// game acknowledges that token, and reports what is still held again whenever the game registers its
// callbacks (at every start). With a purchase file the held purchases outlive the process: the file is
// replaced whole (a temporary file renamed over it) whenever a purchase is paid or acknowledged.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

// The game's native entry points. An unset one is ignored.
struct NativeCallbacks {
    std::function<void()> videoWatched;
    std::function<void(int status)> videoStatus;
    // The slot as paid, and the purchase token to acknowledge it with.
    std::function<void(int slot, const std::string& token)> itemBought;
    std::function<void()> offerwallStatus;
    std::function<void()> ownBigAd;
};

struct AnalyticsEvent {
    std::string name;
    std::string params;
    bool operator==(const AnalyticsEvent&) const = default;
};

// A paid purchase the device still holds.
struct HeldPurchase {
    int slot;
    std::string token;
    bool operator==(const HeldPurchase&) const = default;
};

// What a purchase file holds. Lines that do not parse are skipped; problems says which.
struct PurchaseFileContents {
    std::vector<HeldPurchase> held;
    uint64_t lastOrder = 0;  // the number of the last token given out ("order-N")
    bool hasLastOrder = false;
    std::vector<std::string> problems;
};

class Device {
public:
    // Platform value ids the game asks for.
    static constexpr int kScreenTypeValue = 1;
    static constexpr int kLanguageValue = 3;
    // Messages the automatic mode answers.
    static constexpr int kRewardedVideoMessage = 8;
    static constexpr int kPurchaseMessageBase = 50;
    static constexpr int kPurchaseSlots = 46;
    // The video status that means a video is ready.
    static constexpr int kVideoReady = 1;

    static Device& instance();
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // --- what the bridge calls (any thread; the game calls from the game thread)
    int getValue(int id) const;
    void sendMessage(int id);
    void onEventNew(std::string name, std::string params);
    void logText(std::string text);

    // --- scripting
    // Unknown ids answer 0 (so do the screen type and the language until set).
    void setValue(int id, int value);
    // While set, every bridge lookup fails.
    void setBridgeMissing(bool missing);
    bool bridgeMissing() const;
    // Message 8 reports "video watched" and message 50+n (n = 1..46) completes slot n, on the worker.
    // Switching it on (from off) first reports the video status "ready" (1).
    void setAutomatic(bool on);
    bool automatic() const;

    // --- records, in the order received: the recent ones, at least the last kRecordsKept of each kind
    static constexpr std::size_t kRecordsKept = 2000;
    std::vector<int> messages() const;
    std::vector<AnalyticsEvent> events() const;
    std::vector<std::string> texts() const;
    void clearRecords();

    // --- native callbacks: each request runs the registered callback on the worker, in request order.
    void setCallbacks(NativeCallbacks callbacks);
    // Pays slot: the purchase gets the next token ("order-1", "order-2", ...), is held until
    // acknowledged, and is reported. The slot is passed as given, so the game's own check of its range
    // can be exercised.
    void completePurchase(int slot);
    // As above with a token of the caller's (the token is outside input to the game).
    void completePurchase(int slot, std::string token);
    void reportVideoWatched();
    void reportVideoStatus(int status);
    void reportOfferwallStatus();
    void reportOwnBigAd();

    // --- purchases held until acknowledged
    // Lets the held purchase of token go (an unknown token changes nothing).
    void acknowledgePurchase(const std::string& token);
    std::vector<HeldPurchase> heldPurchases() const;
    // The tokens acknowledged, in order, known or not.
    std::vector<std::string> acknowledgements() const;
    // Keeps the held purchases in the file at path from now on ("" : in memory only): reads what it
    // holds (a damaged file is logged and read as far as it parses) and writes it back at every change.
    void setPurchaseFile(std::string path);
    static PurchaseFileContents parsePurchaseFile(const std::string& bytes);
    // Called on the paying thread, under the device's lock, as a payment is taken and before it is
    // written anywhere (the app's audit announces it). It must not call the device.
    void setPaymentObserver(std::function<void(const HeldPurchase&)> observer);
    static std::string formatPurchaseFile(const std::vector<HeldPurchase>& held, uint64_t lastOrder);

    // Blocks until the worker has run everything requested before this call.
    void waitIdle();
    // Back to a fresh device: drops what is still queued, stops the worker, clears records, values,
    // modes, callbacks and held purchases, and lets the purchase file go (the file itself stays).
    void reset();

private:
    enum class Kind { VideoWatched, VideoStatus, ItemBought, OfferwallStatus, OwnBigAd };
    struct Task {
        Kind kind;
        int arg;
        std::string token;
    };

    Device() = default;
    void enqueue(Kind kind, int arg);
    void enqueueLocked(Kind kind, int arg, std::string token = {});
    void payLocked(int slot, std::string token);
    void reportHeldLocked();
    void saveLocked();
    void run(uint64_t generation);
    void stopWorker();
    static void dispatch(const NativeCallbacks& cb, const Task& task);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::thread worker_;
    // Bumped when the worker is stopped; a worker runs only for its own generation.
    uint64_t generation_ = 0;
    std::deque<Task> queue_;
    uint64_t requested_ = 0;
    uint64_t finished_ = 0;
    std::shared_ptr<const NativeCallbacks> callbacks_ = std::make_shared<NativeCallbacks>();

    std::map<int, int> values_;
    bool bridgeMissing_ = false;
    bool automatic_ = false;
    std::vector<int> messages_;
    std::vector<AnalyticsEvent> events_;
    std::vector<std::string> texts_;

    std::vector<HeldPurchase> held_;
    std::vector<std::string> acknowledged_;
    uint64_t lastOrder_ = 0;
    std::string purchaseFile_;
    std::function<void(const HeldPurchase&)> paymentObserver_;
};

}  // namespace platform
