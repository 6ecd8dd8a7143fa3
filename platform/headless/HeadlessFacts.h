// The headless backend's facts of the process, as a test sets them: the program file, the
// start-up state, the screen, today, the weekday names, and resources beside or in place of the
// program's own.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/SystemFacts.h"

namespace spanly {

class HeadlessFacts final : public SystemFacts {
  public:
    // SystemFacts.
    std::string ProgramFileName() const override { return programFileName_; }
    ShowState StartupShowState() const override { return startupShowState_; }
    int PixelsPerInch() const override { return pixelsPerInch_; }
    Size ScreenSize() const override { return screenSize_; }
    YearMonthDay LocalDate() const override { return today_; }
    std::array<std::string, 7> ShortWeekdayNames() const override { return weekdayNames_; }
    void ReloadLocaleSettings() override { ++reloads_; }
    std::optional<std::string_view> FindNamedResource(std::string_view name) const override;

    void SetProgramFileName(std::string path) { programFileName_ = std::move(path); }
    void SetStartupShowState(ShowState state) { startupShowState_ = state; }
    void SetPixelsPerInch(int ppi) { pixelsPerInch_ = ppi; }
    void SetScreenSize(Size size) { screenSize_ = size; }
    void SetToday(YearMonthDay date) { today_ = date; }
    void SetShortWeekdayNames(std::array<std::string, 7> names) {
        weekdayNames_ = std::move(names);
    }
    // Puts a resource in place of the built-in one, or in addition to them.
    void SetResource(std::string name, std::string data);
    // Makes the resource missing, even a built-in one.
    void RemoveResource(std::string name);
    // How many times the locale's settings were read again.
    int ReloadCount() const { return reloads_; }

  private:
    std::string programFileName_ = "/usr/bin/spanly";
    ShowState startupShowState_ = ShowState::Normal;
    int pixelsPerInch_ = 96;
    Size screenSize_{1024, 768};
    YearMonthDay today_{2000, 1, 25};
    std::array<std::string, 7> weekdayNames_{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::map<std::string, std::optional<std::string>, std::less<>> resources_;
    int reloads_ = 0;
};

}  // namespace spanly
