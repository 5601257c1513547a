// The eight Indonesian number words that name the cities in the store keys "Origin" and
// "Destination": "Satu" is city 1 … "Delapan" city 8.
#pragma once
#include <array>
#include <string_view>

namespace CityWords {

inline constexpr std::array<std::string_view, 8> kWords = {
    "Satu", "Dua", "Tiga", "Empat", "Lima", "Enam", "Tujuh", "Delapan"};

// City number 1..8 of a word, 0 when it is none of the eight (the match is case-sensitive).
int CityOf(std::string_view word);

// The word of city 1..8; empty outside that range.
std::string_view WordOf(int city);

}  // namespace CityWords
