#pragma once
// File access through search paths: relative names are looked up in each search path in order.
// Assets are only ever read from the search paths: a relative name with a ".." component is refused.
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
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
    // Whole file; nullopt when it is missing or cannot be read. One open, fstat and read of the file
    // found; a name found before is not searched for again in the paths after the one that had it.
    std::optional<std::string> readAll(const std::string& name) const;
    // The same into out, whose room is reused (a reader of many files keeps one buffer and does not
    // go to the heap for each). False, with out emptied, when readAll would give nullopt.
    bool readInto(const std::string& name, std::string& out) const;
    // The writable folder for the game's own data (the settings database lives there); empty until
    // the app sets it.
    const std::string& writablePath() const;
    void setWritablePath(std::string path);
    void reset();

private:
    void rebuild();
    // Where a relative name was last found: the search path's place in the order and the full path.
    struct Found {
        std::size_t index;
        std::string path;
    };
    // The first search path that holds name as a regular file, from the one at index start on.
    std::optional<Found> search(const std::string& name, std::size_t start) const;
    // Where name is now, using what was found before: only the search paths before the remembered one
    // are probed again (a file put there since takes its place), and a remembered file that is no
    // longer there is searched for afresh. Null when no search path has it or the name is refused.
    const Found* locate(const std::string& name) const;
    std::string pathIn(std::size_t index, const std::string& name) const;

    // Cleared whenever the search paths change.
    mutable std::unordered_map<std::string, Found> found_;

    std::vector<std::string> front_;  // most recently added first
    std::vector<std::string> defaults_;
    std::vector<std::string> extra_;
    std::vector<std::string> all_;  // front_, defaults_, extra_: the search order
    std::string writable_;
};

}  // namespace engine
