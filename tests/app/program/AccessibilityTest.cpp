// The main window as a screen reader learns it: the tree the program exposes, the events each
// user action raises (and none where nothing changed), and the requests an assistive client
// makes, carried out as the user's own input.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ScriptedRun.h"
#include "platform/accessibility/AccessibilityEvent.h"
#include "toolkit/controls/TSpinButton.h"
#include "toolkit/controls/TTimerSpeedButton.h"

using namespace spanly;

namespace {

using Lines = std::vector<std::string>;

// Whether `node` is `root` or lies under it.
bool Within(const AccessibleNode* node, const AccessibleNode& root) {
    for (; node != nullptr; node = node->Parent()) {
        if (node == &root) return true;
    }
    return false;
}

}  // namespace

class Accessibility : public ScriptedRun {
  protected:
    HeadlessAccessibility& Client() { return platform.Accessibility(); }

    // The events since the last call, one line each.
    Lines Events() { return LinesOf(Client().TakeEvents()); }
    // The events since the last call that tell of a node now under `root`.
    Lines EventsWithin(const AccessibleNode& root) { return LinesOf(Client().TakeEvents(), &root); }
    static Lines LinesOf(const std::vector<RecordedEvent>& events,
                         const AccessibleNode* root = nullptr) {
        Lines lines;
        for (const RecordedEvent& recorded : events) {
            if (root == nullptr || Within(AccessibleNode::Find(recorded.Event.Node), *root)) {
                lines.push_back(recorded.Line);
            }
        }
        return lines;
    }

    void Request(AccessibleRequestKind kind, const AccessibleNode& node, int index = -1,
                 double value = 0) {
        AccessibleRequest request;
        request.Kind = kind;
        request.Node = node.Id();
        request.Index = index;
        request.Value = value;
        Client().Request(request);
    }

    // The whole tree of the window, on 25 January 2000.
    void ExpectWholeTree() {
        const AccessibleNode* root = Client().Root(MainWindow());
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root, &Form1->Accessible());
        EXPECT_EQ(root->Role(), AccessibleRole::Window);
        EXPECT_EQ(root->Name(), "Spanly");
        EXPECT_TRUE(root->Has(AccessibleState::Active));
        EXPECT_TRUE(root->Has(AccessibleState::Showing));
        EXPECT_EQ(root->Bounds(), (Rect{0, 0, 336, 369}));

        // The result line, then the two date pickers, each a group of its three controls.
        struct Child {
            AccessibleRole role;
            const char* name;
        };
        const Child children[] = {{AccessibleRole::Label, "Дней между двумя датами"},
                                  {AccessibleRole::Label, "0"},
                                  {AccessibleRole::Label, "Недель"},
                                  {AccessibleRole::Label, "0"},
                                  {AccessibleRole::Grouping, "Первая дата"},
                                  {AccessibleRole::Grouping, "Вторая дата"}};
        ASSERT_EQ(root->ChildCount(), 6);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(root->Child(i)->Role(), children[i].role) << i;
            EXPECT_EQ(root->Child(i)->Name(), children[i].name) << i;
            EXPECT_EQ(root->Child(i)->IndexInParent(), i);
            EXPECT_EQ(root->Child(i)->Parent(), root);
            EXPECT_TRUE(root->Child(i)->Has(AccessibleState::Showing)) << i;
        }
        // Each caption names its count, and the counts are announced as they change.
        for (const auto& [count, caption] :
             {std::pair{Form1->Label1, Form1->Label2}, std::pair{Form1->Label4, Form1->Label3}}) {
            const AccessibleNode& node = count->Accessible();
            EXPECT_EQ(node.Relations(),
                      (std::vector<AccessibleRelation>{
                          {AccessibleRelationKind::LabelledBy, {caption->Accessible().Id()}}}));
            EXPECT_EQ(
                caption->Accessible().Relations(),
                (std::vector<AccessibleRelation>{{AccessibleRelationKind::LabelFor, {node.Id()}}}));
            EXPECT_EQ(node.Live(), AccessibleLive::Polite);
            EXPECT_EQ(node.Text(), "0");
            EXPECT_FALSE(node.Has(AccessibleState::Focusable));
        }
        // Each character of a caption where it is drawn: "Недель" at 264, 8.
        const AccessibleNode& weeks = Form1->Label3->Accessible();
        ASSERT_EQ(weeks.CharacterBounds().size(), 6u);
        EXPECT_EQ(weeks.CharacterBounds().front().Left, 264);
        EXPECT_EQ(weeks.CharacterBounds().front().Top, 8);
        EXPECT_EQ(weeks.CharacterBounds().back().Right, weeks.Bounds().Right);

        for (const auto& [group, combo, spin, calendar] :
             {std::tuple{root->Child(4), Form1->ComboBox1, Form1->SpinEdit1, Form1->Calendar1},
              std::tuple{root->Child(5), Form1->ComboBox2, Form1->SpinEdit2, Form1->Calendar2}}) {
            SCOPED_TRACE(group->Name());
            ASSERT_EQ(group->ChildCount(), 3);
            EXPECT_EQ(group->Child(0), &combo->Accessible());
            EXPECT_EQ(group->Child(1), &spin->Accessible());
            EXPECT_EQ(group->Child(2), &calendar->Accessible());
            EXPECT_EQ(group->Bounds(),
                      combo->BoundsRect().Union(spin->BoundsRect()).Union(calendar->BoundsRect()));

            const AccessibleNode& list = combo->Accessible();
            EXPECT_EQ(list.Role(), AccessibleRole::ComboBox);
            // Named for what it is, with the month as its value: said once each.
            EXPECT_EQ(list.Name(), "Месяц");
            EXPECT_EQ(list.ValueText(), "Январь");
            EXPECT_TRUE(list.Has(AccessibleState::Expandable));
            EXPECT_FALSE(list.Has(AccessibleState::Expanded));
            // The months, the chosen one selected, as a screen reader speaks a choice.
            ASSERT_EQ(list.ChildCount(), 12);
            EXPECT_EQ(list.Child(0)->Role(), AccessibleRole::ListItem);
            EXPECT_EQ(list.Child(11)->Name(), "Декабрь");
            EXPECT_EQ(list.SelectedChildren(), std::vector<AccessibleNode*>{list.Child(0)});
            EXPECT_EQ(list.Actions(), (std::vector<AccessibleAction>{
                                          {"press", "Открыть или закрыть список", "Alt+Down"}}));
            EXPECT_EQ(list.Bounds(), combo->BoundsRect());

            const AccessibleNode& year = spin->Accessible();
            EXPECT_EQ(year.Role(), AccessibleRole::SpinButton);
            EXPECT_EQ(year.Name(), "Год");
            EXPECT_EQ(year.Value(), (AccessibleValue{2000, 1900, 2500, 1}));
            EXPECT_EQ(year.ValueText(), "2000");
            EXPECT_EQ(year.Text(), "2000");
            EXPECT_FALSE(year.Has(AccessibleState::Editable));
            EXPECT_TRUE(year.Has(AccessibleState::Focusable));
            ASSERT_EQ(year.ChildCount(), 2);
            EXPECT_EQ(year.Child(0)->Role(), AccessibleRole::PushButton);
            EXPECT_EQ(year.Child(0)->Name(), "Увеличить");
            EXPECT_EQ(year.Child(1)->Name(), "Уменьшить");
            EXPECT_EQ(year.Child(0)->Bounds(),
                      BoundsOnForm(*spin, spin->Button().UpButton().BoundsRect()));

            const AccessibleNode& table = calendar->Accessible();
            EXPECT_EQ(table.Role(), AccessibleRole::Table);
            EXPECT_EQ(table.Name(), "Календарь");
            EXPECT_EQ(table.TableShape(), (AccessibleTableShape{7, 7, 1}));
            EXPECT_EQ(table.ChildCount(), 49);
            const char* const weekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
            for (int col = 0; col < 7; ++col) {
                EXPECT_EQ(table.ColumnHeader(col)->Role(), AccessibleRole::ColumnHeader);
                EXPECT_EQ(table.ColumnHeader(col)->Name(), weekdays[col]);
            }
            // 25 January 2000 is a Tuesday in row 5, column 2; row 1 starts blank.
            const AccessibleNode* today = table.CellAt(5, 2);
            EXPECT_EQ(today->Name(), "Tue, 25 января 2000 г.");
            EXPECT_EQ(today->Text(), "25");
            EXPECT_EQ(today->CellPosition(), (AccessibleCellPosition{5, 2}));
            EXPECT_EQ(today->IndexInParent(), 37);
            EXPECT_EQ(today->Actions(), (std::vector<AccessibleAction>{{"click", "Выбрать", ""}}));
            EXPECT_TRUE(today->Has(AccessibleState::Selected));
            ASSERT_EQ(table.SelectedChildren().size(), 1u);
            EXPECT_EQ(table.SelectedChildren()[0], today);
            EXPECT_EQ(table.ActiveDescendant(), today);
            EXPECT_EQ(table.CellAt(1, 6)->Name(), "Sat, 1 января 2000 г.");
            EXPECT_TRUE(table.CellAt(1, 6)->Has(AccessibleState::Selectable));
            EXPECT_EQ(table.CellAt(1, 0)->Name(), "");
            EXPECT_FALSE(table.CellAt(1, 0)->Has(AccessibleState::Selectable));
            EXPECT_EQ(table.CellAt(7, 0), nullptr);
            EXPECT_EQ(today->Bounds(),
                      BoundsOnForm(*calendar, calendar->CellGeometry().CellRect({2, 5})));
        }
        // The first calendar has the focus, and so has its day.
        EXPECT_TRUE(Form1->Calendar1->Accessible().Has(AccessibleState::Focused));
        EXPECT_TRUE(Form1->Calendar1->Accessible().CellAt(5, 2)->Has(AccessibleState::Focused));
        EXPECT_FALSE(Form1->Calendar2->Accessible().Has(AccessibleState::Focused));
        EXPECT_FALSE(Form1->Calendar2->Accessible().CellAt(5, 2)->Has(AccessibleState::Focused));
    }
};

TEST_F(Accessibility, TheWindowShowsEveryControlWithItsRoleNameStatesAndValue) {
    platform.Facts().SetToday(Ymd(2000, 1, 25));
    Then([this] {
        ExpectWholeTree();
        // What a reader hears on start: the window, then the focus on the first calendar.
        const Lines events = Events();
        const auto at = [&events](const std::string& line) {
            return std::find(events.begin(), events.end(), line) - events.begin();
        };
        EXPECT_LT(at("window-shown window 'Spanly'"), at("window-activated window 'Spanly'"));
        EXPECT_LT(at("window-activated window 'Spanly'"), at("focus table 'Календарь'"));
        EXPECT_LT(at("focus table 'Календарь'"), static_cast<long>(events.size()));
    });
    EXPECT_EQ(Run(), 0);
}

// A date picker's group lies where its three controls are, in the scaled layout too, and follows
// one that moves.
TEST_F(Accessibility, EachGroupLiesWhereItsControlsAre) {
    for (const int ppi : {96, 144}) {
        SCOPED_TRACE(::testing::Message() << ppi << " pixels per inch");
        platform.Facts().SetPixelsPerInch(ppi);
        Then([this] {
            const AccessibleNode& group = *Form1->Accessible().Child(5);
            TSpinEdit& year = *Form1->SpinEdit2;
            const auto united = [&year] {
                return Form1->ComboBox2->BoundsRect()
                    .Union(year.BoundsRect())
                    .Union(Form1->Calendar2->BoundsRect());
            };
            EXPECT_EQ(group.Bounds(), united());
            Events();
            year.SetLeft(year.Left() + 40);
            EXPECT_EQ(group.Bounds(), united());
            EXPECT_EQ(group.Bounds().Right, year.BoundsRect().Right);
            const Lines events = Events();
            EXPECT_NE(std::find(events.begin(), events.end(), "bounds grouping 'Вторая дата'"),
                      events.end());
        });
        EXPECT_EQ(Run(), 0);
    }
}

// Without an assistive client the tables keep no cells; one that comes later finds the same tree
// and hears the day moves.
TEST_F(Accessibility, AClientThatComesLaterFindsTheWholeTree) {
    platform.Facts().SetToday(Ymd(2000, 1, 25));
    Client().SetInUse(false);
    Then([this] {
        EXPECT_EQ(Form1->Calendar1->Accessible().ChildCount(), 0);
        EXPECT_EQ(Form1->Calendar2->Accessible().ChildCount(), 0);
        EXPECT_EQ(Form1->Calendar1->Accessible().ActiveDescendant(), nullptr);
        Client().SetInUse(true);
    });
    Then([this] {
        ExpectWholeTree();
        Events();
    });
    Press(Key::Right);
    Then([this] {
        const Lines events = Events();
        EXPECT_NE(std::find(events.begin(), events.end(),
                            "active-descendant table 'Календарь' -> cell 'Wed, 26 января 2000 г.'"),
                  events.end());
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(Accessibility, EachDayMoveTellsTheNewDayOnceAndAMoveOfNothingTellsNothing) {
    platform.Facts().SetToday(Ymd(2000, 1, 25));
    struct Case {
        Key key;
        unsigned modifiers;
        Lines events;
    };
    const std::string day25 = "cell 'Tue, 25 января 2000 г.'";
    const std::string day26 = "cell 'Wed, 26 января 2000 г.'";
    const std::string day29 = "cell 'Sat, 29 января 2000 г.'";
    const Case cases[] = {
        {Key::Right,
         kNoModifier,
         {"state " + day25 + " selected=0", "state " + day26 + " selected=1",
          "selection table 'Календарь'", "state " + day25 + " focused=0",
          "state " + day26 + " focused=1", "active-descendant table 'Календарь' -> " + day26,
          "name label '1'", "text label '1' at 0 '0' -> '1'"}},
        {Key::End,
         kNoModifier,
         {"state " + day26 + " selected=0", "state " + day29 + " selected=1",
          "selection table 'Календарь'", "state " + day26 + " focused=0",
          "state " + day29 + " focused=1", "active-descendant table 'Календарь' -> " + day29,
          "name label '4'", "text label '4' at 0 '1' -> '4'", "name label '1'",
          "text label '1' at 0 '0' -> '1'"}},
        // Right in the last column, Ctrl+Up, Down onto a blank cell and Enter move nothing.
        {Key::Right, kNoModifier, {}},
        {Key::Up, kCtrl, {}},
        {Key::Down, kNoModifier, {}},
        {Key::Return, kNoModifier, {}},
    };
    Then([this] { Events(); });
    for (const Case& c : cases) {
        Press(c.key, c.modifiers);
        Then([this, &c] {
            SCOPED_TRACE(static_cast<int>(c.key));
            EXPECT_EQ(Events(), c.events);
        });
    }
    EXPECT_EQ(Run(), 0);
}

TEST_F(Accessibility, TabMovesTheFocusAndEachControlTellsItsValueAsItChanges) {
    platform.Facts().SetToday(Ymd(2000, 1, 25));
    Then([this] { Events(); });
    Press(Key::Tab);
    Then([this] {
        const Lines events = Events();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back(), "focus table 'Календарь'");
        EXPECT_TRUE(Form1->Calendar2->Accessible().Has(AccessibleState::Focused));
        EXPECT_FALSE(Form1->Calendar1->Accessible().Has(AccessibleState::Focused));
        EXPECT_FALSE(Form1->Calendar1->Accessible().CellAt(5, 2)->Has(AccessibleState::Focused));
        EXPECT_TRUE(Form1->Calendar2->Accessible().CellAt(5, 2)->Has(AccessibleState::Focused));
    });
    Press(Key::Tab);  // onto the first month list
    Then([this] {
        EXPECT_EQ(Events().back(), "focus combo-box 'Месяц'");
        EXPECT_TRUE(Form1->ComboBox1->Accessible().Has(AccessibleState::Focused));
    });
    // A month by the keyboard: the list's value and the text it shows, then the calendar's new
    // month.
    Press(Key::Down);
    Then([this] {
        const AccessibleNode& table = Form1->Calendar1->Accessible();
        EXPECT_EQ(EventsWithin(Form1->ComboBox1->Accessible()),
                  (Lines{"value combo-box 'Месяц' 'Февраль'",
                         "text combo-box 'Месяц' at 0 'Январ' -> 'Феврал'",
                         "state list-item 'Январь' selected=0",
                         "state list-item 'Февраль' selected=1", "selection combo-box 'Месяц'"}));
        // 1 February 2000 is a Tuesday: the 25th is in row 4, column 5.
        EXPECT_EQ(table.ActiveDescendant(), table.CellAt(4, 5));
        EXPECT_EQ(table.CellAt(4, 5)->Name(), "Fri, 25 февраля 2000 г.");
        EXPECT_EQ(table.CellAt(1, 0)->Name(), "");
        EXPECT_EQ(table.CellAt(1, 2)->Name(), "Tue, 1 февраля 2000 г.");
    });
    PressTimes(2, Key::Tab);  // onto the first year field
    Then([this] {
        const Lines events = Events();
        EXPECT_NE(std::find(events.begin(), events.end(), "focus spin-button 'Год'"), events.end());
        // Entered from the keyboard, the whole year is selected.
        EXPECT_EQ(Form1->SpinEdit1->Accessible().CaretOffset(), 4);
        EXPECT_EQ(Form1->SpinEdit1->Accessible().TextSelection(), (AccessibleTextRange{0, 4}));
    });
    Press(Key::Up);
    Then([this] {
        EXPECT_EQ(EventsWithin(Form1->SpinEdit1->Accessible()),
                  (Lines{"text spin-button 'Год' at 3 '0' -> '1'", "caret spin-button 'Год'",
                         "value spin-button 'Год' '2001'"}));
        EXPECT_EQ(Form1->SpinEdit1->Accessible().Value()->Current, 2001);
        EXPECT_EQ(Form1->Calendar1->Accessible().ActiveDescendant()->Name(),
                  "Sun, 25 февраля 2001 г.");
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(Accessibility, TheYearFieldTellsItsTextCaretAndValueAfterEachKey) {
    platform.Facts().SetToday(Ymd(2000, 1, 25));
    PressTimes(4, Key::Tab);  // onto the first year field, the whole year selected
    struct Case {
        Key key;
        const char* text;
        double value;
        Lines events;
    };
    const std::string year = "spin-button 'Год'";
    const Case cases[] = {
        {Key::Up,
         "2001",
         2001,
         {"text " + year + " at 3 '0' -> '1'", "caret " + year, "value " + year + " '2001'"}},
        {Key::Down,
         "2000",
         2000,
         {"text " + year + " at 3 '1' -> '0'", "value " + year + " '2000'"}},
        {Key::End, "2000", 2000, {"caret " + year}},
        // Delete at the end deletes nothing.
        {Key::Delete, "2000", 2000, {}},
        {Key::Home, "2000", 2000, {"caret " + year}},
        // "000" reads as 0, which the calendar ignores. A text of another length is drawn over
        // other character boxes, which are told too.
        {Key::Delete,
         "000",
         0,
         {"text-bounds " + year, "text " + year + " at 0 '2' -> ''", "value " + year + " '000'"}},
        // Leaving writes back the clamped year, before the focus state goes.
        {Key::Tab,
         "1900",
         1900,
         {"caret " + year, "text-bounds " + year, "text " + year + " at 0 '0' -> '19'",
          "value " + year + " '1900'", "state " + year + " focused=0"}},
    };
    Then([this] { Events(); });
    for (const Case& c : cases) {
        Press(c.key);
        Then([this, &c] {
            SCOPED_TRACE(c.text);
            const AccessibleNode& field = Form1->SpinEdit1->Accessible();
            EXPECT_EQ(EventsWithin(field), c.events);
            EXPECT_EQ(field.Text(), c.text);
            EXPECT_EQ(field.Value()->Current, c.value);
        });
    }
    Then([] { EXPECT_EQ(Form1->Calendar1->Year(), 1900); });
    EXPECT_EQ(Run(), 0);
}

TEST_F(Accessibility, AYearAtItsBoundTellsNothing) {
    platform.Facts().SetToday(Ymd(2500, 6, 15));
    PressTimes(4, Key::Tab);  // onto the first year field
    Then([this] { Events(); });
    Press(Key::Up);
    ClickStepButton(&TForm1::SpinEdit1, true);
    Then([this] {
        const Lines events = Events();
        // Only the step button going down and up again under the mouse.
        EXPECT_EQ(events, (Lines{"state push-button 'Увеличить' pressed=1",
                                 "state push-button 'Увеличить' pressed=0"}));
        EXPECT_EQ(Form1->SpinEdit1->Accessible().ValueText(), "2500");
    });
    EXPECT_EQ(Run(), 0);
}

struct Refusal {
    const char* name;
    YearMonthDay today;
    int tabs;  // from the first calendar to the control
    Key key;
    TControl* (*control)();
    const char* shown;  // what the control shows after the refusal
};

class RefusedChange : public Accessibility, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedChange, OpensTheBoxAndNoEventClaimsTheCalendarChanged) {
    const Refusal& c = GetParam();
    platform.Facts().SetToday(c.today);
    PressTimes(c.tabs, Key::Tab);
    Then([this] { Events(); });
    Press(c.key);
    std::vector<RecordedEvent> untilOpen;
    WhileABoxIsOpen([this, &untilOpen] {
        // The box: an alert with the error's text and its OK button, which has the focus.
        const AccessibleNode* alert = Client().Root(platform.Desktop().OpenBox());
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->Role(), AccessibleRole::Alert);
        EXPECT_EQ(alert->Name(), "spanly");
        EXPECT_TRUE(alert->Has(AccessibleState::Modal));
        ASSERT_EQ(alert->ChildCount(), 2);
        EXPECT_EQ(alert->Child(0)->Role(), AccessibleRole::Label);
        EXPECT_EQ(alert->Child(0)->Text(), kDateError);
        EXPECT_EQ(alert->Child(1)->Role(), AccessibleRole::PushButton);
        EXPECT_EQ(alert->Child(1)->Name(), "OK");
        EXPECT_EQ(alert->Child(1)->Actions(),
                  (std::vector<AccessibleAction>{{"press", "Закрыть", "Enter"}}));
        EXPECT_TRUE(alert->Child(1)->Has(AccessibleState::Focused));
        EXPECT_TRUE(alert->Child(1)->Has(AccessibleState::Default));
        // The main window takes no request while the box is open: the 10th stays unpicked.
        Request(AccessibleRequestKind::SelectChild, Form1->Calendar1->Accessible(), 22);
        untilOpen = Client().TakeEvents();
    });
    Then([this, &c, &untilOpen] {
        ASSERT_EQ(driver.Boxes().size(), 1u);
        const Lines box = LinesOf(untilOpen);
        const auto at = [&box](const std::string& line) {
            return std::find(box.begin(), box.end(), line) - box.begin();
        };
        EXPECT_LT(at("window-shown alert 'spanly'"), at("focus push-button 'OK'"));
        EXPECT_LT(at("focus push-button 'OK'"), static_cast<long>(box.size()));
        // The control tells what it shows; the calendar and the counts tell nothing, before
        // the box or after it.
        const AccessibleNode& control = c.control()->Accessible();
        EXPECT_EQ(control.ValueText(), c.shown);
        EXPECT_EQ(DateOf(*Form1->Calendar1), c.today);
        for (const TControl* quiet : {static_cast<const TControl*>(Form1->Calendar1),
                                      static_cast<const TControl*>(Form1->Label1),
                                      static_cast<const TControl*>(Form1->Label4)}) {
            EXPECT_EQ(LinesOf(untilOpen, &quiet->Accessible()), Lines{});
            EXPECT_EQ(EventsWithin(quiet->Accessible()), Lines{});
        }
    });
    EXPECT_EQ(Run(), 0);
}

// A common year on 29 February; February on the 31st.
INSTANTIATE_TEST_SUITE_P(
    Accessibility, RefusedChange,
    ::testing::Values(Refusal{"Year", Ymd(2000, 2, 29), 4, Key::Up,
                              []() -> TControl* { return Form1->SpinEdit1; }, "2001"},
                      Refusal{"Month", Ymd(2000, 1, 31), 2, Key::Down,
                              []() -> TControl* { return Form1->ComboBox1; }, "Февраль"}),
    [](const ::testing::TestParamInfo<Refusal>& p) { return std::string(p.param.name); });

TEST_F(Accessibility, RequestsActAsTheUsersInputAndBadOnesChangeNothing) {
    platform.Facts().SetToday(Ymd(2000, 1, 25));
    // Selecting the 10th (row 3, column 1) in the second calendar picks it as a click would.
    Then([this] {
        Request(AccessibleRequestKind::SelectChild, Form1->Calendar2->Accessible(), 22);
    });
    Then([this] {
        EXPECT_EQ(Shown::Now(), Shown::Agreeing(Ymd(2000, 1, 25), Ymd(2000, 1, 10)));
        EXPECT_EQ(Form1->Calendar2->Accessible().ActiveDescendant()->Name(),
                  "Mon, 10 января 2000 г.");
        Events();
    });
    // A header cell, a blank cell, indexes outside the table, an action a cell lacks, a value
    // that is no number: nothing changes and nothing is told.
    Then([this] {
        const AccessibleNode& table = Form1->Calendar2->Accessible();
        for (const int index : {3, 7, -1, 49, 1000, std::numeric_limits<int>::min()}) {
            Request(AccessibleRequestKind::SelectChild, table, index);
        }
        Request(AccessibleRequestKind::DoAction, *table.CellAt(2, 2), 1);
        Request(AccessibleRequestKind::DoAction, Form1->ComboBox2->Accessible(), 5);
        Request(AccessibleRequestKind::SetValue, Form1->SpinEdit2->Accessible(), -1, std::nan(""));
        Request(AccessibleRequestKind::SetValue, Form1->SpinEdit2->Accessible(), -1,
                std::numeric_limits<double>::infinity());
        Request(AccessibleRequestKind::SetText, Form1->SpinEdit2->Accessible(), -1);
        Request(AccessibleRequestKind::Collapse, Form1->ComboBox2->Accessible());
    });
    Then([this] {
        EXPECT_EQ(Shown::Now(), Shown::Agreeing(Ymd(2000, 1, 25), Ymd(2000, 1, 10)));
        EXPECT_EQ(Events(), Lines{});
        EXPECT_TRUE(driver.Boxes().empty());
        // Setting the text of a field without an editor is refused as typing is.
        EXPECT_EQ(driver.BeepCount(), 1);
    });
    // A year outside the field's range or not whole is refused; one within it is taken.
    Then([this] {
        for (const double year : {1e300, 2501.0, 1899.0, 2024.5, -1e308, 0.0}) {
            Request(AccessibleRequestKind::SetValue, Form1->SpinEdit2->Accessible(), -1, year);
        }
    });
    Then([this] {
        EXPECT_EQ(Shown::Now(), Shown::Agreeing(Ymd(2000, 1, 25), Ymd(2000, 1, 10)));
        Request(AccessibleRequestKind::SetValue, Form1->SpinEdit2->Accessible(), -1, 2500);
    });
    Then([] { EXPECT_EQ(Shown::Now(), Shown::Agreeing(Ymd(2000, 1, 25), Ymd(2500, 1, 10))); });
    // A step button's press steps once and brings the focus to its field.
    Then([this] {
        Request(AccessibleRequestKind::DoAction, *Form1->SpinEdit1->Accessible().Child(1), 0);
    });
    Then([] {
        EXPECT_EQ(Form1->ActiveControl(), Form1->SpinEdit1);
        EXPECT_EQ(Shown::Now(), Shown::Agreeing(Ymd(1999, 1, 25), Ymd(2500, 1, 10)));
    });
    EXPECT_EQ(Run(), 0);
}

// A disabled control takes no request, as it takes no click or key: a day selected, a month
// chosen, a year set, a step pressed, the list opened.
TEST_F(Accessibility, ADisabledControlTakesNoRequest) {
    platform.Facts().SetToday(Ymd(2000, 1, 25));
    Then([this] {
        for (TControl* control :
             {static_cast<TControl*>(Form1->Calendar1), static_cast<TControl*>(Form1->ComboBox1),
              static_cast<TControl*>(Form1->SpinEdit1)}) {
            control->SetEnabled(false);
            EXPECT_FALSE(control->Accessible().TakesRequests());
        }
        EXPECT_TRUE(Form1->Calendar2->Accessible().TakesRequests());
        Events();
        Request(AccessibleRequestKind::SelectChild, Form1->Calendar1->Accessible(), 22);
        Request(AccessibleRequestKind::DoAction, *Form1->Calendar1->Accessible().CellAt(3, 1), 0);
        Request(AccessibleRequestKind::SelectChild, Form1->ComboBox1->Accessible(), 5);
        Request(AccessibleRequestKind::Expand, Form1->ComboBox1->Accessible());
        Request(AccessibleRequestKind::SetValue, Form1->SpinEdit1->Accessible(), -1, 2001);
        Request(AccessibleRequestKind::DoAction, *Form1->SpinEdit1->Accessible().Child(0), 0);
    });
    Then([this] {
        EXPECT_EQ(Shown::Now(), Shown::Agreeing(Ymd(2000, 1, 25), Ymd(2000, 1, 25)));
        EXPECT_FALSE(Form1->ComboBox1->DroppedDown());
        EXPECT_EQ(Events(), Lines{});
        EXPECT_TRUE(driver.Boxes().empty());
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(Accessibility, TheOpenListIsATreeOfItsOwnThatGoesWithIt) {
    platform.Facts().SetToday(Ymd(2000, 1, 31));
    AccessibleId itemId = kNoAccessible;
    WindowId popup = kNoWindow;
    Then([this] {
        Events();
        Request(AccessibleRequestKind::Expand, Form1->ComboBox1->Accessible());
    });
    Then([this, &itemId, &popup] {
        const TComboBox& combo = *Form1->ComboBox1;
        ASSERT_TRUE(combo.DroppedDown());
        popup = combo.DropDownList().Handle();
        AccessibleNode* list = Client().Root(popup);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->Role(), AccessibleRole::List);
        EXPECT_EQ(list->Parent(), &Form1->ComboBox1->Accessible());
        EXPECT_EQ(list->Window(), popup);
        EXPECT_TRUE(combo.Accessible().Has(AccessibleState::Expanded));
        EXPECT_TRUE(combo.Accessible().Has(AccessibleState::Focused));
        ASSERT_EQ(list->ChildCount(), 12);
        EXPECT_EQ(list->Child(3)->Name(), "Апрель");
        EXPECT_EQ(list->Child(3)->Role(), AccessibleRole::ListItem);
        EXPECT_EQ(list->Child(3)->Actions(),
                  (std::vector<AccessibleAction>{{"click", "Выбрать", ""}}));
        EXPECT_EQ(list->Child(0)->Bounds(), combo.DropDownList().ItemRect(0));
        EXPECT_EQ(list->ActiveDescendant(), list->Child(0));
        EXPECT_TRUE(list->Child(0)->Has(AccessibleState::Selected));
        const Lines events = Events();
        EXPECT_NE(std::find(events.begin(), events.end(), "state combo-box 'Месяц' expanded=1"),
                  events.end());
        EXPECT_EQ(events.back(), "focus list-item 'Январь'");
        itemId = list->Child(2)->Id();
        // Moving through the items tells each.
        driver.Press(Key::Down);
    });
    Then([this] {
        const Lines events = Events();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back(), "focus list-item 'Февраль'");
        // Choosing March through the list closes it and moves the calendar.
        Request(AccessibleRequestKind::SelectChild,
                *Client().Root(Form1->ComboBox1->DropDownList().Handle()), 2);
    });
    Then([this, &itemId, &popup] {
        EXPECT_FALSE(Form1->ComboBox1->DroppedDown());
        EXPECT_EQ(Client().Root(popup), nullptr);
        EXPECT_EQ(AccessibleNode::Find(itemId), nullptr);
        EXPECT_EQ(Form1->ComboBox1->Accessible().ChildCount(), 12);
        EXPECT_FALSE(Form1->ComboBox1->Accessible().Has(AccessibleState::Expanded));
        EXPECT_EQ(Shown::Now(), Shown::Agreeing(Ymd(2000, 3, 31), Ymd(2000, 1, 31)));
        const Lines events = EventsWithin(Form1->ComboBox1->Accessible());
        EXPECT_EQ(events,
                  (Lines{"child-removed combo-box 'Месяц' -> list ''",
                         "state combo-box 'Месяц' expanded=0", "focus combo-box 'Месяц'",
                         "value combo-box 'Месяц' 'Март'",
                         "text combo-box 'Месяц' at 0 'Январь' -> 'Март'",
                         "state list-item 'Январь' selected=0", "state list-item 'Март' selected=1",
                         "selection combo-box 'Месяц'"}));
        // The gone item's request changes nothing.
        AccessibleRequest request;
        request.Kind = AccessibleRequestKind::DoAction;
        request.Node = itemId;
        request.Index = 0;
        Client().Request(request, popup);
        Client().Request(request, MainWindow());
    });
    Then([this] {
        EXPECT_EQ(Shown::Now(), Shown::Agreeing(Ymd(2000, 3, 31), Ymd(2000, 1, 31)));
        EXPECT_EQ(Events(), Lines{});
        // Choosing April on the closed list: refused for the 31st, the box opens.
        Request(AccessibleRequestKind::SelectChild, Form1->ComboBox1->Accessible(), 3);
    });
    Then([this] {
        ASSERT_EQ(driver.Boxes().size(), 1u);
        EXPECT_EQ(driver.Boxes()[0].Text, kDateError);
        EXPECT_EQ(Form1->ComboBox1->Accessible().ValueText(), "Апрель");
        EXPECT_EQ(Form1->Calendar1->Month(), 3);
    });
    EXPECT_EQ(Run(), 0);
}
