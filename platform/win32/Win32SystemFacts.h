// What the system tells of itself and of the process: the system's colours, the screen, the
// program file, how the program was asked to show itself, today and the user's weekday names.
#pragma once

#include <array>
#include <string>

#include "core/YearMonthDay.h"
#include "platform/Color.h"
#include "platform/Geometry.h"

namespace spanly {

Color SystemColorOf(SysColor color);
// The program file's full path.
std::string ModuleFilePath();
// The show command the process was started with, or kStartupDefault when it was given none.
int StartupShowCommand();
int ScreenPixelsPerInch();
Size ScreenExtent();
YearMonthDay LocalToday();
// The user's locale's abbreviated weekday names, from Sunday.
std::array<std::string, 7> LocaleShortWeekdayNames();

}  // namespace spanly
