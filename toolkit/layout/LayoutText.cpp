/*
 * Reads a layout's text line by line into objects, each opened by a bracketed name and class and
 * followed by its property lines. ParseLayout trims each line, skips blank lines and ';' comments,
 * and hands the pieces to a per-line Reader. The Reader checks names, splits a value into tokens
 * and throws ELayoutError tagged with the layout name and line number. Properties attach to the
 * most recent object, so a property before any header is an error, and so is a layout with no
 * object.
 */
#include "toolkit/layout/LayoutText.h"

#include <charconv>

#include "core/TextLines.h"
#include "toolkit/layout/ELayoutError.h"

namespace spanly {
namespace {

// Keeps no parsing state across lines; an instance only carries the layout name and line number
// for its error messages. layoutName_ is a view, so the caller's name must outlive the Reader.
class Reader {
  public:
    Reader(std::string_view layoutName, int line) : layoutName_(layoutName), line_(line) {}

    [[noreturn]] void Fail(std::string_view what) const {
        throw ELayoutError("Layout " + std::string(layoutName_) + ", line " +
                           std::to_string(line_) + ": " + std::string(what));
    }

    static bool IsNameStart(char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    }
    // Digits and dots are allowed after the first character, so "Font.Size" passes but "1Font"
    // does not.
    static bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '.'; }

    // Only spaces and tabs are stripped; any other whitespace stays and later fails the name or
    // value checks.
    static std::string_view Trim(std::string_view s) {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
        return s;
    }

    // Accepts the trimmed text only when all of it is one name, so "Combo Box" fails at the blank.
    std::string_view Name(std::string_view s, std::string_view what) const {
        s = Trim(s);
        if (s.empty() || !IsNameStart(s.front())) Fail("expected " + std::string(what));
        for (const char c : s) {
            if (!IsNameChar(c)) Fail("expected " + std::string(what));
        }
        return s;
    }

    std::vector<LayoutToken> Tokens(std::string_view s) const {
        std::vector<LayoutToken> tokens;
        s = Trim(s);
        while (!s.empty()) {
            LayoutToken token;
            if (s.front() == '"') {
                token.TokenKind = LayoutToken::Kind::String;
                std::size_t i = 1;
                for (; i < s.size() && s[i] != '"'; ++i) {
                    if (s[i] == '\\') {
                        // The pre-increment steps past the backslash, so a backslash as the last
                        // character is reported instead of reading past the view.
                        if (++i == s.size() || (s[i] != '"' && s[i] != '\\')) {
                            Fail("a backslash in a string must come before \" or \\");
                        }
                    }
                    token.Text += s[i];
                }
                if (i == s.size()) Fail("a string without its closing quote");
                s.remove_prefix(i + 1);
            } else if (s.front() == '-' || (s.front() >= '0' && s.front() <= '9')) {
                token.TokenKind = LayoutToken::Kind::Number;
                // from_chars reads as many digits as it can into a long long; a lone "-" is
                // malformed and a value beyond the long long range also fails.
                const auto [end, error] =
                    std::from_chars(s.data(), s.data() + s.size(), token.Number);
                if (error != std::errc{}) Fail("a number out of range or malformed");
                s.remove_prefix(static_cast<std::size_t>(end - s.data()));
            } else if (IsNameStart(s.front())) {
                std::size_t i = 0;
                while (i < s.size() && IsNameChar(s[i])) ++i;
                token.Text = std::string(s.substr(0, i));
                s.remove_prefix(i);
            } else {
                Fail("unexpected character in a value");
            }
            // A token must end at a blank or at the end of the line, which rejects "12px" and two
            // strings written back to back.
            if (!s.empty() && s.front() != ' ' && s.front() != '\t') {
                Fail("values must be separated by blanks");
            }
            tokens.push_back(std::move(token));
            s = Trim(s);
        }
        // Reached when the right side of '=' is blank.
        if (tokens.empty()) Fail("a property without a value");
        return tokens;
    }

  private:
    std::string_view layoutName_;
    int line_;
};

}  // namespace

std::vector<LayoutObject> ParseLayout(std::string_view layoutName, std::string_view text) {
    std::vector<LayoutObject> objects;
    TextLines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        const int lineNumber = lines.Number();
        // A fresh Reader for each line so every error carries that line's number.
        const Reader reader(layoutName, lineNumber);
        line = Reader::Trim(line);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            // The first colon splits object name from class, so an object name can never hold a
            // colon.
            const std::size_t colon = line.find(':');
            if (line.back() != ']' || colon == std::string_view::npos) {
                reader.Fail("expected [Name: Class]");
            }
            LayoutObject object;
            // The line starts with '[' and ends with ']', so neither length underflows; for
            // "[Form1: TForm1]" (15 chars, colon at 6) the class slice is the seven characters "
            // TForm1", which Name trims.
            object.Name = std::string(reader.Name(line.substr(1, colon - 1), "an object name"));
            object.ClassName = std::string(
                reader.Name(line.substr(colon + 1, line.size() - colon - 2), "a class name"));
            object.Line = lineNumber;
            objects.push_back(std::move(object));
            continue;
        }
        // Only the first '=' splits the line, so an '=' inside a quoted value stays part of the
        // value.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) reader.Fail("expected Property = value");
        if (objects.empty()) reader.Fail("a property before the first [Name: Class]");
        LayoutProperty property;
        property.Name = std::string(reader.Name(line.substr(0, equals), "a property name"));
        property.Value = reader.Tokens(line.substr(equals + 1));
        property.Line = lineNumber;
        objects.back().Properties.push_back(std::move(property));
    }
    if (objects.empty()) {
        // The line number here is whatever TextLines reports once reading has ended; it only
        // places the error.
        Reader(layoutName, lines.Number()).Fail("the layout holds no object");
    }
    return objects;
}

}  // namespace spanly
