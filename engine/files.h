#pragma once
// File access through search paths: relative names are looked up in each search path in order.
// Assets are only ever read from the search paths: a relative name with a ".." component is refused.
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Files {
public:
    static Files& instance();
    // Default paths come first; appended paths are searched after them, and a path added at the
    // front is searched before all others.
    void setDefaultSearchPaths(std::vector<std::string> paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& searchPaths() const;
    // The full path of name in the first search path that has it ("" when none has it). An absolute
    // name is returned as it is when the file exists.
    std::string fullPathFor(const std::string& name) const;
    bool exists(const std::string& name) const;
    // Whole file; nullopt when it is missing or cannot be read.
    std::optional<std::string> readAll(const std::string& name) const;
    // The writable folder for the game's own data (the settings database lives there); empty until
    // the app sets it.
    const std::string& writablePath() const;
    void setWritablePath(std::string path);
    void reset();

private:
    void rebuild();

    std::vector<std::string> front_;  // most recently added first
    std::vector<std::string> defaults_;
    std::vector<std::string> extra_;
    std::vector<std::string> all_;  // front_, defaults_, extra_: the search order
    std::string writable_;
};

}  // namespace engine
