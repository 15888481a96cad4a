/*
 * Turns asset names into file paths and reads whole files. Relative names go through locate, which
 * tries the search order in all_ and remembers hits in found_; absolute names skip both. Since
 * found_ stores positions in all_, a change of paths has to go through rebuild. A remembered file
 * that has vanished is dropped and looked up once more before the call fails.
 */
#include "engine/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "engine/log.h"

namespace engine {

namespace {

// Compares whole components between slashes, so "a/../b" is refused while "a..b/c" passes. The
// loop runs while start equals the length too, which covers an empty last component; after the
// final one, start is length + 1 and it ends.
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

bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

class FileHandle {
public:
    explicit FileHandle(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    int fd() const { return fd_; }

private:
    int fd_;
};

// The whole of a regular file into bytes. gone is set when there is no regular file at path (nothing
// there, a folder), as opposed to one that cannot be read.
bool readRegularFile(const std::string& path, std::string& bytes, bool* gone = nullptr) {
    bytes.clear();
    FileHandle file(path);
    if (file.fd() < 0) {
        // Other errors, such as a denied permission, leave gone as the caller set it, so the file
        // counts as present but unreadable.
        if (gone) *gone = errno == ENOENT || errno == ENOTDIR;
        return false;
    }
    struct stat st;
    if (::fstat(file.fd(), &st) != 0) return false;
    if (!S_ISREG(st.st_mode)) {
        if (gone) *gone = true;
        return false;
    }
    // Read the size fstat gives; a file that reports none (as some system files do) is read to its end.
    const bool sized = st.st_size > 0;
    // Without a reported size the buffer starts at 4096 bytes and doubles when full, to 8192 and
    // so on, until read returns 0.
    bytes.resize(sized ? static_cast<std::size_t>(st.st_size) : 4096);
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            // A sized file stops here once filled, without a further read; bytes appended after
            // fstat are not picked up.
            if (sized) break;
            bytes.resize(bytes.size() * 2);
        }
        const ssize_t n = ::read(file.fd(), bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            // A signal interrupted the read before it got data; got is unchanged, so the same read
            // is repeated.
            if (errno == EINTR) continue;
            bytes.clear();
            return false;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    // Cuts off the unused room, including when a sized file shrank while it was being read.
    bytes.resize(got);
    return true;
}

}  // namespace

Files& Files::instance() {
    static Files f;
    return f;
}

void Files::rebuild() {
    // Remembered indexes point into the old all_ and would name the wrong folder after the order
    // changes.
    found_.clear();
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

std::string Files::pathIn(std::size_t index, const std::string& name) const {
    const std::string& dir = all_[index];
    // An empty search path leaves the name bare, so it resolves against the working directory.
    if (dir.empty()) return name;
    std::string p;
    p.reserve(dir.size() + 1 + name.size());
    p += dir;
    if (dir.back() != '/') p += '/';
    p += name;
    return p;
}

std::optional<Files::Found> Files::search(const std::string& name, std::size_t start) const {
    for (std::size_t i = start; i < all_.size(); ++i) {
        std::string p = pathIn(i, name);
        if (isRegularFile(p)) return Found{i, std::move(p)};
    }
    return std::nullopt;
}

const Files::Found* Files::locate(const std::string& name) const {
    auto it = found_.find(name);
    if (it != found_.end()) {
        // With a hit remembered at index 2, paths 0 and 1 are probed again and the first that has
        // the file replaces the entry. The remembered file itself is not checked here; callers
        // find out when they use it.
        for (std::size_t i = 0; i < it->second.index; ++i) {
            std::string p = pathIn(i, name);
            if (isRegularFile(p)) {
                it->second = {i, std::move(p)};
                break;
            }
        }
        return &it->second;
    }
    if (leavesSearchPath(name)) {
        TC_WARN("files: \"%s\" refused: \"..\" would leave the search paths", printable(name).c_str());
        return nullptr;
    }
    // A miss is not remembered: the file may be written later.
    std::optional<Found> f = search(name, 0);
    if (!f) return nullptr;
    // The pointer refers to the map's own entry. It survives later insertions, but not an erase of
    // this name or a rebuild.
    return &found_.insert_or_assign(name, std::move(*f)).first->second;
}

std::string Files::fullPathFor(const std::string& name) const {
    if (name.empty()) return "";
    if (name.front() == '/') return isRegularFile(name) ? name : "";
    const Found* f = locate(name);
    if (!f) return "";
    if (isRegularFile(f->path)) return f->path;
    // Gone since it was found: look again from the start.
    found_.erase(name);
    // The erase left f dangling, so it must be assigned again before use.
    f = locate(name);
    return f ? f->path : "";
}

bool Files::exists(const std::string& name) const { return !fullPathFor(name).empty(); }

std::optional<std::string> Files::readAll(const std::string& name) const {
    std::string bytes;
    if (!readInto(name, bytes)) return std::nullopt;
    return bytes;
}

bool Files::readInto(const std::string& name, std::string& out) const {
    out.clear();
    if (name.empty()) return false;
    if (name.front() == '/') return readRegularFile(name, out);
    const Found* f = locate(name);
    if (!f) return false;
    bool gone = false;
    if (readRegularFile(f->path, out, &gone)) return true;
    // An unreadable file ends the call here: no copy from a later search path is used in its
    // place.
    if (!gone) return false;
    // Gone since it was found: look again from the start.
    found_.erase(name);
    f = locate(name);
    return f && readRegularFile(f->path, out);
}

const std::string& Files::writablePath() const { return writable_; }
void Files::setWritablePath(std::string path) { writable_ = std::move(path); }

void Files::reset() {
    front_.clear();
    defaults_.clear();
    extra_.clear();
    all_.clear();
    found_.clear();
    writable_.clear();
}

}  // namespace engine
