#pragma once
// Shared helpers for numbers and texts: random draws, membership, splitting.
#include <string>
#include <vector>

// A uniform int in 0..2147483647 from the process-wide Mersenne twister (engine::Random::next).
int randomInt();
// Fills values[0..count-1] with distinct nonzero draws of the C generator modulo modulus, after seeding
// it from the time of day; returns the last number drawn. A modulus below 2 fills zeros; a count of
// modulus or more fills modulus - 1 values and zeros after them (both logged).
int fillUniqueRandom(int values[], int count, int modulus);
// True when value is not among values[0..count-1].
bool notInArray(int value, const int values[], int count);
// Cuts text at every character that occurs in separators; skipEmpty drops empty pieces.
std::vector<std::string> splitString(const std::string& text, const std::string& separators, bool skipEmpty);
bool isVillaFirst();
