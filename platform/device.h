#pragma once
// The scriptable device behind the bridge class: it answers platform values, records what the game
// sends, and calls the game's five native callbacks from a worker thread of its own, as the phone's
// side does. The device never touches game state; the callbacks the game registers do the hand-off
// (they queue their effect with Director::postToGameThread).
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
    std::function<void(int slot)> itemBought;
    std::function<void()> offerwallStatus;
    std::function<void()> ownBigAd;
};

struct AnalyticsEvent {
    std::string name;
    std::string params;
    bool operator==(const AnalyticsEvent&) const = default;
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

    // --- records, in the order received
    std::vector<int> messages() const;
    std::vector<AnalyticsEvent> events() const;
    std::vector<std::string> texts() const;
    void clearRecords();

    // --- native callbacks: each request runs the registered callback on the worker, in request order.
    void setCallbacks(NativeCallbacks callbacks);
    // The slot is passed as given, so the game's own check of its range can be exercised.
    void completePurchase(int slot);
    void reportVideoWatched();
    void reportVideoStatus(int status);
    void reportOfferwallStatus();
    void reportOwnBigAd();

    // Blocks until the worker has run everything requested before this call.
    void waitIdle();
    // Back to a fresh device: drops what is still queued, stops the worker, clears records, values,
    // modes and callbacks.
    void reset();

private:
    enum class Kind { VideoWatched, VideoStatus, ItemBought, OfferwallStatus, OwnBigAd };
    struct Task {
        Kind kind;
        int arg;
    };

    Device() = default;
    void enqueue(Kind kind, int arg);
    void enqueueLocked(Kind kind, int arg);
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
};

}  // namespace platform
