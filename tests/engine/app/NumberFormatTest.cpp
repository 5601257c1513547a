/*
 * Checks how N0 writes whole numbers with grouped digits and how the default grouping is chosen.
 * N0 uses the Grouping it is given, or else the one last set through Use or UseSystemLocale. That
 * setting lasts between calls, so the tests that read it set it first. The locale tests change the
 * environment through a guard, call UseSystemLocale, and check either the text N0 gives or that
 * the C library's own locale is as it was.
 */
#include "engine/app/NumberFormat.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <climits>
#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

using engine::Grouping;
using engine::NumberFormat;

namespace {

const Grouping kIndonesian{".", 3};
const Grouping kInvariant{",", 3};
// This separator takes three bytes in UTF-8, so code that expects one char for each separator
// would break on it.
const Grouping kNarrowSpace{"\u202F", 3};
// A group size of 0 turns grouping off.
const Grouping kNone{"", 0};
// Groups are counted from the right: 123456789 becomes 1'2345'6789, while 1000 is a single full
// group and gets no separator.
const Grouping kFours{"'", 4};

TEST(NumberFormat, N0GroupsDigitsAndSignsNegatives) {
    struct Case {
        const Grouping& grouping;
        long long value;
        const char* expected;
    };
    // The negative rows check that the sign is not counted as a digit, which would give "-.999".
    // LLONG_MIN is there because its positive counterpart does not fit in a long long, so simply
    // negating the value would overflow.
    const Case cases[] = {
        {kIndonesian, 0, "0"},
        {kIndonesian, 5, "5"},
        {kIndonesian, 999, "999"},
        {kIndonesian, 1000, "1.000"},
        {kIndonesian, 5000, "5.000"},
        {kIndonesian, 100000, "100.000"},
        {kIndonesian, 1234567, "1.234.567"},
        {kIndonesian, -5, "-5"},
        {kIndonesian, -999, "-999"},
        {kIndonesian, -1000, "-1.000"},
        {kIndonesian, -100000, "-100.000"},
        {kIndonesian, INT_MIN, "-2.147.483.648"},
        {kIndonesian, INT_MAX, "2.147.483.647"},
        {kIndonesian, LLONG_MIN, "-9.223.372.036.854.775.808"},
        {kIndonesian, LLONG_MAX, "9.223.372.036.854.775.807"},
        {kInvariant, 5000, "5,000"},
        {kInvariant, -1234567, "-1,234,567"},
        {kNarrowSpace, 1234567, "1\u202F234\u202F567"},
        {kNarrowSpace, -1000, "-1\u202F000"},
        {kNone, 1234567, "1234567"},
        {kNone, LLONG_MIN, "-9223372036854775808"},
        {kFours, 123456789, "1'2345'6789"},
        {kFours, 1000, "1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " with '" + c.grouping.separator + "'");
        EXPECT_EQ(NumberFormat::N0(c.value, c.grouping), c.expected);
        // The same value goes through the stored grouping, and both forms of N0 must agree.
        NumberFormat::Use(c.grouping);
        EXPECT_EQ(NumberFormat::N0(c.value), c.expected);
    }
}

// Sets (or, for nullopt, removes) one environment variable for the life of the guard.
class EnvVar {
public:
    EnvVar(const char* name, const std::optional<std::string>& value) : name_(name) {
        // old_ stays empty if the variable did not exist, so the destructor can tell an unset
        // variable from an empty one. The text is copied because a later setenv may invalidate the
        // pointer from getenv.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvVar() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    // A copy would restore the variable a second time, possibly over a newer value.
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the guard; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

// Every expectation holds whether or not the locale is installed here: for the real locales
// listed the C library and the built-in table agree, and the "_ZZ" territories exist nowhere,
// so they always reach the table.
TEST(NumberFormat, SystemLocaleFollowsTheEnvironment) {
    using V = std::optional<std::string>;
    struct Case {
        V lcAll, lcNumeric, lang;
        const char* expected;  // 1234567 in N0
    };
    const V unset;
    const Case cases[] = {
        {unset, unset, unset, "1,234,567"},
        {unset, unset, V("C"), "1,234,567"},
        {unset, unset, V("POSIX"), "1,234,567"},
        {unset, unset, V("C.UTF-8"), "1,234,567"},
        {unset, unset, V("id_ID.UTF-8"), "1.234.567"},
        {unset, unset, V("id_ID"), "1.234.567"},
        {unset, unset, V("in_ID"), "1.234.567"},
        {unset, unset, V("id-ID"), "1.234.567"},
        {unset, unset, V("en_US.UTF-8"), "1,234,567"},
        {unset, unset, V("de_DE.UTF-8"), "1.234.567"},
        {unset, unset, V("fr_ZZ.UTF-8"), "1\u202F234\u202F567"},
        {unset, unset, V("pt_ZZ.UTF-8"), "1.234.567"},
        {unset, unset, V("nl_ZZ"), "1.234.567"},
        {unset, unset, V("en_ZZ.UTF-8"), "1,234,567"},
        {unset, unset, V("xx_YY.UTF-8"), "1,234,567"},  // unknown language
        // LC_ALL wins over LC_NUMERIC, which wins over LANG; an empty variable counts as unset.
        {V("id_ID.UTF-8"), V("en_US.UTF-8"), V("en_US.UTF-8"), "1.234.567"},
        {V("C"), unset, V("id_ID.UTF-8"), "1,234,567"},
        {unset, V("id_ID.UTF-8"), V("en_US.UTF-8"), "1.234.567"},
        {V(""), V(""), V("id_ID.UTF-8"), "1.234.567"},
        {unset, V("POSIX"), V("de_DE.UTF-8"), "1,234,567"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("LC_ALL=" + c.lcAll.value_or("(unset)") + " LC_NUMERIC=" + c.lcNumeric.value_or("(unset)") +
                     " LANG=" + c.lang.value_or("(unset)"));
        // The guards end with the iteration, so each row starts from the environment the test was
        // run in.
        EnvVar all("LC_ALL", c.lcAll), numeric("LC_NUMERIC", c.lcNumeric), lang("LANG", c.lang);
        // Clears what the previous row left. If UseSystemLocale then did nothing, the result would
        // be 1234567, which no row expects.
        NumberFormat::Use(kNone);
        NumberFormat::UseSystemLocale();
        EXPECT_EQ(NumberFormat::N0(1234567), c.expected);
    }
}

TEST(NumberFormat, SystemLocaleLeavesTheProcessLocaleAlone) {
    // A null locale argument makes setlocale a pure query. The answer is copied since later calls
    // may overwrite the buffer behind it.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    const std::string separatorBefore = std::localeconv()->thousands_sep;
    for (const char* name : {"id_ID.UTF-8", "C.UTF-8", "de_DE.UTF-8"}) {
        SCOPED_TRACE(name);
        EnvVar all("LC_ALL", std::string(name));
        NumberFormat::UseSystemLocale();
        EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
        // A null argument only asks for the calling thread's locale, and LC_GLOBAL_LOCALE means
        // the thread has none of its own.
        EXPECT_EQ(uselocale(static_cast<locale_t>(nullptr)), LC_GLOBAL_LOCALE);  // no thread locale left behind
        EXPECT_EQ(std::localeconv()->thousands_sep, separatorBefore);
    }
}

}  // namespace
