// Facts of the process and the user's settings: the program file, the start-up show state, the
// screen, today's date, the locale's weekday names and the program's named resources.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/YearMonthDay.h"
#include "platform/Geometry.h"
#include "platform/WindowSystem.h"

namespace spanly {

class SystemFacts {
  public:
    virtual ~SystemFacts() = default;

    virtual std::string ProgramFileName() const = 0;  // full path of the running program file
    // The state the starter of the process asked the main window to start in; Normal unless it
    // asked for a maximised one or a minimised one that is not activated.
    virtual ShowState StartupShowState() const = 0;
    virtual int PixelsPerInch() const = 0;
    // The size of the screen in pixels, for placing a window that has no owner to centre on.
    virtual Size ScreenSize() const = 0;
    virtual YearMonthDay LocalDate() const = 0;
    // Abbreviated weekday names of the user's locale, Sunday first; empty where it gives none.
    virtual std::array<std::string, 7> ShortWeekdayNames() const = 0;
    // Re-reads the user's locale settings after a settings change.
    virtual void ReloadLocaleSettings() = 0;

    // The program's named resources. The program hands them over before it asks for any, so no
    // backend carries data of the program's.
    using ResourceFinder = std::optional<std::string_view> (*)(std::string_view name);
    void UseResources(ResourceFinder finder) { findResource_ = finder; }
    // A resource of the program, by name; none when it is missing or none were handed over.
    virtual std::optional<std::string_view> FindNamedResource(std::string_view name) const;

  private:
    ResourceFinder findResource_ = nullptr;
};

}  // namespace spanly
