#pragma once
// Named notifications, posted synchronously on the game thread.
//
// An observer added during a post is not called by that post; one removed during a post is not called
// after its removal.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Object;

class NotificationCenter {
public:
    using Callback = std::function<void(Object*)>;
    static NotificationCenter& instance();

    // target identifies the observer for removal (usually `this`).
    void addObserver(const void* target, const std::string& name, Callback cb);
    void removeObserver(const void* target, const std::string& name);
    void removeAllObservers(const void* target);
    // Returns how many observers were called.
    int post(const std::string& name, Object* object = nullptr);
    bool isObserving(const void* target, const std::string& name) const;
    std::size_t observerCount(const std::string& name) const;
    void clear();

private:
    struct Observer {
        const void* target;
        std::string name;
        Callback cb;
        bool valid = true;
    };
    std::vector<std::shared_ptr<Observer>> observers_;
    int depth_ = 0;
    void sweep();
};

}  // namespace engine
