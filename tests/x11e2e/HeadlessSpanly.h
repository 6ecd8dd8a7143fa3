// Spanly run on the headless platform from a given today: the same program as on the X display,
// drawn by the same canvas, so its pictures are what the screen must show pixel for pixel. A
// run also tells where its controls lie, for the real clicks that replay its input.
#pragma once

#include <functional>
#include <vector>

#include "platform/headless/HeadlessPlatform.h"
#include "tests/x11e2e/Pixels.h"
#include "ui/TForm1.h"

namespace spanly::test {

class HeadlessSpanly {
  public:
    using Step = std::function<void(HeadlessSpanly&)>;

    explicit HeadlessSpanly(YearMonthDay today);

    // Runs the program. Each step runs when the program has nothing left to do: all that the
    // step before caused is handled and painted. A message box stays open until a step's input
    // closes it. After the last step the main window is closed; returns the exit code.
    int Run(std::vector<Step> steps);

    // During a step:
    TForm1& Form() const { return *Form1; }
    Pixels Picture() const;     // the main window's client area
    Pixels BoxPicture() const;  // the open message box's
    std::string BoxCaption() const;
    // Points in the main window's client area: the middle of a control, and of the cell that
    // shows a day in a calendar.
    static Point Centre(const TControl& control);
    static Point DayCentre(const TCalendar& calendar, int day);
    void Click(Point at);  // on the main window
    void Press(Key key, unsigned modifiers = kNoModifier);

  private:
    HeadlessPlatform platform_;
};

}  // namespace spanly::test
