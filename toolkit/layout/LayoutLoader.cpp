/*
 * Builds a form from parsed layout objects. The first object describes the form itself; each later
 * one becomes a control, made through a class table and set up property by property through that
 * class's setter. Class setters try the properties shared by all controls first and then their
 * own, and any name left unrecognised fails with ELayoutError. The form's properties also gather
 * the design metrics, which ScaleForm uses after every object is made to rescale the stored
 * bounds. Loaded then runs on each control in layout order and on the form last.
 */
#include "toolkit/layout/LayoutLoader.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "core/EResNotFound.h"
#include "toolkit/Services.h"
#include "toolkit/TControl.h"
#include "toolkit/controls/TCalendar.h"
#include "toolkit/controls/TComboBox.h"
#include "toolkit/controls/TLabel.h"
#include "toolkit/controls/TSpinEdit.h"
#include "toolkit/layout/ELayoutError.h"
#include "toolkit/layout/LayoutProperty.h"
#include "toolkit/layout/LayoutText.h"

namespace spanly {
namespace {

// Positions may take either sign up to this bound; sizes take 0 up to it.
constexpr int kMaxCoordinate = 32767;

// The measures the layout was made at, read from the form's properties.
struct DesignMetrics {
    // Used when the layout gives no PixelsPerInch; ScaleForm compares it with the screen's value
    // to decide whether to rescale the font height.
    int PixelsPerInch = 96;
    // The design height of the digit 0 in the form's font; stored bounds are scaled by the
    // measured height over this.
    int TextHeight = 13;
    // False makes ScaleForm do nothing.
    bool Scaled = true;
};

// Returns false for a Font. name it does not know, leaving the caller to choose how to fail; a
// known one is checked and applied to the font passed in.
bool SetFontProperty(TFont& font, const LayoutPropertyReader& p) {
    const std::string& name = p.Name();
    if (name == "Font.Name") {
        font.Face.Name = p.String();
    } else if (name == "Font.Height") {
        font.Face.Height = p.Int(-1000, 1000);
    } else if (name == "Font.Color") {
        font.Color = p.Color();
    } else if (name == "Font.Charset") {
        // The charset is only checked against the list: the chosen value is discarded and the font
        // is left unchanged.
        p.Choice<int>({{"DEFAULT_CHARSET", 1}, {"ANSI_CHARSET", 0}, {"RUSSIAN_CHARSET", 204}});
    } else if (name == "Font.Style") {
        // Bold is the one style the controls draw; the others are refused, not drawn as another.
        bool bold = false;
        // For example [fsBold] sets Bold and [] clears it, while [fsItalic] fails here. A name
        // outside the four fails earlier, in NameSet, as an unknown member.
        for (const std::string& style :
             p.NameSet({"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"})) {
            if (style != "fsBold") p.Fail("the font style " + style + " is not supported");
            bold = true;
        }
        font.Face.Bold = bold;
    } else {
        return false;
    }
    return true;
}

// The properties every control has.
bool SetControlProperty(TControl& control, const LayoutPropertyReader& p) {
    // Returns false for names it does not handle, so each class setter tries these first and then
    // its own.
    const std::string& name = p.Name();
    if (name == "Left") {
        control.SetLeft(p.Int(-kMaxCoordinate, kMaxCoordinate));
    } else if (name == "Top") {
        control.SetTop(p.Int(-kMaxCoordinate, kMaxCoordinate));
    } else if (name == "Width") {
        control.SetWidth(p.Int(0, kMaxCoordinate));
    } else if (name == "Height") {
        control.SetHeight(p.Int(0, kMaxCoordinate));
    } else if (name == "TabOrder") {
        control.SetTabOrder(p.Int(0, 1000));
    } else if (name == "TabStop") {
        control.SetTabStop(p.Bool());
    } else if (name == "Visible") {
        control.SetVisible(p.Bool());
    } else if (name == "Enabled") {
        control.SetEnabled(p.Bool());
    } else if (name == "Color") {
        control.SetColor(p.Color());
    } else if (name == "ParentColor") {
        control.SetParentColor(p.Bool());
    } else if (name == "ParentFont") {
        control.SetParentFont(p.Bool());
    } else if (name.starts_with("Font.")) {
        // The font is copied, changed and set back whole, so one Font. line changes one part. An
        // unknown Font. name returns false before SetFont, leaving the class setter to report it.
        TFont font = control.Font();
        if (!SetFontProperty(font, p)) return false;
        control.SetFont(font);
    } else if (name == "OnEnter") {
        control.OnEnter = p.Handler();
    } else if (name == "OnExit") {
        control.OnExit = p.Handler();
    } else {
        return false;
    }
    return true;
}

// Unlike SetControlProperty, this fails by itself on any unknown name, since no further setter
// handles the form.
void SetFormProperty(TForm& form, DesignMetrics& design, const LayoutPropertyReader& p) {
    const std::string& name = p.Name();
    if (name == "Left") {
        form.SetLeft(p.Int(-kMaxCoordinate, kMaxCoordinate));
    } else if (name == "Top") {
        form.SetTop(p.Int(-kMaxCoordinate, kMaxCoordinate));
    } else if (name == "ClientWidth") {
        form.SetClientWidth(p.Int(0, kMaxCoordinate));
    } else if (name == "ClientHeight") {
        form.SetClientHeight(p.Int(0, kMaxCoordinate));
    } else if (name == "Caption") {
        form.SetCaption(p.String());
    } else if (name == "BorderStyle") {
        form.SetBorderStyle(
            p.Choice<TFormBorderStyle>({{"bsNone", TFormBorderStyle::bsNone},
                                        {"bsSingle", TFormBorderStyle::bsSingle},
                                        {"bsSizeable", TFormBorderStyle::bsSizeable},
                                        {"bsDialog", TFormBorderStyle::bsDialog}}));
    } else if (name == "BorderIcons") {
        // The icons start all off, so only the listed ones are set: [biSystemMenu] gives a system
        // menu without minimize or maximize.
        TBorderIcons icons{false, false, false};
        for (const std::string& icon : p.NameSet({"biSystemMenu", "biMinimize", "biMaximize"})) {
            if (icon == "biSystemMenu") icons.biSystemMenu = true;
            if (icon == "biMinimize") icons.biMinimize = true;
            if (icon == "biMaximize") icons.biMaximize = true;
        }
        form.SetBorderIcons(icons);
    } else if (name == "Color") {
        form.SetColor(p.Color());
    } else if (name.starts_with("Font.")) {
        TFont font = form.Font();
        if (!SetFontProperty(font, p)) p.Fail("unknown property");
        form.SetFont(font);
    } else if (name == "PixelsPerInch") {
        // PixelsPerInch, TextHeight and Scaled are not applied to the form; they only fill the
        // design metrics that ScaleForm reads.
        design.PixelsPerInch = p.Int(1, 10000);
    } else if (name == "TextHeight") {
        design.TextHeight = p.Int(1, 1000);
    } else if (name == "Scaled") {
        design.Scaled = p.Bool();
    } else if (name == "OldCreateOrder") {
        // The creation handler always runs once the whole layout is loaded.
        if (p.Bool()) p.Fail("only False is supported");
    } else if (name == "Position") {
        // Only poDesigned is accepted, and it changes nothing.
        p.Choice<int>({{"poDesigned", 0}});
    } else if (name == "OnCreate") {
        form.OnCreate = p.Handler();
    } else {
        p.Fail("unknown property");
    }
}

void SetLabelProperty(TComponent& component, const LayoutPropertyReader& p) {
    // The static_cast relies on the class table pairing this setter with Create<TLabel>; the other
    // class setters rely on it in the same way.
    auto& label = static_cast<TLabel&>(component);
    if (SetControlProperty(label, p)) return;
    if (p.Name() == "Caption") {
        label.SetCaption(p.String());
    } else if (p.Name() == "AutoSize") {
        label.SetAutoSize(p.Bool());
    } else if (p.Name() == "ShowAccelChar") {
        label.SetShowAccelChar(p.Bool());
    } else {
        p.Fail("unknown property");
    }
}

void SetComboBoxProperty(TComponent& component, const LayoutPropertyReader& p) {
    auto& box = static_cast<TComboBox&>(component);
    if (SetControlProperty(box, p)) return;
    const std::string& name = p.Name();
    if (name == "Style") {
        box.SetStyle(p.Choice<TComboBoxStyle>(
            {{"csDropDown", TComboBoxStyle::csDropDown},
             {"csSimple", TComboBoxStyle::csSimple},
             {"csDropDownList", TComboBoxStyle::csDropDownList},
             {"csOwnerDrawFixed", TComboBoxStyle::csOwnerDrawFixed},
             {"csOwnerDrawVariable", TComboBoxStyle::csOwnerDrawVariable}}));
    } else if (name == "DropDownCount") {
        box.SetDropDownCount(p.Int(1, 1000));
    } else if (name == "ItemHeight") {
        box.SetItemHeight(p.Int(0, 1000));
    } else if (name == "Items") {
        box.SetItems(p.Strings());
    } else if (name == "Sorted") {
        box.SetSorted(p.Bool());
    } else if (name == "OnClick") {
        box.OnClick = p.Handler();
    } else if (name == "OnChange") {
        box.OnChange = p.Handler();
    } else {
        p.Fail("unknown property");
    }
}

void SetSpinEditProperty(TComponent& component, const LayoutPropertyReader& p) {
    auto& edit = static_cast<TSpinEdit&>(component);
    if (SetControlProperty(edit, p)) return;
    // Spin values span the full signed 32-bit range. Int checks them as long long, so 2147483648
    // is refused, not wrapped.
    constexpr long long kMin = std::numeric_limits<std::int32_t>::min();
    constexpr long long kMax = std::numeric_limits<std::int32_t>::max();
    const std::string& name = p.Name();
    if (name == "Value") {
        edit.SetValue(p.Int(kMin, kMax));
    } else if (name == "MinValue") {
        edit.SetMinValue(p.Int(kMin, kMax));
    } else if (name == "MaxValue") {
        edit.SetMaxValue(p.Int(kMin, kMax));
    } else if (name == "Increment") {
        edit.SetIncrement(p.Int(kMin, kMax));
    } else if (name == "EditorEnabled") {
        edit.SetEditorEnabled(p.Bool());
    } else if (name == "ReadOnly") {
        edit.SetReadOnly(p.Bool());
    } else if (name == "AutoSelect") {
        edit.SetAutoSelect(p.Bool());
    } else if (name == "OnChange") {
        edit.OnChange = p.Handler();
    } else {
        p.Fail("unknown property");
    }
}

// One row of the class table: the class name a layout uses, a factory that makes the control with
// the form as owner, and the setter for that class's properties.
struct LayoutClass {
    const char* Name;
    TControl* (*Create)(TForm& owner);
    void (*Set)(TComponent& component, const LayoutPropertyReader& p);
};

template <class T>
TControl* Create(TForm& owner) {
    return new T(&owner);
}

void SetCalendarProperty(TComponent& component, const LayoutPropertyReader& p) {
    auto& calendar = static_cast<TCalendar&>(component);
    if (SetControlProperty(calendar, p)) return;
    const std::string& name = p.Name();
    if (name == "BorderStyle") {
        // The calendar draws no border of its own: its whole area is grid.
        p.Choice<int>({{"bsNone", 0}});
    } else if (name == "StartOfWeek") {
        // The number 0 to 6 is cast straight to TDayOfWeek.
        calendar.SetStartOfWeek(static_cast<TDayOfWeek>(p.Int(0, 6)));
    } else if (name == "ReadOnly") {
        calendar.SetReadOnly(p.Bool());
    } else if (name == "GridLineWidth") {
        calendar.SetGridLineWidth(p.Int(0, 100));
    } else if (name == "OnChange") {
        calendar.OnChange = p.Handler();
    } else if (name == "OnClick") {
        calendar.OnClick = p.Handler();
    } else if (name == "OnDblClick") {
        calendar.OnDblClick = p.Handler();
    } else {
        p.Fail("unknown property");
    }
}

// The only classes a layout may name; FindClass searches the table in order and matches names
// exactly.
constexpr LayoutClass kClasses[] = {
    {"TCalendar", Create<TCalendar>, SetCalendarProperty},
    {"TComboBox", Create<TComboBox>, SetComboBoxProperty},
    {"TLabel", Create<TLabel>, SetLabelProperty},
    {"TSpinEdit", Create<TSpinEdit>, SetSpinEditProperty},
};

const LayoutClass* FindClass(const std::string& name) {
    for (const LayoutClass& c : kClasses) {
        if (name == c.Name) return &c;
    }
    return nullptr;
}

int Scale(int value, int numerator, int denominator) {
    // Rounds to nearest, halves away from zero: Scale(13, 120, 96) is 16.25, giving 16, and
    // Scale(5, 3, 2) is 7.5, giving 8.
    return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}

// Fits the layout to the screen's pixels per inch and to the font in use. The edges scaled are
// the ones the layout stored, whatever a control made of them when the font changed.
void ScaleForm(TForm& form, const DesignMetrics& design) {
    if (!design.Scaled) return;
    std::vector<Rect> stored;
    // The list is filled in form.Controls() order, and the loop below indexes that same list, so
    // it must not change in between.
    for (const TControl* control : form.Controls()) stored.push_back(control->BoundsRect());
    const int ppi = Facts().PixelsPerInch();
    // The font height is scaled by the screen's pixels per inch over the design's: 13 at 96
    // becomes 16 at 120.
    if (ppi != design.PixelsPerInch) {
        TFont font = form.Font();
        font.Face.Height = Scale(font.Face.Height, ppi, design.PixelsPerInch);
        form.SetFont(font);
    }
    // The measure is the height of the digit 0 in the form's current font. With a TextHeight of 13
    // and a measured height of 16, a Left of 100 becomes 123 (123.08 rounded).
    const int measured = Drawing().MeasuringCanvas().TextExtent("0", form.Font().Face).Height;
    const auto scale = [&](int value) { return Scale(value, measured, design.TextHeight); };
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const Rect& r = stored[i];
        // Right and bottom edges are scaled on their own and the size taken as the difference, so
        // controls that share an edge still share it after rounding.
        form.Controls()[i]->SetBounds(scale(r.Left), scale(r.Top), scale(r.Right) - scale(r.Left),
                                      scale(r.Bottom) - scale(r.Top));
    }
    // When the measured height equals the design height the scale is 1, and the client size is
    // left as the layout set it.
    if (measured != design.TextHeight) {
        form.SetClientWidth(scale(form.ClientWidth()));
        form.SetClientHeight(scale(form.ClientHeight()));
    }
}

}  // namespace

void LoadLayoutText(TForm& form, std::string_view className, std::string_view layoutName,
                    std::string_view text, const LayoutBindings& bindings) {
    const std::vector<LayoutObject> objects = ParseLayout(layoutName, text);
    const auto fail = [&](const LayoutObject& object, std::string_view what) {
        throw ELayoutError("Layout " + std::string(layoutName) + ", line " +
                           std::to_string(object.Line) + ": " + object.Name + ": " +
                           std::string(what));
    };
    // The first object is the form, and its class must equal className exactly. The form takes
    // that object's name.
    const LayoutObject& root = objects.front();
    if (root.ClassName != className)
        fail(root, "the first object must be the form's class " + std::string(className));
    form.SetName(root.Name);
    DesignMetrics design;
    // Form properties are applied in layout order, so a repeated property ends with its last
    // value.
    for (const LayoutProperty& property : root.Properties) {
        SetFormProperty(form, design, LayoutPropertyReader(layoutName, root, property, bindings));
    }
    // Controls in creation order, for the Loaded calls at the end.
    std::vector<TComponent*> loaded;
    for (std::size_t i = 1; i < objects.size(); ++i) {
        const LayoutObject& object = objects[i];
        const LayoutClass* layoutClass = FindClass(object.ClassName);
        if (layoutClass == nullptr) fail(object, "unknown class " + object.ClassName);
        // The name is compared with every earlier object, the form included, so no control can
        // share the form's name.
        for (std::size_t j = 0; j < i; ++j) {
            if (objects[j].Name == object.Name) fail(object, "a second object of this name");
        }
        // The control is made, named and parented before its field and properties are checked, so
        // a failure below leaves it attached to the form.
        TControl* control = layoutClass->Create(form);
        control->SetName(object.Name);
        control->SetParent(&form);
        // An object with no field of its name is simply not bound; a field whose type does not
        // match the created class fails.
        if (bindings.HasField(object.Name) && !bindings.BindField(object.Name, control)) {
            fail(object, "the form's field of this name is not a " + object.ClassName);
        }
        for (const LayoutProperty& property : object.Properties) {
            // Each property goes through the class's setter in layout order, so a handler or field
            // named in it must already be registered in the bindings.
            layoutClass->Set(*control,
                             LayoutPropertyReader(layoutName, object, property, bindings));
        }
        loaded.push_back(control);
    }
    // Every registered field must name some control. The form's own object is skipped here, so a
    // field cannot be satisfied by the form's name.
    for (const auto& field : bindings.Fields()) {
        const std::string& name = field.first;
        const bool present = std::any_of(objects.begin() + 1, objects.end(),
                                         [&](const LayoutObject& o) { return o.Name == name; });
        if (!present) fail(root, "the layout has no object for the form's field " + name);
    }
    // Scaling runs after every property is set, so it sees the form's final font and each
    // control's stored bounds.
    ScaleForm(form, design);
    // Controls are told they are loaded in layout order, and the form after all of them.
    for (TComponent* component : loaded) component->Loaded();
    form.Loaded();
}

void LoadLayout(TForm& form, std::string_view className, const LayoutBindings& bindings) {
    // The resource name is className with ASCII a to z raised to capitals, so TForm1 becomes
    // TFORM1; every other byte stays.
    std::string resourceName(className);
    for (char& c : resourceName) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    const auto text = Facts().FindNamedResource(resourceName);
    // The message names the class as given, not the capitalised resource name.
    if (!text) throw EResNotFound("Resource " + std::string(className) + " not found");
    // The capitalised name also serves as the layout name in error messages.
    LoadLayoutText(form, className, resourceName, *text, bindings);
}

}  // namespace spanly
