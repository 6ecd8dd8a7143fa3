// The calendars' header in the scripts of the world: under each locale, the abbreviated weekday
// names as the program reads them come out Sunday to Saturday, and each draws in the window's
// font without a missing-glyph box. The locales are made with localedef into a scratch folder of
// the build, which LOCPATH names for this process alone; the machine's locales stay untouched.

#include <gtest/gtest.h>
#include <langinfo.h>
#include <locale.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Font.h"
#include "platform/cairo/CairoFonts.h"
#include "platform/cairo/ShapedText.h"

using namespace spanly;

namespace {

// Makes the locale (name as in "ar_EG") in the folder unless it is there from an earlier run.
bool MakeLocale(const std::filesystem::path& folder, const std::string& name) {
    const std::filesystem::path made = folder / (name + ".UTF-8");
    if (std::filesystem::exists(made / "LC_TIME")) return true;
    const std::string command =
        "localedef -i " + name + " -f UTF-8 '" + made.string() + "' > /dev/null 2>&1";
    return std::system(command.c_str()) == 0 || std::filesystem::exists(made / "LC_TIME");
}

std::array<std::string, 7> ShortWeekdayNames(locale_t locale) {
    std::array<std::string, 7> names;
    for (int i = 0; i < 7; ++i) {
        names[static_cast<std::size_t>(i)] =
            nl_langinfo_l(static_cast<nl_item>(ABDAY_1 + i), locale);
    }
    return names;
}

}  // namespace

TEST(WeekdayNamesTest, EveryLocalesHeaderRunsSundayToSaturdayWithoutMissingGlyphs) {
    struct Case {
        const char* locale;  // empty: the C locale
        const char* sunday;
        const char* saturday;
    };
    const Case cases[] = {
        {"", "Sun", "Sat"},    {"ru_RU", "Вс", "Сб"}, {"de_DE", "So", "Sa"},
        {"ar_EG", "ح", "س"},   {"he_IL", "א'", "ש'"}, {"ja_JP", "日", "土"},
        {"zh_CN", "日", "六"}, {"ko_KR", "일", "토"}, {"th_TH", "อา.", "ส."},
    };
    const std::filesystem::path folder = std::filesystem::path(SPANLY_SCRATCH_DIR) / "locales";
    std::filesystem::create_directories(folder);
    ASSERT_EQ(setenv("LOCPATH", folder.c_str(), 1), 0);

    CairoFonts fonts(CairoFonts::WindowFontFamilies());
    const CairoFont& window = fonts.Get(Font{});
    for (const Case& c : cases) {
        const std::string name = *c.locale == '\0' ? "C" : std::string(c.locale) + ".UTF-8";
        SCOPED_TRACE(name);
        if (*c.locale != '\0') {
            ASSERT_TRUE(MakeLocale(folder, c.locale));
        }
        const locale_t locale = newlocale(LC_ALL_MASK, name.c_str(), locale_t{});
        ASSERT_NE(locale, locale_t{});
        const std::array<std::string, 7> names = ShortWeekdayNames(locale);
        freelocale(locale);
        EXPECT_EQ(names[0], c.sunday);
        EXPECT_EQ(names[6], c.saturday);
        for (const std::string& day : names) {
            const ShapedText shaped(fonts, window, day);
            int glyphs = 0;
            for (const ShapedText::Run& run : shaped.Runs()) {
                for (const cairo_glyph_t& glyph : run.Glyphs) {
                    EXPECT_NE(glyph.index, 0u) << day << ": a missing glyph";
                    ++glyphs;
                }
            }
            EXPECT_GT(glyphs, 0) << day;
        }
    }
    unsetenv("LOCPATH");
}
