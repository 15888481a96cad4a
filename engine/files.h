#pragma once
// File access through search paths: relative names are looked up in each search path in order.
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Files {
public:
    static Files& instance();
    // Default paths come first; appended paths are searched after them.
    void setDefaultSearchPaths(std::vector<std::string> paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& searchPaths() const;
    // The full path of name in the first search path that has it ("" when none has it). An absolute
    // name is returned as it is when the file exists.
    std::string fullPathFor(const std::string& name) const;
    bool exists(const std::string& name) const;
    // Whole file; nullopt when it is missing or cannot be read.
    std::optional<std::string> readAll(const std::string& name) const;
    // The writable folder for the game's own data (the settings database lives there).
    const std::string& writablePath() const;
    void setWritablePath(std::string path);
    void reset();

private:
    std::vector<std::string> defaults_;
    std::vector<std::string> extra_;
    mutable std::vector<std::string> all_;
    std::string writable_;
};

}  // namespace engine
