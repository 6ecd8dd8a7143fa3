/*
 * Tests the drop-down-list combo box through the headless platform. The fixture builds a form with
 * a twelve-item month selector and a second selector, then shows it and processes pending messages
 * so that the first selector holds the focus. Each fixture test feeds keys, wheel notches, mouse
 * events or queued messages through the driver, calls ProcessPending, and then checks the item
 * index, text, open state, mouse capture, painted pixels or accessibility nodes. The click and
 * change handlers append "event index text" lines to events, and tests compare those lines against
 * Chosen(n). Standalone tests cover item nodes made when an accessibility client arrives,
 * properties set by a layout, and, off Windows, written pictures.
 */
#include "toolkit/controls/TComboBox.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <cairo.h>
#endif

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/headless/HeadlessDriver.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/toolkit/DesktopColors.h"
#include "toolkit/ApplicationHooks.h"
#include "toolkit/TForm.h"
#include "toolkit/layout/LayoutBindings.h"
#include "toolkit/layout/LayoutLoader.h"

using namespace spanly;

namespace {

// The letter tests depend on the first letters here: "М" begins items 2 and 4, "И" begins items 5
// and 6, "Я" begins item 0 and "Д" begins item 11.
const std::vector<std::string> kMonths = {"Январь",   "Февраль", "Март",   "Апрель",
                                          "Май",      "Июнь",    "Июль",   "Август",
                                          "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};

// Keeps the errors that leave a guarded entry instead of showing them.
class RecordingHooks : public ApplicationHooks {
  public:
    // Because the fixture declares this member before form, the hooks are installed before the
    // form is built and removed only after the form is destroyed.
    RecordingHooks() { Install(this); }
    ~RecordingHooks() override { Install(nullptr); }
    // Rethrowing is the only way to read the message out of an exception_ptr, and only errors
    // derived from std::exception reach the list, by their what() text.
    void ReportError(std::exception_ptr error) override {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            errors.emplace_back(e.what());
        }
    }
    // These stubs report that no form is the main one, that there is no application window, and
    // that minimizing does nothing.
    bool IsMainForm(const TForm&) const override { return false; }
    WindowId ApplicationWindow() const override { return kNoWindow; }
    void MinimizeApplication() override {}

    // Holds the reported messages in the order they arrived.
    std::vector<std::string> errors;
};

// A form holding the month selector as the main window lays it out, and a second selector that
// can take the focus away from it.
class ComboBoxTest : public ::testing::Test {
  protected:
    // The bounds 8, 24, 97 x 21 set the numbers later tests expect: the list is 97 wide and opens
    // at the field's y 21. Tab orders 0 and 1 make Tab move the focus to other.
    void SetUp() override {
        form.SetClientWidth(200);
        form.SetClientHeight(260);
        box = new TComboBox(&form);
        box->SetParent(&form);
        box->SetBounds(8, 24, 97, 21);
        box->SetStyle(TComboBoxStyle::csDropDownList);
        box->SetDropDownCount(12);
        box->SetItems(kMonths);
        box->SetTabOrder(0);
        // The handlers run inside the control, so Record sees the index and text as they stand
        // when each event fires.
        box->OnClick = [this](TComponent* sender) { Record("click", sender); };
        box->OnChange = [this](TComponent* sender) { Record("change", sender); };
        other = new TComboBox(&form);
        other->SetParent(&form);
        other->SetBounds(120, 24, 70, 21);
        other->SetTabOrder(1);
        form.Show();
        driver.ProcessPending();
        ASSERT_TRUE(box->Focused());
    }

    // For example, with item 3 chosen, a click records "click 3 Апрель". A sender other than box
    // fails the test without stopping the run.
    void Record(const char* event, TComponent* sender) {
        EXPECT_EQ(sender, box);
        events.push_back(std::string(event) + " " + std::to_string(box->ItemIndex()) + " " +
                         box->Text());
    }
    // The events of one user choice of item `index`.
    std::vector<std::string> Chosen(int index) const {
        // Chosen(7) gives {"click 7 Август", "change 7 Август"}, so click comes before change. The
        // index must lie between 0 and 11, because kMonths is indexed without a check.
        const std::string what = std::to_string(index) + " " + kMonths[index];
        return {"click " + what, "change " + what};
    }

    WindowId Form() { return form.Handle(); }
    // Valid for as long as the box keeps its list window; tests read it while the list is open.
    WindowId List() const { return box->DropDownList().Handle(); }
    // A point of the field, in the form's client coordinates.
    Point Field(Point local) const { return {box->Left() + local.X, box->Top() + local.Y}; }
    // The middle of an item's row in the open list, in the list's client coordinates.
    Point Row(int index) const {
        // The midpoint uses integer division, so it rounds toward zero within the row.
        const Rect r = box->DropDownList().ItemRect(index);
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
    void Open() {
        // Alt+Down is one of the opening keys. The ASSERT ends only this helper on failure, not
        // the calling test.
        driver.Press(Key::Down, kAlt);
        driver.ProcessPending();
        ASSERT_TRUE(box->DroppedDown());
    }

    // The driver takes the platform in its constructor, so platform must be declared first.
    HeadlessPlatform platform;
    HeadlessDriver driver{platform};
    RecordingHooks hooks;
    // The form has no owner. box and other are created with the form as their owner and are not
    // deleted by the fixture.
    TForm form{nullptr};
    TComboBox* box = nullptr;
    TComboBox* other = nullptr;
    std::vector<std::string> events;
};

// A fresh selector has nothing selected. The cases cover setting the same index twice and
// out-of-range values on both sides, 12 and -7, which clear the selection.
TEST_F(ComboBoxTest, SelectionFromCodeShowsTheItemAndRaisesNothing) {
    EXPECT_EQ(box->ItemIndex(), -1);
    EXPECT_EQ(box->Text(), "");
    struct Case {
        int set;
        int index;
        const char* text;
    };
    const Case cases[] = {
        {2, 2, "Март"},   {2, 2, "Март"}, {11, 11, "Декабрь"}, {-1, -1, ""},
        {0, 0, "Январь"}, {12, -1, ""},   {5, 5, "Июнь"},      {-7, -1, ""},
    };
    for (const Case& c : cases) {
        box->SetItemIndex(c.set);
        driver.ProcessPending();
        EXPECT_EQ(box->ItemIndex(), c.index) << c.set;
        EXPECT_EQ(box->Text(), c.text) << c.set;
    }
    // Selection from code raises neither click nor change.
    EXPECT_TRUE(events.empty());
}

TEST_F(ComboBoxTest, TheFieldShowsTheSelectedTextOnceSet) {
    // The field's text area, between the edge and the button, is plain until an item is shown.
    other->SetFocus();
    driver.ProcessPending();
    const Color window = platform.Drawing().SystemColor(SysColor::Window);
    // Counts the pixels of the text rectangle, moved to form coordinates through Field, that
    // differ from the window colour.
    const auto inkInField = [&] {
        int ink = 0;
        const Rect text = box->TextRect();
        for (int y = text.Top; y < text.Bottom; ++y) {
            for (int x = text.Left; x < text.Right; ++x) {
                if (platform.Drawing().PixelAt(Form(), Field({x, y})) != window) ++ink;
            }
        }
        return ink;
    };
    EXPECT_EQ(inkInField(), 0);
    box->SetItemIndex(3);
    driver.ProcessPending();
    EXPECT_GT(inkInField(), 0);
    box->SetItemIndex(-1);
    driver.ProcessPending();
    EXPECT_EQ(inkInField(), 0);
}

// A closed list takes the keys directly. From -1 both Down and Up land on 0. Next and Prior page
// by the drop-down count of 12, so Next from 3 clamps to 11. Moves at either end, and Return,
// Escape and Space, leave the index alone.
TEST_F(ComboBoxTest, EveryKeyThatMovesTheSelectionRaisesClickThenChange) {
    struct Case {
        int from;
        Key key;
        int to;  // the same as `from`: no change, no events
    };
    const Case cases[] = {
        {2, Key::Down, 3},   {2, Key::Up, 1},     {2, Key::Right, 3},  {2, Key::Left, 1},
        {5, Key::Home, 0},   {5, Key::End, 11},   {0, Key::Next, 11},  {11, Key::Prior, 0},
        {3, Key::Next, 11},  {8, Key::Prior, 0},  {-1, Key::Down, 0},  {-1, Key::Up, 0},
        {-1, Key::Next, 0},  {-1, Key::End, 11},  {11, Key::Down, 11}, {0, Key::Up, 0},
        {0, Key::Home, 0},   {11, Key::End, 11},  {0, Key::Prior, 0},  {11, Key::Next, 11},
        {4, Key::Return, 4}, {4, Key::Escape, 4}, {4, Key::Space, 4},
    };
    for (const Case& c : cases) {
        box->SetItemIndex(c.from);
        events.clear();
        driver.Press(c.key);
        driver.ProcessPending();
        EXPECT_EQ(box->ItemIndex(), c.to) << c.from << " key " << static_cast<int>(c.key);
        // None of these keys opens the list, Space included.
        EXPECT_FALSE(box->DroppedDown());
        const std::vector<std::string> expected =
            c.to == c.from ? std::vector<std::string>{} : Chosen(c.to);
        EXPECT_EQ(events, expected) << c.from << " key " << static_cast<int>(c.key);
    }
}

// A delta of -120 is one notch down, to the next item, and 120 is one notch up. 240 steps two
// items, from 5 to 3. Two halves of 60 add up to one notch, from 2 to 1. A net -30 is less than a
// notch, so 6 stays.
TEST_F(ComboBoxTest, TheWheelStepsOneItemPerNotch) {
    struct Case {
        int from;
        std::vector<int> deltas;
        int to;
    };
    const Case cases[] = {
        {2, {-120}, 3}, {2, {120}, 1},    {5, {240}, 3},   {2, {60, 60}, 1},
        {0, {120}, 0},  {11, {-120}, 11}, {-1, {-120}, 0}, {6, {-60, 30}, 6},
    };
    for (const Case& c : cases) {
        box->SetItemIndex(c.from);
        events.clear();
        for (const int delta : c.deltas) driver.Wheel(Form(), Field({10, 10}), delta);
        driver.ProcessPending();
        EXPECT_EQ(box->ItemIndex(), c.to) << c.from;
        const std::vector<std::string> expected =
            c.to == c.from ? std::vector<std::string>{} : Chosen(c.to);
        EXPECT_EQ(events, expected) << c.from;
        // Leave no half notch behind for the next case.
        for (const int delta : c.deltas) driver.Wheel(Form(), Field({10, 10}), -delta);
        driver.ProcessPending();
    }
}

// Trace: М goes to 2 and then to 4, the next match after the current item. м wraps back to 2. я
// goes to 0. Я stays on 0 and z has no match, so neither raises events. И goes to 5, и to 6, И
// wraps to 5, and д goes to 11.
TEST_F(ComboBoxTest, ATypedLetterSelectsTheNextItemBeginningWithIt) {
    struct Case {
        char32_t ch;
        int to;
    };
    // From nothing selected: "М" cycles through "Март" and "Май", in either case; a letter that
    // lands on the item already selected, or that no item begins with, changes nothing.
    const Case cases[] = {
        {U'М', 2}, {U'М', 4}, {U'м', 2}, {U'я', 0}, {U'Я', 0},
        {U'z', 0}, {U'И', 5}, {U'и', 6}, {U'И', 5}, {U'д', 11},
    };
    // Holds the previous selection, so a case that ends where it started expects no events.
    int index = -1;
    for (const Case& c : cases) {
        events.clear();
        driver.TypeChar(c.ch);
        driver.ProcessPending();
        EXPECT_EQ(box->ItemIndex(), c.to) << static_cast<std::uint32_t>(c.ch);
        const std::vector<std::string> expected =
            c.to == index ? std::vector<std::string>{} : Chosen(c.to);
        EXPECT_EQ(events, expected) << static_cast<std::uint32_t>(c.ch);
        index = c.to;
    }
}

// Each key opens the list as a popup owned by the form. The list appears at the field's
// bottom-left corner, Field({0, 21}), and takes the mouse capture while the form stays active. The
// highlight starts on the selected item.
TEST_F(ComboBoxTest, AltArrowsAndF4OpenTheListBelowTheField) {
    struct Case {
        Key key;
        unsigned modifiers;
    };
    for (const Case c : {Case{Key::Down, kAlt}, Case{Key::F4, kNoModifier}, Case{Key::Up, kAlt}}) {
        box->SetItemIndex(3);
        driver.Press(c.key, c.modifiers);
        driver.ProcessPending();
        ASSERT_TRUE(box->DroppedDown()) << static_cast<int>(c.key);
        const WindowInfo list = platform.Windows().Info(List());
        EXPECT_EQ(list.Kind, WindowKind::Popup);
        EXPECT_EQ(list.Owner, Form());
        EXPECT_TRUE(list.Visible);
        EXPECT_EQ(list.ClientOrigin, platform.Windows().ClientToScreen(Form(), Field({0, 21})));
        EXPECT_EQ(platform.Windows().Capture(), List());
        EXPECT_EQ(platform.Windows().ActiveWindow(), Form());
        EXPECT_EQ(box->DropDownList().Highlighted(), 3);
        EXPECT_TRUE(events.empty());
        // Closing from code commits nothing, raises no events and releases the capture.
        box->SetDroppedDown(false);
        driver.ProcessPending();
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(platform.Windows().Capture(), kNoWindow);
    }
    // Other modifiers with the arrows move the selection instead, and Alt+F4 is not ours.
    driver.Press(Key::F4, kAlt);
    driver.ProcessPending();
    EXPECT_FALSE(box->DroppedDown());
}

TEST_F(ComboBoxTest, TheOpenListHasARowPerItemUpToDropDownCount) {
    // The row height must equal the form font's line height as the measuring canvas reports it.
    const int lineHeight = platform.Drawing().MeasuringCanvas().Metrics(form.Font().Face).Height;
    ASSERT_GT(lineHeight, 0);
    struct Case {
        std::size_t items;
        int dropDownCount;
        int rows;
    };
    // Rows are the smaller of the item count and the drop-down count, but at least one. So both no
    // items and a count of 0 give one row.
    const Case cases[] = {{12, 12, 12}, {12, 8, 8}, {3, 12, 3}, {0, 12, 1}, {12, 0, 1}};
    for (const Case& c : cases) {
        // Takes the first c.items months. The cast is needed because iterator arithmetic uses a
        // signed difference.
        box->SetItems({kMonths.begin(), kMonths.begin() + static_cast<std::ptrdiff_t>(c.items)});
        box->SetDropDownCount(c.dropDownCount);
        box->SetDroppedDown(true);
        driver.ProcessPending();
        ASSERT_TRUE(box->DroppedDown());
        EXPECT_EQ(box->DropDownList().RowCount(), c.rows) << c.items << " " << c.dropDownCount;
        EXPECT_EQ(box->DropDownList().RowHeight(), lineHeight);
        // The height is the rows plus two pixels, which the frame takes, one above and one below.
        EXPECT_EQ(platform.Windows().ClientSize(List()), (Size{97, c.rows * lineHeight + 2}));
        box->SetDroppedDown(false);
    }
}

TEST_F(ComboBoxTest, AListLongerThanItsRowsScrollsToShowTheHighlight) {
    // Five rows with item 9 selected, so the list opens at top 5 and shows items 5 to 9.
    box->SetDropDownCount(5);
    box->SetItemIndex(9);
    Open();
    const TPopupList& list = box->DropDownList();
    EXPECT_EQ(list.TopIndex(), 5);  // the selected item shows in the last row
    struct Step {
        std::function<void()> act;
        int top;
        int highlighted;
    };
    // Home goes to 0. Next moves to the last visible row, 4. Down to 5 scrolls the top to 1. A
    // wheel notch scrolls three rows without moving the highlight: 1 to 4, then 4 + 6 clamped to 7
    // (12 items - 5 rows), then back to 4. End goes to 11 at top 7. Prior goes to the first
    // visible row, 7. Up goes to 6 and scrolls to top 6.
    const Step steps[] = {
        {[this] { driver.Press(Key::Home); }, 0, 0},
        {[this] { driver.Press(Key::Next); }, 0, 4},
        {[this] { driver.Press(Key::Down); }, 1, 5},
        {[this] { driver.Wheel(List(), Row(5), -120); }, 4, 5},
        {[this] {
             driver.Wheel(List(), {10, 10}, -240);
         },
         7, 5},
        {[this] {
             driver.Wheel(List(), {10, 10}, 120);
         },
         4, 5},
        {[this] { driver.Press(Key::End); }, 7, 11},
        {[this] { driver.Press(Key::Prior); }, 7, 7},
        {[this] { driver.Press(Key::Up); }, 6, 6},
    };
    for (const Step& s : steps) {
        s.act();
        driver.ProcessPending();
        EXPECT_EQ(list.TopIndex(), s.top);
        EXPECT_EQ(list.Highlighted(), s.highlighted);
    }
    // The rows show the items from the top index on: a click on the first row picks item 6.
    driver.MouseMove(List(), Row(6));
    driver.Click(List(), Row(6));
    driver.ProcessPending();
    EXPECT_EQ(events, Chosen(6));
}

TEST_F(ComboBoxTest, TheTwelveMonthsShowAtOnceAsWideAsTheField) {
    box->SetItemIndex(4);
    Open();
    const TPopupList& list = box->DropDownList();
    EXPECT_EQ(list.RowCount(), 12);
    EXPECT_EQ(list.TopIndex(), 0);
    // With twelve items and a count of twelve, the whole list fits and the width matches the
    // field's 97.
    EXPECT_EQ(platform.Windows().ClientSize(List()).Width, 97);
    // A black frame, the highlighted row on the highlight colour, the others on the window's.
    const Size size = platform.Windows().ClientSize(List());
    // The points lie on the one-pixel frame: the top-left corner, the right edge at x 96, the
    // bottom row and the left edge.
    for (const Point p : {Point{0, 0}, Point{96, 5}, Point{40, size.Height - 1}, Point{0, 60}}) {
        EXPECT_EQ(platform.Drawing().PixelAt(List(), p), kBlack) << p.X << "," << p.Y;
    }
    // These points sit two pixels inside each row's right end, clear of the item text, so they
    // read the row's background.
    const Point rightOf4{box->DropDownList().ItemRect(4).Right - 2, Row(4).Y};
    const Point rightOf5{box->DropDownList().ItemRect(5).Right - 2, Row(5).Y};
    EXPECT_EQ(platform.Drawing().PixelAt(List(), rightOf4),
              platform.Drawing().SystemColor(SysColor::Highlight));
    EXPECT_EQ(platform.Drawing().PixelAt(List(), rightOf5),
              platform.Drawing().SystemColor(SysColor::Window));
    // Moving the pointer over a row highlights it.
    driver.MouseMove(List(), Row(5));
    driver.ProcessPending();
    EXPECT_EQ(list.Highlighted(), 5);
    EXPECT_EQ(platform.Drawing().PixelAt(List(), rightOf4),
              platform.Drawing().SystemColor(SysColor::Window));
    EXPECT_EQ(platform.Drawing().PixelAt(List(), rightOf5),
              platform.Drawing().SystemColor(SysColor::Highlight));
    // A click on the frame is inside the list but on no item: the list stays open.
    driver.Click(List(), {0, 30});
    driver.ProcessPending();
    EXPECT_TRUE(box->DroppedDown());
    EXPECT_TRUE(events.empty());
}

TEST_F(ComboBoxTest, TheButtonLooksPressedWhileTheListIsOpen) {
    // The arrow's top row moves one pixel down and right.
    const Rect button = box->ButtonRect();
    // The arrow is 7 by 4 pixels, centred in the button, and its top row starts at this point.
    const Point arrow{button.Left + (button.Width() - 7) / 2,
                      button.Top + (button.Height() - 4) / 2};
    EXPECT_EQ(platform.Drawing().PixelAt(Form(), Field(arrow)), kBlack);
    EXPECT_NE(platform.Drawing().PixelAt(Form(), Field({arrow.X + 7, arrow.Y + 1})), kBlack);
    Open();
    EXPECT_NE(platform.Drawing().PixelAt(Form(), Field(arrow)), kBlack);
    // Pressed, the arrow is drawn one pixel down and right, so its top row spans x + 1 to x + 7 on
    // row y + 1.
    EXPECT_EQ(platform.Drawing().PixelAt(Form(), Field({arrow.X + 7, arrow.Y + 1})), kBlack);
    driver.Press(Key::Escape);
    driver.ProcessPending();
    EXPECT_EQ(platform.Drawing().PixelAt(Form(), Field(arrow)), kBlack);
}

TEST_F(ComboBoxTest, AClickOnTheFieldOpensTheListAndAClickOnAnItemPicksIt) {
    box->SetItemIndex(1);
    // x 88 lies in the right part of the 97-wide field, on the button. x 20 lies on the text.
    for (const Point at : {Point{20, 10}, Point{88, 10}}) {  // the text and the button
        events.clear();
        driver.Click(Form(), Field(at));
        driver.ProcessPending();
        ASSERT_TRUE(box->DroppedDown());
        EXPECT_TRUE(events.empty());
        driver.MouseMove(List(), Row(7));
        driver.Click(List(), Row(7));
        driver.ProcessPending();
        EXPECT_FALSE(box->DroppedDown());
        EXPECT_EQ(platform.Windows().Capture(), kNoWindow);
        EXPECT_EQ(box->ItemIndex(), 7);
        EXPECT_EQ(events, Chosen(7));
        // Puts the selection back to 1 so the second point starts from the same state.
        box->SetItemIndex(1);
    }
}

TEST_F(ComboBoxTest, ADragFromTheFieldOntoAnItemPicksItOnRelease) {
    // A press alone opens the list. Without a release, the list holds the capture and tracks the
    // drag.
    driver.MouseDown(Form(), Field({20, 10}));
    driver.ProcessPending();
    ASSERT_TRUE(box->DroppedDown());
    // Positions in the form's coordinates reach the list, which holds the mouse.
    driver.MouseMove(Form(), Field({20, 18}));
    // The list's client x matches the field's, and its y 0 is the field's y 21, so this form point
    // is the middle of row 9.
    driver.MouseMove(Form(), Field({30, 21 + Row(9).Y}));
    driver.ProcessPending();
    EXPECT_EQ(box->DropDownList().Highlighted(), 9);
    EXPECT_TRUE(events.empty());
    driver.MouseUp(Form(), Field({30, 21 + Row(9).Y}));
    driver.ProcessPending();
    EXPECT_FALSE(box->DroppedDown());
    EXPECT_EQ(events, Chosen(9));
}

TEST_F(ComboBoxTest, KeysInTheOpenListMoveTheHighlightAndEnterPicksIt) {
    box->SetItemIndex(2);
    Open();
    struct Step {
        Key key;
        int highlighted;
    };
    // When open, keys move only the highlight: it stops at 11 and at 0, and Next from 0 reaches
    // the last visible row, 11.
    const Step steps[] = {{Key::Down, 3},  {Key::Down, 4}, {Key::Up, 3}, {Key::End, 11},
                          {Key::Down, 11}, {Key::Home, 0}, {Key::Up, 0}, {Key::Next, 11}};
    for (const Step& s : steps) {
        driver.Press(s.key);
        driver.ProcessPending();
        EXPECT_EQ(box->DropDownList().Highlighted(), s.highlighted) << static_cast<int>(s.key);
    }
    // Letters also cycle in the open list: м wraps from 11 to 2, and М then goes to 4.
    driver.TypeChar(U'м');
    driver.ProcessPending();
    EXPECT_EQ(box->DropDownList().Highlighted(), 2);
    driver.TypeChar(U'М');
    driver.ProcessPending();
    EXPECT_EQ(box->DropDownList().Highlighted(), 4);
    EXPECT_TRUE(box->DroppedDown());
    EXPECT_TRUE(events.empty());
    // The selection stays 2 until a closing key commits the highlight.
    EXPECT_EQ(box->ItemIndex(), 2);
    driver.Press(Key::Return);
    driver.ProcessPending();
    EXPECT_FALSE(box->DroppedDown());
    EXPECT_EQ(box->ItemIndex(), 4);
    EXPECT_EQ(events, Chosen(4));
}

TEST_F(ComboBoxTest, ClosingKeysPickTheHighlightedItemExceptEscape) {
    struct Case {
        Key key;
        unsigned modifiers;
        bool picks;
    };
    const Case cases[] = {{Key::Return, kNoModifier, true},
                          {Key::F4, kNoModifier, true},
                          {Key::Up, kAlt, true},
                          {Key::Down, kAlt, true},
                          {Key::Escape, kNoModifier, false}};
    // From 6, Down highlights 7, then the key closes the list. Every key but Escape commits 7.
    // Both presses are queued before one ProcessPending, so they are handled in order.
    for (const Case& c : cases) {
        box->SetItemIndex(6);
        events.clear();
        Open();
        driver.Press(Key::Down);
        driver.Press(c.key, c.modifiers);
        driver.ProcessPending();
        EXPECT_FALSE(box->DroppedDown()) << static_cast<int>(c.key);
        EXPECT_EQ(platform.Windows().Capture(), kNoWindow);
        EXPECT_EQ(box->ItemIndex(), c.picks ? 7 : 6) << static_cast<int>(c.key);
        EXPECT_EQ(events, c.picks ? Chosen(7) : std::vector<std::string>{})
            << static_cast<int>(c.key);
    }
}

// Unlike SetItemIndex or a closed-list key that leaves the index in place, choosing an item in the
// open list raises both events even when it is already selected.
TEST_F(ComboBoxTest, ChoosingTheSelectedItemAgainRaisesTheEventsAgain) {
    box->SetItemIndex(3);
    Open();
    driver.Press(Key::Return);
    driver.ProcessPending();
    EXPECT_EQ(events, Chosen(3));
    events.clear();
    driver.Click(Form(), Field({20, 10}));
    driver.ProcessPending();
    ASSERT_TRUE(box->DroppedDown());
    driver.MouseMove(List(), Row(3));
    driver.Click(List(), Row(3));
    driver.ProcessPending();
    EXPECT_EQ(events, Chosen(3));
}

TEST_F(ComboBoxTest, TheListClosesWithoutAChoiceWhenTheUserTurnsElsewhere) {
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    // (150, 200) lies right of the list's columns 8 to 104. (140, 30) lies inside the other
    // selector at 120 to 190 by 24 to 45.
    const Case cases[] = {
        {"click outside, on the form",
         [this] {
             driver.Click(Form(), {150, 200});
         }},
        {"click on the other control",
         [this] {
             driver.Click(Form(), {140, 30});
         }},
        {"click on the field",
         [this] {
             driver.Click(Form(), Field({20, 10}));
         }},
        {"the form deactivates",
         [this] { platform.Loop().PostToQueue(Message::For(Form(), MessageKind::Deactivate)); }},
        {"cancel mode",
         [this] { platform.Loop().PostToQueue(Message::For(Form(), MessageKind::CancelMode)); }},
        {"Tab", [this] { driver.Press(Key::Tab); }},
        {"another window takes the mouse",
         [this] {
             // The form takes the capture away from the list, which must close on losing it. The
             // form then gives the capture back.
             platform.Windows().SetCapture(Form());
             driver.ProcessPending();
             platform.Windows().ReleaseCapture();
         }},
    };
    for (const Case& c : cases) {
        // Earlier cases leave the form inactive or the focus on the other selector, so every case
        // restores both before opening.
        platform.Loop().PostToQueue(Message::For(Form(), MessageKind::Activate));
        box->SetFocus();
        box->SetItemIndex(2);
        Open();
        // Down highlights 3 and the pointer then highlights 6. So each case closes with a
        // highlight that differs from the selection, yet must commit nothing.
        driver.Press(Key::Down);
        driver.MouseMove(List(), Row(6));
        c.act();
        driver.ProcessPending();
        EXPECT_FALSE(box->DroppedDown()) << c.what;
        EXPECT_EQ(platform.Windows().Capture(), kNoWindow) << c.what;
        EXPECT_EQ(box->ItemIndex(), 2) << c.what;
        EXPECT_TRUE(events.empty()) << c.what;
        // Only Tab moves the focus on to the other selector.
        EXPECT_EQ(other->Focused(), std::string(c.what) == "Tab") << c.what;
    }
}

TEST_F(ComboBoxTest, AFailingChangeHandlerLeavesTheChoiceInPlace) {
    // Records the event, then throws. The toolkit passes the error to the hooks instead of letting
    // it leave the event.
    box->OnChange = [this](TComponent* sender) {
        Record("change", sender);
        throw std::runtime_error("Invalid argument to date encode");
    };
    box->SetItemIndex(0);
    Open();
    driver.MouseMove(List(), Row(1));
    driver.Click(List(), Row(1));
    driver.ProcessPending();
    // Both events ran before the throw, and the index, the text, the closed list and the released
    // capture all still hold.
    EXPECT_EQ(hooks.errors, std::vector<std::string>{"Invalid argument to date encode"});
    EXPECT_EQ(events, Chosen(1));
    EXPECT_EQ(box->ItemIndex(), 1);
    EXPECT_EQ(box->Text(), "Февраль");
    EXPECT_FALSE(box->DroppedDown());
    EXPECT_EQ(platform.Windows().Capture(), kNoWindow);
    // The keyboard's choice fails likewise and keeps its item too.
    driver.Press(Key::Down);
    driver.ProcessPending();
    EXPECT_EQ(hooks.errors.size(), 2u);
    EXPECT_EQ(box->ItemIndex(), 2);
}

TEST_F(ComboBoxTest, TheFieldIsHighlightedOnlyWhileFocused) {
    box->SetItemIndex(0);
    driver.ProcessPending();
    // Three pixels inside the text area's right end and halfway down the field, away from the
    // text.
    const Point inside = Field({box->TextRect().Right - 3, box->Height() / 2});
    EXPECT_EQ(platform.Drawing().PixelAt(Form(), inside),
              platform.Drawing().SystemColor(SysColor::Highlight));
    other->SetFocus();
    driver.ProcessPending();
    EXPECT_EQ(platform.Drawing().PixelAt(Form(), inside),
              platform.Drawing().SystemColor(SysColor::Window));
}

// Under high contrast the focused field's highlight is ringed, two pixels wide, in a colour that
// stands out from the highlight and from the field round it; the classic look has the dotted
// frame, every other pixel inverted.
TEST_F(ComboBoxTest, UnderHighContrastTheFocusedFieldIsRinged) {
    // Moves the text rectangle from field to form coordinates.
    const Rect text = box->TextRect().Offset(box->Left(), box->Top());
    const Point corner{text.Left, text.Top};
    const Color highlight = platform.Drawing().SystemColor(SysColor::Highlight);
    // In the classic look the dotted frame alternates, so the corner is inverted and its neighbour
    // keeps the highlight.
    EXPECT_EQ(platform.Drawing().PixelAt(Form(), corner), Inverted(highlight));
    EXPECT_EQ(platform.Drawing().PixelAt(Form(), {corner.X + 1, corner.Y}), highlight);

    // The classic colours run first, because the white-on-black scheme stays set once it is
    // applied.
    for (const bool whiteOnBlack : {false, true}) {
        SCOPED_TRACE(whiteOnBlack ? "white on black" : "classic colours");
        if (whiteOnBlack) UseWhiteOnBlackColors(platform);
        platform.Drawing().SetHighContrast(true);
        driver.ProcessPending();
        const Color cell = platform.Drawing().SystemColor(SysColor::Highlight);
        const Color around = platform.Drawing().PixelAt(Form(), {text.Left - 1, text.Top});
        const Color ring = platform.Drawing().PixelAt(Form(), corner);
        EXPECT_GE(ContrastRatio(ring, cell), kMarkContrast);
        EXPECT_GE(ContrastRatio(ring, around), kMarkContrast);
        for (const Rect& band : {Rect{text.Left, text.Top, text.Right, text.Top + 2},
                                 Rect{text.Left, text.Bottom - 2, text.Right, text.Bottom},
                                 Rect{text.Left, text.Top, text.Left + 2, text.Bottom},
                                 Rect{text.Right - 2, text.Top, text.Right, text.Bottom}}) {
            // ASSERT stops at the first wrong pixel instead of failing once for every pixel of the
            // band.
            for (const Color p : PixelsOf(platform, Form(), band)) ASSERT_EQ(p, ring);
        }
        // Just inside the two-pixel ring, the cell keeps the highlight colour.
        EXPECT_EQ(platform.Drawing().PixelAt(Form(), {text.Left + 2, text.Top + 2}), cell);
    }
}

TEST_F(ComboBoxTest, SortedKeepsTheItemsInOrderAndTheSelectionOnItsItem) {
    box->SetItemIndex(1);  // "Февраль"
    // The selection follows Февраль to its sorted place, 10, so the text stays the same.
    box->SetSorted(true);
    EXPECT_EQ(box->Items(), (std::vector<std::string>{"Август", "Апрель", "Декабрь", "Июль", "Июнь",
                                                      "Май", "Март", "Ноябрь", "Октябрь",
                                                      "Сентябрь", "Февраль", "Январь"}));
    EXPECT_EQ(box->Text(), "Февраль");
    // New items are sorted as they arrive, with case ignored: a byte order would put "C" first.
    // They also clear the selection without events.
    box->SetItems({"b", "C", "a"});
    EXPECT_EQ(box->Items(), (std::vector<std::string>{"a", "b", "C"}));
    EXPECT_EQ(box->ItemIndex(), -1);
    EXPECT_TRUE(events.empty());
}

TEST_F(ComboBoxTest, ItsActionAndTheListItemsAreDescribedInPlainEnglishUnlessSet) {
    // The box's actions, then the first item's in the open list.
    const auto actions = [this] {
        box->SetDroppedDown(true);
        std::vector<AccessibleAction> said = box->Accessible().Actions();
        said.push_back(box->Accessible().Children().back()->Child(0)->Actions().at(0));
        box->SetDroppedDown(false);
        return said;
    };
    EXPECT_EQ(actions(),
              (std::vector<AccessibleAction>{{"press", "Open or close the list", "Alt+Down"},
                                             {"click", "Select", ""}}));
    box->SetDropDownActionDescription("Liste auf oder zu");
    box->SetItemActionDescription("Wählen");
    EXPECT_EQ(actions(), (std::vector<AccessibleAction>{{"press", "Liste auf oder zu", "Alt+Down"},
                                                        {"click", "Wählen", ""}}));
}

// While a client reads the tree, the items are the node's children with the chosen one selected,
// so that a choice on the closed field is told as a selection; the open list comes after them.
TEST_F(ComboBoxTest, TheItemsAreTheNodesChildrenWithTheChosenOneSelected) {
    const AccessibleNode& node = box->Accessible();
    const auto names = [&node] {
        std::vector<std::string> said;
        for (const AccessibleNode* child : node.Children()) said.push_back(child->Name());
        return said;
    };
    EXPECT_EQ(names(), kMonths);
    EXPECT_TRUE(node.SelectedChildren().empty());
    // Drains the events so far, so the next back() is the one the key presses caused.
    platform.Accessibility().TakeEvents();
    // From nothing selected, two Downs select 0 and then 1.
    driver.Press(Key::Down);
    driver.Press(Key::Down);
    driver.ProcessPending();
    EXPECT_EQ(node.SelectedChildren(), std::vector<AccessibleNode*>{node.Child(1)});
    // The box is not named by its choice: its name is its owner's to give.
    EXPECT_EQ(platform.Accessibility().TakeEvents().back().Line, "selection combo-box ''");
    EXPECT_EQ(node.ValueText(), "Февраль");
    Open();
    // Opening adds the list as a thirteenth child, after the twelve items.
    ASSERT_EQ(node.ChildCount(), 13);
    EXPECT_EQ(node.Child(12)->Role(), AccessibleRole::List);
    driver.Press(Key::Escape);
    driver.ProcessPending();

    box->SetSorted(true);
    EXPECT_EQ(names(), box->Items());
    // Sorting moves Февраль to 10, and the selected node follows it.
    EXPECT_EQ(node.SelectedChildren(), std::vector<AccessibleNode*>{node.Child(10)});
    box->SetItems({"b", "a"});
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(node.SelectedChildren().empty());
}

// Without a client the items are no nodes; they are made, selection and all, when one comes.
TEST(ComboBoxAccessibility, TheItemNodesAreMadeWhenAClientComes) {
    HeadlessPlatform platform;
    // Turned off before the form is made, so no item nodes exist at first.
    platform.Accessibility().SetInUse(false);
    HeadlessDriver driver{platform};
    TForm form{nullptr};
    auto* box = new TComboBox(&form);
    box->SetParent(&form);
    box->SetItems({"a", "b"});
    box->SetItemIndex(1);
    form.Show();
    driver.ProcessPending();
    const AccessibleNode& node = box->Accessible();
    EXPECT_EQ(node.ChildCount(), 0);
    // Turning it back on makes the nodes at the next ProcessPending, with item 1 already selected.
    platform.Accessibility().SetInUse(true);
    driver.ProcessPending();
    ASSERT_EQ(node.ChildCount(), 2);
    EXPECT_EQ(node.SelectedChildren(), std::vector<AccessibleNode*>{node.Child(1)});
}

TEST(ComboBoxLayout, TheLayoutSetsTheSelectorsProperties) {
    HeadlessPlatform platform;
    TForm form{nullptr};
    LayoutBindings bindings;
    TComboBox* box = nullptr;
    int changes = 0;
    // Field stores the created ComboBox1 into box. Handler binds the OnChange name in the text to
    // the lambda.
    bindings.Field("ComboBox1", box);
    bindings.Handler("ComboBox1Change", [&](TComponent*) { ++changes; });
    LoadLayoutText(form, "TForm1", "TFORM1", R"([Form1: TForm1]
ClientWidth = 200
ClientHeight = 100
[ComboBox1: TComboBox]
Left = 8
Top = 24
Width = 97
Height = 21
Style = csDropDownList
DropDownCount = 12
ItemHeight = 13
Items = "Январь" "Февраль" "Март"
TabOrder = 2
OnChange = ComboBox1Change
)",
                   bindings);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Style(), TComboBoxStyle::csDropDownList);
    EXPECT_EQ(box->DropDownCount(), 12);
    EXPECT_EQ(box->ItemHeight(), 13);
    EXPECT_EQ(box->Items(), (std::vector<std::string>{"Январь", "Февраль", "Март"}));
    // The layout sets no index or Sorted, so their defaults apply.
    EXPECT_EQ(box->ItemIndex(), -1);
    EXPECT_FALSE(box->Sorted());
    EXPECT_EQ(box->BoundsRect(), Rect::FromBounds(8, 24, 97, 21));
    // Calling the bound handler directly shows that OnChange was wired to the named handler.
    box->OnChange(box);
    EXPECT_EQ(changes, 1);
}

#ifndef _WIN32
// Paints the open list over its form, each window where it is on the screen, into one picture
// (with cairo, which writes it).
TEST_F(ComboBoxTest, PictureOfTheOpenList) {
    box->SetItemIndex(2);
    Open();
    // Highlights row 4, so the picture shows a hover highlight apart from the selected item 2.
    driver.MouseMove(List(), Row(4));
    driver.ProcessPending();
    const Size formSize = platform.Windows().ClientSize(Form());
    cairo_surface_t* picture =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, formSize.Width, formSize.Height);
    cairo_t* cr = cairo_create(picture);
    const Point formOrigin = platform.Windows().ClientToScreen(Form(), {0, 0});
    const Point listOrigin = platform.Windows().ClientToScreen(List(), {0, 0});
    cairo_set_source_surface(cr, platform.Drawing().Surface(Form()), 0, 0);
    cairo_paint(cr);
    // The list is drawn at its screen offset from the form's client origin, so it sits over the
    // field as on screen.
    cairo_set_source_surface(cr, platform.Drawing().Surface(List()), listOrigin.X - formOrigin.X,
                             listOrigin.Y - formOrigin.Y);
    cairo_paint(cr);
    cairo_destroy(cr);
    // The files are written to the working directory. Only the combined picture's result is
    // checked.
    EXPECT_EQ(cairo_surface_write_to_png(picture, "ComboBoxOpenList.png"), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(picture);
    platform.Drawing().SavePng(List(), "ComboBoxList.png");
    platform.Drawing().SavePng(Form(), "ComboBoxForm.png");
}
#endif

}  // namespace
