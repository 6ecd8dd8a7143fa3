/*
 * Now reads what the main window shows from the global Form1 into a Shown. Agreeing builds the
 * expected value from two dates, taking the counts from CountDaysAndWeeks and each month name and
 * year from its date. A test then compares the two with the defaulted ==, and the stream operators
 * print both for failure messages.
 */
#include "Shown.h"

#include "core/DayWeekCount.h"
#include "ui/TForm1.h"

namespace spanly {

Shown Shown::Now() {
    const TForm1& form = *Form1;
    return {form.Label1->Caption(), form.Label4->Caption(),  form.ComboBox1->Text(),
            form.SpinEdit1->Text(), DateOf(*form.Calendar1), form.ComboBox2->Text(),
            form.SpinEdit2->Text(), DateOf(*form.Calendar2)};
}

// Month must be 1 to 12, because it indexes kMonthNames at Month - 1.
Shown Shown::Agreeing(const YearMonthDay& first, const YearMonthDay& second) {
    const DayWeekCount count = CountDaysAndWeeks(first, second);
    return {count.DayText,
            count.WeekText,
            kMonthNames[first.Month - 1],
            std::to_string(first.Year),
            first,
            kMonthNames[second.Month - 1],
            std::to_string(second.Year),
            second};
}

// There is no padding: 25 January 2000 prints as 2000-1-25.
std::ostream& operator<<(std::ostream& out, const YearMonthDay& date) {
    return out << date.Year << "-" << date.Month << "-" << date.Day;
}

std::ostream& operator<<(std::ostream& out, const Shown& shown) {
    return out << "{\"" << shown.Days << "\" \"" << shown.Weeks << "\" | \"" << shown.Month1
               << "\" \"" << shown.Year1 << "\" " << shown.Date1 << " | \"" << shown.Month2
               << "\" \"" << shown.Year2 << "\" " << shown.Date2 << "}";
}

const char* const kMonthNames[12] = {"Январь",   "Февраль", "Март",   "Апрель",
                                     "Май",      "Июнь",    "Июль",   "Август",
                                     "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};

YearMonthDay DateOf(const TCalendar& calendar) {
    return {static_cast<std::uint16_t>(calendar.Year()),
            static_cast<std::uint16_t>(calendar.Month()),
            static_cast<std::uint16_t>(calendar.Day())};
}

}  // namespace spanly
