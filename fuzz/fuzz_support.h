#pragma once
// What the fuzz targets that drive the engine share: the state of a fresh process (engine, game statics,
// the store in memory, a pinned clock, seeded randomness), a scratch folder of their own that the asset
// search paths look in, and the check that no log line carries raw bytes of the input.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/engine.h"
#include "game/app/game_statics.h"

namespace fuzzing {

namespace detail {
inline std::filesystem::path& scratch() {
    static std::filesystem::path folder;
    return folder;
}
inline void removeScratch() {
    std::error_code ec;
    if (!scratch().empty()) std::filesystem::remove_all(scratch(), ec);
}
}  // namespace detail

// The scratch folder: one per process, on a memory file system when there is one, so that a target that
// writes files every run stays fast.
inline const std::filesystem::path& scratchFolder() { return detail::scratch(); }

// Back to a fresh process; the seams stay pinned.
inline void resetState() {
    engine::resetEngine();
    resetGameStatics();
    engine::SettingsStore::instance().useMemory();
    engine::WallClock::setFixed(2026, 6, 15, 12, 0, 0);
    engine::Random::seed(1);
}

// Once, before the first input.
inline void start(const char* name) {
    std::error_code ec;
    std::filesystem::path base = "/dev/shm";
    if (!std::filesystem::is_directory(base, ec) || ::access(base.c_str(), W_OK) != 0)
        base = std::filesystem::temp_directory_path();
    const std::string prefix = std::string("tilecore_fuzz_") + name + "_";
    // A run that crashed left its folder behind; its process is gone.
    for (const auto& entry : std::filesystem::directory_iterator(base, ec)) {
        const std::string folder = entry.path().filename().string();
        if (folder.rfind(prefix, 0) != 0) continue;
        const std::string pid = folder.substr(prefix.size());
        if (!pid.empty() && pid.find_first_not_of("0123456789") == std::string::npos &&
            !std::filesystem::exists("/proc/" + pid))
            std::filesystem::remove_all(entry.path(), ec);
    }
    detail::scratch() = base / (prefix + std::to_string(::getpid()));
    std::filesystem::remove_all(detail::scratch(), ec);
    std::filesystem::create_directories(detail::scratch(), ec);
    if (ec) {
        std::fprintf(stderr, "cannot make the scratch folder %s: %s\n", detail::scratch().c_str(),
                     ec.message().c_str());
        std::abort();
    }
    std::atexit(detail::removeScratch);
    engine::Files::instance().reset();
    engine::Files::instance().setDefaultSearchPaths({detail::scratch().string()});
    engine::Log::setSink(nullptr);
    resetState();
}

// Writes bytes as name inside the scratch folder (folders are made as needed).
inline void writeScratch(const std::string& name, std::string_view bytes) {
    std::filesystem::path path = scratchFolder() / name;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    bool ok = fd >= 0;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    if (fd >= 0) ::close(fd);
    if (!ok) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::abort();
    }
}

[[noreturn]] inline void trap(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: broken: %s\n", file, line, what);
    __builtin_trap();
}

// Stops the run like a crash when a promise of the code under test is broken, saying which one.
#define FUZZ_TRAP_IF(broken)                                          \
    do {                                                              \
        if (broken) ::fuzzing::trap(#broken, __FILE__, __LINE__); \
    } while (0)

// A scene that is running, made when there is none.
inline engine::Scene* runningScene() {
    auto& director = engine::Director::instance();
    if (!director.getRunningScene()) director.runWithScene(engine::Scene::create());
    return director.getRunningScene();
}

inline void stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine::Director::instance().step(1.0f / 60.0f);
}

// Every log line of the run is printable ASCII: bytes of a file or a stored value reach a line only
// escaped. A line that breaks this is shown escaped and stops the run like a crash.
inline void trapOnRawLogBytes() {
    for (const engine::LogLine& line : engine::Log::history())
        for (char ch : line.text) {
            const auto c = static_cast<unsigned char>(ch);
            if (c < 0x20 || c > 0x7e) {
                std::fprintf(stderr, "log line with raw bytes: %s\n", engine::printable(line.text, 400).c_str());
                __builtin_trap();
            }
        }
}

// After each input: the log check, then a fresh process again.
inline void finishRun() {
    trapOnRawLogBytes();
    resetState();
}

}  // namespace fuzzing
