#include "engine/files.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

Files& Files::instance() {
    static Files f;
    return f;
}

void Files::setDefaultSearchPaths(std::vector<std::string> paths) { defaults_ = std::move(paths); }

void Files::addSearchPath(const std::string& path, bool front) {
    if (front)
        extra_.insert(extra_.begin(), path);
    else
        extra_.push_back(path);
}

const std::vector<std::string>& Files::searchPaths() const {
    all_ = defaults_;
    all_.insert(all_.end(), extra_.begin(), extra_.end());
    return all_;
}

std::string Files::fullPathFor(const std::string& name) const {
    namespace fs = std::filesystem;
    if (name.empty()) return "";
    std::error_code ec;
    if (name.front() == '/') return fs::is_regular_file(name, ec) ? name : "";
    for (const auto& dir : searchPaths()) {
        std::string p = dir.empty() ? name : (dir.back() == '/' ? dir + name : dir + "/" + name);
        if (fs::is_regular_file(p, ec)) return p;
    }
    return "";
}

bool Files::exists(const std::string& name) const { return !fullPathFor(name).empty(); }

std::optional<std::string> Files::readAll(const std::string& name) const {
    std::string p = fullPathFor(name);
    if (p.empty()) return std::nullopt;
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(ss).str();
}

const std::string& Files::writablePath() const { return writable_; }
void Files::setWritablePath(std::string path) { writable_ = std::move(path); }

void Files::reset() {
    defaults_.clear();
    extra_.clear();
    writable_.clear();
}

}  // namespace engine
