/*
 * Tests the layout loader against one form layout holding a label and a spin edit. The fixture
 * registers field pointers and counting handlers in LayoutBindings. Loading creates the controls,
 * fills those pointers, wires the handlers, and measures or scales against the headless platform.
 * Further tests cover a layout missing from the platform's resources, bold label fonts, the exact
 * fault messages, and scaling at 120 pixels per inch.
 */
#include "toolkit/layout/LayoutLoader.h"

#include <gtest/gtest.h>

#include "core/EResNotFound.h"
#include "platform/headless/HeadlessPlatform.h"
#include "resources/EmbeddedResources.h"
#include "toolkit/controls/TLabel.h"
#include "toolkit/controls/TSpinEdit.h"
#include "toolkit/layout/ELayoutError.h"

using namespace spanly;

namespace {

constexpr const char* kLayout = R"([Form1: TLoaded]
Left = 238
Top = 157
ClientWidth = 336
ClientHeight = 100
Font.Height = -11
Font.Name = "MS Sans Serif"
PixelsPerInch = 96
TextHeight = 13
OnCreate = FormCreate
[Label1: TLabel]
Left = 8
Top = 8
Width = 100
Height = 13
Caption = "12345"
[SpinEdit1: TSpinEdit]
Left = 272
Top = 24
Width = 57
Height = 22
MinValue = 1900
MaxValue = 2500
Value = 1900
OnChange = Changed
)";

class LayoutLoaderTest : public ::testing::Test {
  protected:
    // Layout object names map to the fixture's pointers, and handler names map to lambdas that
    // count their calls, so tests can see what the loader wired.
    LayoutLoaderTest() {
        bindings.Field("Label1", label);
        bindings.Field("SpinEdit1", spin);
        bindings.Handler("FormCreate", [this](TComponent*) { ++created; });
        bindings.Handler("Changed", [this](TComponent*) { ++changes; });
    }
    void Load(const std::string& text) {
        // The class name and the upper-case resource name are passed separately. Fault messages
        // quote the resource name, as in "Layout TLOADED, ...".
        LoadLayoutText(form, "TLoaded", "TLOADED", text, bindings);
    }

    // Members initialise in declaration order, so the platform is built before the form and
    // destroyed after it.
    HeadlessPlatform platform{FindEmbeddedResource};
    TForm form{nullptr};
    LayoutBindings bindings;
    TLabel* label = nullptr;
    TSpinEdit* spin = nullptr;
    int created = 0;
    int changes = 0;
};

}  // namespace

TEST_F(LayoutLoaderTest, BuildsTheControlsBindsFieldsAndHandlersAndMeasuresLabels) {
    Load(kLayout);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(form.Name(), "Form1");
    EXPECT_EQ(form.Left(), 238);
    EXPECT_EQ(form.ClientWidth(), 336);
    EXPECT_EQ(label->Caption(), "12345");
    // The layout's Width of 100 is replaced by the measured text: right = 8 + 5 * 6 = 38, bottom =
    // 8 + 13 = 21.
    EXPECT_EQ(label->BoundsRect(), (Rect{8, 8, 38, 21}));  // measured: five 6-pixel digits
    EXPECT_EQ(spin->Value(), 1900);
    EXPECT_EQ(spin->Parent(), &form);
    EXPECT_EQ(created, 0);  // the creation handler is the constructor's business
    ASSERT_TRUE(form.OnCreate);
    form.OnCreate(&form);
    EXPECT_EQ(created, 1);
    // Moving the value from 1900 to 2000 runs the wired OnChange handler exactly once.
    spin->SetValue(2000);
    EXPECT_EQ(changes, 1);
}

TEST_F(LayoutLoaderTest, AMissingResourceIsResNotFoundNamingTheClass) {
    try {
        // With no resource set, the lookup fails with EResNotFound. After SetResource under
        // TLOADED the same call for TLoaded succeeds, so the resource key is the upper-case class
        // name.
        LoadLayout(form, "TLoaded", bindings);
        FAIL();
    } catch (const EResNotFound& e) {
        EXPECT_EQ(e.Message(), "Resource TLoaded not found");
    }
    platform.Facts().SetResource("TLOADED", kLayout);
    LoadLayout(form, "TLoaded", bindings);
    EXPECT_NE(spin, nullptr);
}

TEST_F(LayoutLoaderTest, ABoldFontStyleIsReadAsBold) {
    for (const bool bold : {false, true}) {
        std::string text = kLayout;
        // Inserting the style before Caption places Font.Style in Label1's section, so only the
        // label's font changes.
        text.insert(text.find("Caption = \"12345\""), bold ? "Font.Style = fsBold\n" : "");
        // A fresh form is used on each pass, and the shared bindings point label at the new
        // control.
        TForm fresh(nullptr);
        LoadLayoutText(fresh, "TLoaded", "TLOADED", text, bindings);
        EXPECT_EQ(label->Font().Face.Bold, bold);
    }
}

TEST_F(LayoutLoaderTest, FaultsNameTheLineTheObjectAndTheProperty) {
    const std::string layout = kLayout;
    // Each case copies the layout and replaces only the first occurrence of one text, so the
    // expected line numbers stay those of kLayout.
    const auto replace = [&](const std::string& from, const std::string& to) {
        std::string text = layout;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const std::pair<std::string, std::string> cases[] = {
        {replace("TSpinEdit", "TSpinner"), "line 17: SpinEdit1: unknown class TSpinner"},
        {replace("MinValue", "Minimum"), "line 22: SpinEdit1.Minimum: unknown property"},
        {replace("\nValue = 1900", "\nValue = \"1900\""),
         "line 24: SpinEdit1.Value: expected a whole number"},
        {replace("OnChange = Changed", "OnChange = Nothing"),
         "line 25: SpinEdit1.OnChange: the form has no handler Nothing"},
        {replace("[Form1: TLoaded]", "[Form1: TOther]"),
         "line 1: Form1: the first object must be the form's class TLoaded"},
        {replace("[Label1: TLabel]", "[Label7: TLabel]"),
         "line 1: Form1: the layout has no object for the form's field Label1"},
        {replace("[Label1: TLabel]", "[SpinEdit1: TLabel]"),
         "line 11: SpinEdit1: the form's field of this name is not a TLabel"},
        {replace("Width = 100", "Width = -1"),
         "line 14: Label1.Width: expected a number from 0 to 32767"},
        {replace("Height = 13\n", "Height = 13\nFont.Style = fsBold fsItalic\n"),
         "line 10: Form1.Font.Style: the font style fsItalic is not supported"},
        {replace("Height = 13\n", "Height = 13\nFont.Style = fsUnderline\n"),
         "line 10: Form1.Font.Style: the font style fsUnderline is not supported"},
        {layout.substr(0, layout.find("Caption = \"12345\"") + 14),
         "line 16: a string without its closing quote"},
    };
    for (const auto& [text, message] : cases) {
        TForm fresh(nullptr);
        try {
            LoadLayoutText(fresh, "TLoaded", "TLOADED", text, bindings);
            ADD_FAILURE() << message;
        } catch (const ELayoutError& e) {
            // Every message is prefixed with the resource name, not the class name.
            EXPECT_EQ(e.Message(), "Layout TLOADED, " + message);
        }
    }
}

TEST_F(LayoutLoaderTest, At120PixelsPerInchTheFontAndTheLayoutAreScaled) {
    platform.Facts().SetPixelsPerInch(120);
    Load(kLayout);
    // -11 at 96 pixels per inch scales to -11 * 120 / 96 = -13.75, which rounds to -14.
    EXPECT_EQ(form.Font().Face.Height, -14);
    // The scaled font's "0" is 16 pixels high against the layout's 13.
    EXPECT_EQ(form.ClientWidth(), 414);   // 336 * 16 / 13
    EXPECT_EQ(form.ClientHeight(), 123);  // 100 * 16 / 13
    // 272 * 16 / 13 rounds to 335 and 24 * 16 / 13 rounds to 30. The size 57 by 22 scales to 70 by
    // 27, giving 405 and 57.
    EXPECT_EQ(spin->BoundsRect(), (Rect{335, 30, 405, 57}));
    EXPECT_EQ(form.Left(), 238);  // the window's own place is not scaled
    EXPECT_EQ(form.Top(), 157);
}
