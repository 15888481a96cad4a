#pragma once
// Shared pieces of the settings popup and language list tests: the shipped main text table with a few
// rows made to read differently in every language, a recorder of the notifications that a language or
// mail change posts, taps on widgets, and the sounds played.
#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/notification_center.h"
#include "engine/widgets.h"
#include "game/services/settings_popup.h"

namespace tilecore::testing {

// The rows that the settings popup, the language list and the map's level label show.
inline const std::set<int>& translatedRows() {
    static const std::set<int> rows = {29, 30, 31, 38};
    return rows;
}

// What row id reads in language: the English text, and for another language a mark of that language.
inline std::string translated(const std::string& english, int language) {
    if (language == 0) return english;
    std::string text = english;
    text += " [";
    text += std::to_string(language);
    text += "]";
    return text;
}

// The shipped source of the main table, with the translated rows given a cell for each language.
inline std::string mainTableWithTranslations() {
    std::ifstream in(std::string(TILECORE_SOURCE_DIR) + "/assets/texts/exciting.tsv", std::ios::binary);
    std::ostringstream source;
    source << in.rdbuf();
    std::istringstream lines(source.str());
    std::string out;
    std::string line;
    while (std::getline(lines, line)) {
        const auto tab = line.find('\t');
        const bool numbered = tab != std::string::npos && tab > 0 &&
                              std::all_of(line.begin(), line.begin() + static_cast<long>(tab),
                                          [](char c) { return c >= '0' && c <= '9'; });
        if (numbered && translatedRows().count(std::stoi(line.substr(0, tab))) != 0) {
            const std::string english = line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1);
            line = line.substr(0, tab);
            for (int language = 0; language < 30; ++language) {
                line += '\t';
                line += translated(english, language);
            }
        }
        out += line;
        out += '\n';
    }
    return out;
}

// Records the posts of the language and mail notifications in their order.
class ChangeRecorder {
public:
    ChangeRecorder() {
        for (const char* name : {"lang_changed", "update_language", "exciting_changed", "mail_changed"})
            engine::NotificationCenter::instance().addObserver(this, name,
                                                               [this, name](engine::Object*) { posts.push_back(name); });
    }
    ~ChangeRecorder() { engine::NotificationCenter::instance().removeAllObservers(this); }
    ChangeRecorder(const ChangeRecorder&) = delete;
    ChangeRecorder& operator=(const ChangeRecorder&) = delete;

    std::vector<std::string> posts;
};

inline bool tapOn(engine::Node* node) { return node && engine::Director::instance().tap(node->worldPosition()); }

// The files played from the n-th play on.
inline std::vector<std::string> filesPlayedFrom(std::size_t n) {
    std::vector<std::string> files;
    const auto& played = engine::AudioEngine::played();
    for (std::size_t i = n; i < played.size(); ++i) files.push_back(played[i].file);
    return files;
}

// Copies of the background music that play now.
inline int musicCopiesPlaying() {
    int n = 0;
    for (const engine::PlayedSound& s : engine::AudioEngine::played())
        n += s.file == SettingsPopup::kMusicFile && engine::AudioEngine::getState(s.id) == engine::AudioState::Playing;
    return n;
}

}  // namespace tilecore::testing
