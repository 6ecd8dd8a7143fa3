#include "platform/x11/X11Text.h"

#include <iconv.h>
#include <langinfo.h>

#include <cstring>

#include "core/Utf8.h"

namespace spanly {

std::string Latin1ToUtf8(std::string_view latin1) {
    std::string out;
    for (const char c : latin1) AppendUtf8(out, static_cast<unsigned char>(c));
    return out;
}

std::optional<std::string> ExactLatin1(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Unit unit = DecodeUtf8(utf8, i);
        const char32_t c = unit.CodePoint;
        const bool control = c < 0x20 ? c != '\t' && c != '\n' : c >= 0x7F && c < 0xA0;
        if (!unit.Valid || c > 0xFF || control) return std::nullopt;
        out += static_cast<char>(c);
        i += unit.Length;
    }
    return out;
}

std::string Utf8ToLatin1(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Unit unit = DecodeUtf8(utf8, i);
        out += unit.CodePoint <= 0xFF ? static_cast<char>(unit.CodePoint) : '?';
        i += unit.Length;
    }
    return out;
}

std::string LocaleTextToUtf8(const char* text) {
    const char* codeset = nl_langinfo(CODESET);
    if (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "ANSI_X3.4-1968") == 0) {
        return text;
    }
    iconv_t converter = iconv_open("UTF-8", codeset);
    if (converter == reinterpret_cast<iconv_t>(-1)) return text;
    std::string in(text);
    std::string out(in.size() * 4 + 4, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    std::size_t inLeft = in.size();
    std::size_t outLeft = out.size();
    const bool ok = iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1);
    iconv_close(converter);
    if (!ok) return {};
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace spanly
