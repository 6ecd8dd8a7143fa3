// What the system tells of itself and of the process: the screen, the program file, how the program
// was asked to show itself, today and the user's weekday names.
#pragma once

#include <array>
#include <string>

#include "core/YearMonthDay.h"
#include "platform/Geometry.h"
#include "platform/Platform.h"

namespace spanly {

// The program file's full path.
std::string ModuleFilePath();
// The state a show command of the start-up information asks the main window to start in: only
// SW_SHOWMAXIMIZED and SW_SHOWMINNOACTIVE change it; SW_SHOWMINIMIZED, which would activate it
// minimised, starts it normal like every other command.
ShowState ShowStateOfCommand(int command);
// The state the process's start-up information asks for; Normal when it names no command.
ShowState StartupShowState();
int ScreenPixelsPerInch();
Size ScreenExtent();
YearMonthDay LocalToday();
// The user's locale's abbreviated weekday names, from Sunday.
std::array<std::string, 7> LocaleShortWeekdayNames();

}  // namespace spanly
