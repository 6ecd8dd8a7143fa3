/*
 * Typed readers over one parsed property's list of tokens. Each failed check calls Fail, which
 * throws ELayoutError with the layout name, the property's line and object.property, so a reader
 * returns only with a valid value.
 */
#include "toolkit/layout/LayoutProperty.h"

#include <algorithm>

#include "toolkit/layout/ELayoutError.h"

namespace spanly {

void LayoutPropertyReader::Fail(std::string_view what) const {
    throw ELayoutError("Layout " + std::string(layoutName_) + ", line " +
                       std::to_string(property_.Line) + ": " + object_.Name + "." + property_.Name +
                       ": " + std::string(what));
}

const LayoutToken& LayoutPropertyReader::Single() const {
    // A property's value is a list of tokens; the single-value readers accept exactly one, so an
    // empty value or a list fails here.
    if (property_.Value.size() != 1) Fail("expected a single value");
    return property_.Value.front();
}

const std::string& LayoutPropertyReader::SingleName() const {
    const LayoutToken& token = Single();
    if (token.TokenKind != LayoutToken::Kind::Name) Fail("expected a name");
    return token.Text;
}

int LayoutPropertyReader::Int(long long min, long long max) const {
    const LayoutToken& token = Single();
    if (token.TokenKind != LayoutToken::Kind::Number) Fail("expected a whole number");
    // The bounds are compared as long long. For example Int(0, 1000) given 1001 fails with
    // "expected a number from 0 to 1000".
    if (token.Number < min || token.Number > max) {
        Fail("expected a number from " + std::to_string(min) + " to " + std::to_string(max));
    }
    return static_cast<int>(token.Number);
}

// Reads a name token, True or False exactly as written; a quoted string fails as not a name, and
// any other name fails as an unknown value.
bool LayoutPropertyReader::Bool() const { return Choice<bool>({{"True", true}, {"False", false}}); }

std::string LayoutPropertyReader::String() const {
    const LayoutToken& token = Single();
    if (token.TokenKind != LayoutToken::Kind::String) Fail("expected a string in quotes");
    return token.Text;
}

// Reads every token, so an empty value gives an empty list, and any token not in quotes fails.
std::vector<std::string> LayoutPropertyReader::Strings() const {
    std::vector<std::string> strings;
    for (const LayoutToken& token : property_.Value) {
        if (token.TokenKind != LayoutToken::Kind::String) Fail("expected strings in quotes");
        strings.push_back(token.Text);
    }
    return strings;
}

// Order and repeats are kept as written. A number or a string counts as an unknown member, like a
// name outside the allowed list.
std::vector<std::string> LayoutPropertyReader::NameSet(
    std::initializer_list<const char*> allowed) const {
    std::vector<std::string> names;
    for (const LayoutToken& token : property_.Value) {
        if (token.TokenKind != LayoutToken::Kind::Name ||
            std::none_of(allowed.begin(), allowed.end(),
                         [&](const char* name) { return token.Text == name; })) {
            Fail("unknown member " + token.Text);
        }
        names.push_back(token.Text);
    }
    return names;
}

// Only these names are accepted; clWhite is built from kWhite with TColor::Rgb rather than taken
// as a named constant.
TColor LayoutPropertyReader::Color() const {
    return Choice<TColor>({{"clBtnFace", clBtnFace},
                           {"cl3DLight", cl3DLight},
                           {"clWindow", clWindow},
                           {"clWindowText", clWindowText},
                           {"clHighlight", clHighlight},
                           {"clHighlightText", clHighlightText},
                           {"clBtnText", clBtnText},
                           {"clBlack", clBlack},
                           {"clSilver", clSilver},
                           {"clGray", clGray},
                           {"clWhite", TColor::Rgb(kWhite)}});
}

// The handler must be registered in the bindings under the name given. It is returned by value, so
// the caller gets its own copy.
TNotifyEvent LayoutPropertyReader::Handler() const {
    const std::string& name = SingleName();
    const TNotifyEvent* handler = bindings_.FindHandler(name);
    if (handler == nullptr) Fail("the form has no handler " + name);
    return *handler;
}

}  // namespace spanly
