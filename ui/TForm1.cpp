/*
 * Builds the main window from its layout and keeps each date picker's calendar, month list and
 * year field in step. The constructor binds the layout's object names to the control fields and
 * its handler names to member functions, loads the layout, then describes the controls for screen
 * readers. FormCreate copies each calendar's month and year into its list and field. After that,
 * list and field changes move their calendar, and Calendar1Change writes the day and week counts
 * between the two calendars' dates into Label1 and Label4.
 */
#include "ui/TForm1.h"

#include "core/DayWeekCount.h"
#include "toolkit/layout/LayoutLoader.h"

namespace spanly {

// Not assigned here; the destructor clears it only while it still points at the window being
// destroyed.
TForm1* Form1 = nullptr;

namespace {

// Narrows each part to 16 bits to build the YearMonthDay that CountDaysAndWeeks takes.
YearMonthDay DateOf(const TCalendar& calendar) {
    return {static_cast<std::uint16_t>(calendar.Year()),
            static_cast<std::uint16_t>(calendar.Month()),
            static_cast<std::uint16_t>(calendar.Day())};
}

}  // namespace

TForm1::TForm1(TComponent* owner) : TForm(owner) {
    // Each Field call pairs a layout object name with the member that holds the control, and each
    // Handler call pairs a handler name with a lambda calling that member function on this window.
    LayoutBindings bindings;
    bindings.Field("Calendar1", Calendar1);
    bindings.Field("Calendar2", Calendar2);
    bindings.Field("ComboBox1", ComboBox1);
    bindings.Field("ComboBox2", ComboBox2);
    bindings.Field("SpinEdit1", SpinEdit1);
    bindings.Field("SpinEdit2", SpinEdit2);
    bindings.Field("Label1", Label1);
    bindings.Field("Label2", Label2);
    bindings.Field("Label3", Label3);
    bindings.Field("Label4", Label4);
    bindings.Handler("FormCreate", [this](TComponent* sender) { FormCreate(sender); });
    bindings.Handler("Calendar1Change", [this](TComponent* sender) { Calendar1Change(sender); });
    bindings.Handler("ComboBox1Change", [this](TComponent* sender) { ComboBox1Change(sender); });
    bindings.Handler("ComboBox2Change", [this](TComponent* sender) { ComboBox2Change(sender); });
    bindings.Handler("SpinEdit1Change", [this](TComponent* sender) { SpinEdit1Change(sender); });
    bindings.Handler("SpinEdit2Change", [this](TComponent* sender) { SpinEdit2Change(sender); });
    // All steps below dereference the control fields, which start as null, so they must stay after
    // LoadLayout.
    LoadLayout(*this, "TForm1", bindings);
    // For a screen reader: each caption names its count, the counts are read out as they
    // change, the month lists, year fields and calendars say what they are and what their parts do,
    // a day tells its full date, and each date picker is one group.
    Label1->SetAccessibleLabel(Label2);
    Label4->SetAccessibleLabel(Label3);
    Label1->Accessible().SetLive(AccessibleLive::Polite);
    Label4->Accessible().SetLive(AccessibleLive::Polite);
    for (TSpinEdit* year : {SpinEdit1, SpinEdit2}) {
        year->Accessible().SetName("Год");
        year->SetUpButtonName("Увеличить");
        year->SetDownButtonName("Уменьшить");
    }
    for (TComboBox* month : {ComboBox1, ComboBox2}) {
        month->Accessible().SetName("Месяц");
        month->SetDropDownActionDescription("Открыть или закрыть список");
        month->SetItemActionDescription("Выбрать");
    }
    for (TCalendar* calendar : {Calendar1, Calendar2}) {
        calendar->Accessible().SetName("Календарь");
        calendar->SetCellActionDescription("Выбрать");
        calendar->SetDateFormat("{weekday}, {day} {month} {year} г.");
        calendar->SetMonthNames({"января", "февраля", "марта", "апреля", "мая", "июня", "июля",
                                 "августа", "сентября", "октября", "ноября", "декабря"});
    }
    // Each group gathers one date picker's month list, year field and calendar under a single
    // spoken name.
    AddAccessibleGroup("Первая дата", {ComboBox1, SpinEdit1, Calendar1});
    AddAccessibleGroup("Вторая дата", {ComboBox2, SpinEdit2, Calendar2});
}

TForm1::~TForm1() {
    if (Form1 == this) Form1 = nullptr;
}

void TForm1::FormCreate(TComponent*) {
    // Months run 1 to 12 while list indices run 0 to 11, so March (3) selects index 2; the combo
    // box handlers add the 1 back.
    ComboBox1->SetItemIndex(Calendar1->Month() - 1);
    ComboBox2->SetItemIndex(Calendar2->Month() - 1);
    SpinEdit1->SetValue(Calendar1->Year());
    SpinEdit2->SetValue(Calendar2->Year());
}

void TForm1::Calendar1Change(TComponent*) {
    // The first calendar's date always goes first and the second's second, whichever is earlier.
    const DayWeekCount count = CountDaysAndWeeks(DateOf(*Calendar1), DateOf(*Calendar2));
    Label1->SetCaption(count.DayText);
    Label4->SetCaption(count.WeekText);
}

// Index 0 becomes month 1, undoing the shift made in FormCreate.
void TForm1::ComboBox1Change(TComponent*) { Calendar1->SetMonth(ComboBox1->ItemIndex() + 1); }

void TForm1::ComboBox2Change(TComponent*) { Calendar2->SetMonth(ComboBox2->ItemIndex() + 1); }

// The year field's value goes straight to the calendar, which narrows it to 16 bits when the count
// is next taken.
void TForm1::SpinEdit1Change(TComponent*) { Calendar1->SetYear(SpinEdit1->Value()); }

void TForm1::SpinEdit2Change(TComponent*) { Calendar2->SetYear(SpinEdit2->Value()); }

}  // namespace spanly
