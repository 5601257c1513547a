// The "N0" number format of money and counts: digit groups, no decimals, "-" for negatives.
// The group separator follows the device's locale where it defines one (Indonesian 5.000,
// English 5,000); where it defines none (the C / POSIX locale of servers and CI) the invariant
// form 5,000 is used.
#pragma once
#include <string>
#include <string_view>

namespace engine {

struct Grouping {
    std::string separator;  // UTF-8, may be several bytes (U+202F is three)
    int size = 3;           // digits per group; 0 or less: no grouping
};

class NumberFormat {
public:
    // 1234567 -> "1.234.567" under Indonesian grouping. Any value, LLONG_MIN included.
    static std::string N0(long long value);
    static std::string N0(long long value, const Grouping& grouping);

    // Pins the grouping (tests, a language picked in the game).
    static void Use(Grouping grouping);
    // Takes the grouping from the environment: LC_ALL, else LC_NUMERIC, else LANG. The
    // process's global locale is not changed. Until Use or UseSystemLocale is called, the
    // first N0 reads the environment this way.
    static void UseSystemLocale();
    static const Grouping& Current();

    // The grouping of a locale name such as "id_ID.UTF-8": the C library's where that locale is
    // installed, else a built-in table by language, else the invariant ",".
    static Grouping ForLocale(std::string_view name);
    static Grouping Invariant() { return {",", 3}; }
};

}  // namespace engine
