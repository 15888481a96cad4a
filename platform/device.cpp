#include "platform/device.h"

#include <exception>
#include <string>

#include "engine/director.h"
#include "engine/log.h"

namespace platform {

Device& Device::instance() {
    static Device d;
    return d;
}

Device::~Device() { stopWorker(); }

int Device::getValue(int id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(id);
    return it == values_.end() ? 0 : it->second;
}

void Device::sendMessage(int id) {
    std::lock_guard<std::mutex> lock(mutex_);
    messages_.push_back(id);
    if (!automatic_) return;
    if (id == kRewardedVideoMessage) {
        enqueueLocked(Kind::VideoWatched, 0);
    } else if (id > kPurchaseMessageBase && id <= kPurchaseMessageBase + kPurchaseSlots) {
        enqueueLocked(Kind::ItemBought, id - kPurchaseMessageBase);
    }
}

void Device::onEventNew(std::string name, std::string params) {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back({std::move(name), std::move(params)});
}

void Device::logText(std::string text) {
    std::lock_guard<std::mutex> lock(mutex_);
    texts_.push_back(std::move(text));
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
    auto next = std::make_shared<const NativeCallbacks>(std::move(callbacks));
    std::lock_guard<std::mutex> lock(mutex_);
    callbacks_ = std::move(next);
}

void Device::completePurchase(int slot) { enqueue(Kind::ItemBought, slot); }
void Device::reportVideoWatched() { enqueue(Kind::VideoWatched, 0); }
void Device::reportVideoStatus(int status) { enqueue(Kind::VideoStatus, status); }
void Device::reportOfferwallStatus() { enqueue(Kind::OfferwallStatus, 0); }
void Device::reportOwnBigAd() { enqueue(Kind::OwnBigAd, 0); }

void Device::enqueue(Kind kind, int arg) {
    std::lock_guard<std::mutex> lock(mutex_);
    enqueueLocked(kind, arg);
}

void Device::enqueueLocked(Kind kind, int arg) {
    ++requested_;
    queue_.push_back({kind, arg});
    if (!worker_.joinable()) {
        try {
            worker_ = std::thread(&Device::run, this, generation_);
        } catch (const std::exception& e) {
            // Without a worker nothing can be called back; the requests are dropped, not kept forever.
            finished_ += queue_.size();
            queue_.clear();
            std::string what = e.what();
            engine::Director::instance().postToGameThread(
                [what] { TC_ERROR("device: cannot start its thread: %s", what.c_str()); });
            return;
        }
    }
    wake_.notify_one();
}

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
        lock.unlock();
        dispatch(*cb, task);
        lock.lock();
        ++finished_;
        idle_.notify_all();
    }
}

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
                if (cb.itemBought) cb.itemBought(task.arg);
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

void Device::waitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    const uint64_t target = requested_;
    idle_.wait(lock, [&] { return finished_ >= target; });
}

void Device::stopWorker() {
    std::thread worker;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++generation_;
        finished_ += queue_.size();
        queue_.clear();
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
    stopWorker();
    std::lock_guard<std::mutex> lock(mutex_);
    callbacks_ = std::make_shared<NativeCallbacks>();
    values_.clear();
    bridgeMissing_ = false;
    automatic_ = false;
    messages_.clear();
    events_.clear();
    texts_.clear();
}

}  // namespace platform
