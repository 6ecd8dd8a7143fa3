/*
 * Drives a headless run of the program from a fixed today. The constructor sets the date and makes
 * message boxes wait for input. Run installs a wait handler that feeds one step each time the
 * program goes idle, then closes the main window once the steps run out. The helpers read pictures
 * and control positions for the steps.
 */
#include "tests/x11e2e/HeadlessSpanly.h"

#include <deque>
#include <stdexcept>
#include <string>

#include "app/Spanly.h"

namespace spanly::test {

HeadlessSpanly::HeadlessSpanly(YearMonthDay today) {
    platform_.SetToday(today);
    platform_.SetMessageBoxPolicy(MessageBoxPolicy::Manual);
}

int HeadlessSpanly::Run(std::vector<Step> steps) {
    std::deque<Step> left(steps.begin(), steps.end());
    // The handler captures left by reference, so it is valid only while RunSpanly runs inside this
    // call.
    platform_.SetWaitHandler([this, &left] {
        if (left.empty()) {
            // Closing the main window ends RunSpanly, whose result Run returns as the exit code.
            platform_.PostMessage(Message::For(Form1->Handle(), MessageKind::Close));
            return;
        }
        // The step is taken off the queue before it runs.
        const Step step = std::move(left.front());
        left.pop_front();
        step(*this);
        // Something to handle, so that the program waits again before the next step.
        platform_.PostMessage(Message::For(Form1->Handle(), MessageKind::None));
    });
    return RunSpanly(platform_);
}

Pixels HeadlessSpanly::Picture() const {
    return Pixels::FromSurface(platform_.Surface(Form1->Handle()));
}

Pixels HeadlessSpanly::BoxPicture() const {
    if (platform_.OpenBox() == kNoWindow) throw std::logic_error("no message box is open");
    return Pixels::FromSurface(platform_.Surface(platform_.OpenBox()));
}

std::string HeadlessSpanly::BoxCaption() const { return platform_.Boxes().back().Caption; }

Point HeadlessSpanly::Centre(const TControl& control) {
    const Rect& r = control.BoundsRect();
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

Point HeadlessSpanly::DayCentre(const TCalendar& calendar, int day) {
    const std::string text = std::to_string(day);
    // Rows below FixedRows are searched in order, and the first cell whose text equals the day's
    // number wins.
    for (int row = calendar.FixedRows(); row < calendar.RowCount(); ++row) {
        for (int col = 0; col < calendar.ColCount(); ++col) {
            if (calendar.CellText({col, row}) != text) continue;
            const Rect cell = calendar.CellGeometry().CellRect({col, row});
            // CellRect is relative to the calendar, so the calendar's Left and Top move it into
            // the form's client area.
            return {calendar.Left() + (cell.Left + cell.Right) / 2,
                    calendar.Top() + (cell.Top + cell.Bottom) / 2};
        }
    }
    throw std::logic_error("the calendar shows no day " + text);
}

void HeadlessSpanly::Click(Point at) { platform_.Click(Form1->Handle(), at); }

void HeadlessSpanly::Press(Key key, unsigned modifiers) { platform_.Press(key, modifiers); }

}  // namespace spanly::test
