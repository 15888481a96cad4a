#pragma once
// Scrambling keys and shapes of the stored text and name tables. The packers in tools/ include this
// too, so the tables they write are the ones the game reads.
#include <cstddef>
#include <cstdint>

// Text tables ("one_to_one/NAME.csv"): every byte XORed with this key.
inline constexpr uint8_t kTextTableKey = 0xA7;
// The three bytes in front of a text table's rows (a UTF-8 byte-order mark), skipped by the loader.
inline constexpr uint8_t kTextTablePrefix[3] = {0xEF, 0xBB, 0xBF};
inline constexpr std::size_t kTextTableRows = 620;
inline constexpr std::size_t kLanguageCount = 30;

// Name table: slots of zero-terminated names, every byte XORed with this key.
inline constexpr uint8_t kNameTableKey = 0x3B;
inline constexpr const char* kNameTableFile = "one_to_one/names.bin";
inline constexpr std::size_t kNameSlotCount = 3800;
inline constexpr std::size_t kNameSlotSize = 64;
inline constexpr std::size_t kNameTableBytes = kNameSlotCount * kNameSlotSize;
