// The facts that every Linux backend reads the same way: the program file from /proc, today's
// date from the clock and the zone, and the weekday names of the user's locale in its character
// set, read again when the settings change. The screen's size and density are the display's, for
// the backend to give.
#pragma once

#include <array>
#include <string>

#include "platform/SystemFacts.h"

namespace spanly {

class LinuxSystemFacts : public SystemFacts {
  public:
    // Reads the locale's names, under the locale the process has set.
    LinuxSystemFacts();

    std::string ProgramFileName() const override;
    // No starter on Linux asks a window to start otherwise.
    ShowState StartupShowState() const override { return ShowState::Normal; }
    YearMonthDay LocalDate() const override;
    std::array<std::string, 7> ShortWeekdayNames() const override { return weekdayNames_; }
    void ReloadLocaleSettings() override;

  private:
    std::array<std::string, 7> weekdayNames_;
};

}  // namespace spanly
