#include "engine/app/NumberFormat.h"

#include <clocale>
#include <climits>
#include <cstdlib>
#include <locale.h>

#include <algorithm>
#include <array>
#include <utility>

namespace engine {
namespace {

// The locale that decides number formats, by POSIX precedence.
std::string EnvironmentLocale() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return value;
    }
    return {};
}

Grouping& State() {
    static Grouping grouping = NumberFormat::ForLocale(EnvironmentLocale());
    return grouping;
}

// Separators by language for locales the C library does not have installed (phones and
// minimal systems often ship none). French uses U+202F NARROW NO-BREAK SPACE, as the C
// library's own fr_FR does, so a number never breaks across lines and looks the same whether
// or not the locale is installed.
struct LanguageSeparator {
    std::string_view language;
    std::string_view separator;
};
constexpr std::array<LanguageSeparator, 10> kLanguages = {{
    {"id", "."},
    {"in", "."},  // Indonesian under its old code, which Android still reports
    {"de", "."},
    {"nl", "."},
    {"es", "."},
    {"it", "."},
    {"pt", "."},
    {"en", ","},
    {"ms", ","},  // Malay
    {"fr", "\u202F"},
}};

// "id_ID.UTF-8@euro" -> "id".
std::string_view LanguageOf(std::string_view name) {
    return name.substr(0, std::min(name.find_first_of("_.@-"), name.size()));
}

}  // namespace

std::string NumberFormat::N0(long long value) { return N0(value, Current()); }

std::string NumberFormat::N0(long long value, const Grouping& grouping) {
    // The magnitude in unsigned arithmetic: -LLONG_MIN does not fit in a long long.
    unsigned long long magnitude =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    char digits[24];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);

    const int size = grouping.size;
    std::string out;
    out.reserve(static_cast<std::size_t>(count) + 1 +
                (size > 0 ? static_cast<std::size_t>((count - 1) / size) * grouping.separator.size() : 0));
    if (value < 0) out += '-';
    for (int i = count - 1; i >= 0; --i) {
        out += digits[i];
        if (size > 0 && i > 0 && i % size == 0) out += grouping.separator;
    }
    return out;
}

void NumberFormat::Use(Grouping grouping) { State() = std::move(grouping); }

void NumberFormat::UseSystemLocale() { Use(ForLocale(EnvironmentLocale())); }

const Grouping& NumberFormat::Current() { return State(); }

Grouping NumberFormat::ForLocale(std::string_view name) {
    if (name.empty() || name == "C" || name == "POSIX") return Invariant();

    const std::string owned(name);
    if (locale_t locale = newlocale(LC_NUMERIC_MASK, owned.c_str(), static_cast<locale_t>(nullptr))) {
        // Switches only this thread, and only for the two calls; the global locale stays.
        const locale_t previous = uselocale(locale);
        const lconv* conventions = localeconv();
        Grouping grouping{conventions->thousands_sep ? conventions->thousands_sep : "", 3};
        const char group = conventions->grouping ? conventions->grouping[0] : 0;
        if (group > 0 && group < CHAR_MAX) grouping.size = group;
        uselocale(previous);
        freelocale(locale);
        // An installed locale without a separator (pt_PT, C.UTF-8) defines no grouping.
        return grouping.separator.empty() ? Invariant() : grouping;
    }

    const std::string_view language = LanguageOf(name);
    for (const LanguageSeparator& entry : kLanguages) {
        if (entry.language == language) return {std::string(entry.separator), 3};
    }
    return Invariant();
}

}  // namespace engine
