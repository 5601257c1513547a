/*
 * Maps city words to numbers and back through their position in kWords.
 */
#include "core/CityWords.h"

namespace CityWords {

int CityOf(std::string_view word) {
    for (std::size_t i = 0; i < kWords.size(); ++i) {
        if (kWords[i] == word) return static_cast<int>(i) + 1;
    }
    return 0;
}

std::string_view WordOf(int city) {
    // CityOf's 0 for an unknown word fails this test, avoiding index -1.
    return city >= 1 && city <= 8 ? kWords[static_cast<std::size_t>(city - 1)] : std::string_view();
}

}  // namespace CityWords
