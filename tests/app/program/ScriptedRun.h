// Runs the real program, through its own entry, on the headless platform, as a user would use
// it: the test writes a script of steps, and each time the program waits with nothing to do the
// next step runs (mostly giving input as a user would). After the last step the main window is
// closed. The steps read the window's state through Form1.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "Shown.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/headless/HeadlessPlatform.h"
#include "ui/TForm1.h"

namespace spanly {

class ScriptedRun : public ::testing::Test {
  protected:
    using Step = std::function<void()>;
    template <class T>
    using Control = T* TForm1::*;

    // Adds a step to the script.
    void Then(Step step);
    // Runs when a box is open and idle, before it is closed. The boxes are closed for the
    // steps, unless the message box policy is Manual when the run starts.
    void WhileABoxIsOpen(Step check) { boxCheck_ = std::move(check); }
    // Runs the program with the script; returns its exit code.
    int Run();

    // User actions, each a step of its own (choosing with the mouse takes two).
    void Press(Key key, unsigned modifiers = kNoModifier);
    void PressTimes(int times, Key key, unsigned modifiers = kNoModifier);
    void ClickAt(Point client);
    void ClickDay(Control<TCalendar> calendar, int day);
    // Opens the list with a click on the field, then clicks the item in it.
    void ChooseWithMouse(Control<TComboBox> box, int index);
    void ClickStepButton(Control<TSpinEdit> field, bool up);
    // Holds the step button down while the program waits for `ticks` of its repeat timer, then
    // releases it over the button.
    void HoldStepButton(Control<TSpinEdit> field, bool up, int ticks);
    // The program sleeps until its next timer is due.
    void LetTimePass();
    // From within a running step: when the step ends, the program sleeps until its next timer
    // is due instead of going on to the next step at once.
    void SleepUntilNextTimer() { sleeping_ = true; }

    // Geometry, in the main window's client coordinates.
    static Point Centre(const Rect& r);
    static Rect BoundsOnForm(const TControl& control, const Rect& local);
    static Point DayCentre(const TCalendar& calendar, int day);
    static Point StepButtonCentre(const TSpinEdit& field, bool up);

    static WindowId MainWindow() { return Form1->Handle(); }
    // The text of the error box that a refused date gives.
    static constexpr const char* kDateError = "Invalid argument to date encode.";

    HeadlessPlatform platform;
    HeadlessDriver driver{platform};

  private:
    // What must hold around every box: while it is open no mouse capture and no timer is
    // left of the action that failed; once it is closed the main window is enabled and active.
    void CheckWhileBoxOpen(WindowId box);
    void CheckAfterBoxes();

    std::deque<Step> script_;
    bool sleeping_ = false;
    Step boxCheck_;
    bool stepsCloseBoxes_ = false;
    std::size_t boxesChecked_ = 0;
};

}  // namespace spanly
