#include "engine/files.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "engine/log.h"

namespace engine {

namespace {

bool leavesSearchPath(std::string_view name) {
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

Files& Files::instance() {
    static Files f;
    return f;
}

void Files::rebuild() {
    all_ = front_;
    all_.insert(all_.end(), defaults_.begin(), defaults_.end());
    all_.insert(all_.end(), extra_.begin(), extra_.end());
}

void Files::setDefaultSearchPaths(std::vector<std::string> paths) {
    defaults_ = std::move(paths);
    rebuild();
}

void Files::addSearchPath(const std::string& path, bool front) {
    if (front)
        front_.insert(front_.begin(), path);
    else
        extra_.push_back(path);
    rebuild();
}

const std::vector<std::string>& Files::searchPaths() const { return all_; }

std::string Files::fullPathFor(const std::string& name) const {
    namespace fs = std::filesystem;
    if (name.empty()) return "";
    std::error_code ec;
    if (name.front() == '/') return fs::is_regular_file(name, ec) ? name : "";
    if (leavesSearchPath(name)) {
        TC_WARN("files: \"%s\" refused: \"..\" would leave the search paths", name.c_str());
        return "";
    }
    for (const auto& dir : all_) {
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
    front_.clear();
    defaults_.clear();
    extra_.clear();
    all_.clear();
    writable_.clear();
}

}  // namespace engine
