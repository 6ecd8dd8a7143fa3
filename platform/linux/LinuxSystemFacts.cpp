/*
 * Supplies the program's path, today's date and the locale's short weekday names. The names are
 * read in the constructor and again on each ReloadLocaleSettings, converted to UTF-8 and kept, so
 * ShortWeekdayNames only copies them.
 */
#include "platform/linux/LinuxSystemFacts.h"

#include <iconv.h>
#include <langinfo.h>

#include <cstdlib>
#include <cstring>

#include "platform/linux/LocalDate.h"

namespace spanly {
namespace {

// Text in the locale's character set as UTF-8.
std::string LocaleTextToUtf8(const char* text) {
    const char* codeset = nl_langinfo(CODESET);
    // Both of these codesets already read as UTF-8, so no converter is opened; a converter that
    // cannot be opened also leaves the text as it is.
    if (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "ANSI_X3.4-1968") == 0) {
        return text;
    }
    iconv_t converter = iconv_open("UTF-8", codeset);
    if (converter == reinterpret_cast<iconv_t>(-1)) return text;
    std::string in(text);
    // Room for four output bytes per input byte plus four: a three-byte name gets sixteen.
    std::string out(in.size() * 4 + 4, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    std::size_t inLeft = in.size();
    std::size_t outLeft = out.size();
    const bool ok = iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1);
    iconv_close(converter);
    // A failed conversion yields an empty name, not the unconverted bytes.
    if (!ok) return {};
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace

LinuxSystemFacts::LinuxSystemFacts() { ReloadLocaleSettings(); }

std::string LinuxSystemFacts::ProgramFileName() const {
    char* path = realpath("/proc/self/exe", nullptr);
    if (path == nullptr) return {};
    std::string result(path);
    std::free(path);
    return result;
}

YearMonthDay LinuxSystemFacts::LocalDate() const { return SystemLocalDate(); }

void LinuxSystemFacts::ReloadLocaleSettings() {
    // Index 0 takes ABDAY_1, Sunday's short name, and index 6 takes Saturday's.
    for (int i = 0; i < 7; ++i) {
        weekdayNames_[static_cast<std::size_t>(i)] =
            LocaleTextToUtf8(nl_langinfo(static_cast<nl_item>(ABDAY_1 + i)));
    }
}

}  // namespace spanly
