// The settings store's end-of-frame commit on the SQLite backend.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/settings_store.h"

namespace {

// One frame that changed 20 keys of every type, in a store that already holds a few hundred, as a
// game's store does; the sets are part of the frame, the commit is most of its cost.
void BM_StoreCommitFrame20Keys(benchmark::State& state) {
    namespace fs = std::filesystem;
    std::string dir = (fs::temp_directory_path() / "tilecore-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    {
        engine::SettingsStore store;
        if (!store.openDatabase(dir + "/settings.db")) {
            state.SkipWithError("no database");
            return;
        }
        for (int i = 0; i < 300; ++i) store.setInt("other_" + std::to_string(i), i);
        store.commitFrame();

        std::vector<std::string> keys;
        for (int i = 0; i < 20; ++i) keys.push_back("changed_" + std::to_string(i));
        int n = 0;
        for (auto _ : state) {
            ++n;
            for (int i = 0; i < 20; ++i) {
                switch (i % 4) {
                    case 0: store.setInt(keys[i], n + i); break;
                    case 1: store.setDouble(keys[i], n * 0.5 + i); break;
                    case 2: store.setBool(keys[i], (n + i) % 2 == 0); break;
                    default: store.setString(keys[i], "value " + std::to_string(n + i)); break;
                }
            }
            store.commitFrame();
        }
        if (store.pendingChangeCount() != 0) state.SkipWithError("a commit failed");
        state.SetItemsProcessed(state.iterations() * 20);
        store.close();
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_StoreCommitFrame20Keys);

}  // namespace
