#include "app/Spanly.h"

#include "app/Program.h"
#include "ui/TForm1.h"

namespace spanly {

int RunSpanly(Platform& platform) {
    return RunProgram(platform,
                      [](TApplication& application) { application.CreateMainWindow(Form1); });
}

}  // namespace spanly
