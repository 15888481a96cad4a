#pragma once
// What the level files and their reader agree on: the scrambling key, the file names and the level
// range. tools/gen_levels includes this too, so the files it writes are the ones the game reads.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

// The level range (kFirstLevel, kLastLevel) is the stored current level's.
#include "game/services/current_level.h"

// Every byte at position i of a level file is XORed with kLevelFileKey[i % 30].
inline constexpr std::size_t kLevelKeySize = 30;
inline constexpr uint8_t kLevelFileKey[kLevelKeySize] = {
    0x5C, 0xE1, 0x27, 0x9A, 0x03, 0xB8, 0x71, 0x4D, 0xF2, 0x16, 0x8E, 0x39, 0xC5, 0x62, 0xAB,
    0x0F, 0xD4, 0x58, 0x93, 0x2E, 0x7A, 0xE6, 0x41, 0xBD, 0x1C, 0x85, 0x6F, 0xCA, 0x34, 0x97};

// XOR is its own inverse: the same call scrambles plain text and restores a stored file. In place,
// 8 bytes at a time: 120 bytes hold the key four times over and split into 15 whole words.
inline void scrambleLevelBytes(char* data, std::size_t size) {
    constexpr std::size_t kSpan = 4 * kLevelKeySize;
    static constexpr std::array<uint8_t, kSpan> kSpanKey = [] {
        std::array<uint8_t, kSpan> k{};
        for (std::size_t i = 0; i < kSpan; ++i) k[i] = kLevelFileKey[i % kLevelKeySize];
        return k;
    }();
    std::size_t i = 0;
    for (; i + kSpan <= size; i += kSpan) {
        for (std::size_t w = 0; w < kSpan; w += 8) {
            uint64_t text, key;
            std::memcpy(&text, data + i + w, 8);
            std::memcpy(&key, kSpanKey.data() + w, 8);
            text ^= key;
            std::memcpy(data + i + w, &text, 8);
        }
    }
    for (std::size_t k = 0; i < size; ++i, ++k) data[i] = static_cast<char>(static_cast<uint8_t>(data[i]) ^ kSpanKey[k]);
}
inline void scrambleLevelBytes(std::string& bytes) { scrambleLevelBytes(bytes.data(), bytes.size()); }

// Levels up to this one are stored as JSON, later ones as "*"-joined text.
inline constexpr int kLastJsonLevel = 80;

inline std::string jsonLevelFile(int level) { return "animal/hard_copy_" + std::to_string(level) + ".json"; }
inline std::string textLevelFile(int level) { return "translation/modeling_" + std::to_string(level) + ".txt"; }
