// What the system tells of itself and of the process: the screen, the program file, how the program
// was asked to show itself, today and the user's weekday names.
#pragma once

#include <array>
#include <string>

#include "platform/SystemFacts.h"

namespace spanly {

class Win32SystemFacts final : public SystemFacts {
  public:
    // Reads the user's locale settings.
    Win32SystemFacts();

    // SystemFacts.
    std::string ProgramFileName() const override;
    // The state the process's start-up information asks for; Normal when it names no command.
    ShowState StartupShowState() const override;
    int PixelsPerInch() const override;
    Size ScreenSize() const override;
    YearMonthDay LocalDate() const override;
    // The user's locale's abbreviated weekday names, from Sunday, as last read.
    std::array<std::string, 7> ShortWeekdayNames() const override { return weekdayNames_; }
    void ReloadLocaleSettings() override;

    // The state a show command of the start-up information asks the main window to start in:
    // only SW_SHOWMAXIMIZED and SW_SHOWMINNOACTIVE change it; SW_SHOWMINIMIZED, which would
    // activate it minimised, starts it normal like every other command.
    static ShowState ShowStateOfCommand(int command);

  private:
    std::array<std::string, 7> weekdayNames_;
};

}  // namespace spanly
