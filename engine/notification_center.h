#pragma once
// Named notifications, posted synchronously on the game thread.
//
// An observer added during a post is not called by that post; one removed during a post is not called
// after its removal. Observers are kept by name and by target, so a post costs the observers of its
// name and a removal those of its target: a screen of thousands of rows comes and goes in linear time.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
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
    using ObserverPtr = std::shared_ptr<Observer>;
    // In the order added; a removed observer stays, invalid, until a sweep outside any post.
    std::unordered_map<std::string, std::vector<ObserverPtr>> byName_;
    std::unordered_map<const void*, std::vector<ObserverPtr>> byTarget_;
    std::size_t total_ = 0;  // entries in byName_, valid or not
    std::size_t dead_ = 0;   // of which invalid
    int depth_ = 0;
    void invalidate(Observer& o);
    // Drops the invalid entries once they are many; never during a post.
    void sweep();
};

}  // namespace engine
