/*
 * Lowercases UTF-8 text one code point at a time with the wide-character rules of a UTF-8 locale,
 * which is opened and freed on each call.
 */
#include "platform/LocaleText.h"

#include <langinfo.h>
#include <locale.h>
#include <wctype.h>

#include <cstring>

#include "core/Utf8.h"

namespace spanly {
namespace {

// The user's character-type locale if it is a UTF-8 one, else C.UTF-8; null when neither exists.
locale_t OpenUtf8Locale() {
    if (locale_t user = newlocale(LC_CTYPE_MASK, "", locale_t{})) {
        // A user locale in another encoding would misread code points, so it is freed and C.UTF-8
        // is tried.
        if (std::strcmp(nl_langinfo_l(CODESET, user), "UTF-8") == 0) return user;
        freelocale(user);
    }
    return newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
}

}  // namespace

std::string LowerCaseUtf8(std::string_view utf8) {
    const locale_t locale = OpenUtf8Locale();
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const Utf8Unit unit = DecodeUtf8(utf8, pos);
        // A byte that does not decode is copied unchanged.
        if (!unit.Valid) {
            out.push_back(utf8[pos]);
        } else if (locale == locale_t{}) {
            const char32_t c = unit.CodePoint;
            AppendUtf8(out, c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
        } else {
            const auto lower = towlower_l(static_cast<wint_t>(unit.CodePoint), locale);
            AppendUtf8(out, static_cast<char32_t>(lower));
        }
        pos += unit.Length;
    }
    if (locale != locale_t{}) freelocale(locale);
    return out;
}

}  // namespace spanly
