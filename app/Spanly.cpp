/*
 * Runs Spanly: the platform looks resources up among the embedded ones, then the program runs with
 * Form1 as its main window.
 */
#include "app/Spanly.h"

#include "app/Program.h"
#include "resources/EmbeddedResources.h"
#include "ui/TForm1.h"

namespace spanly {

int RunSpanly(Platform& platform) {
    platform.Facts().UseResources(FindEmbeddedResource);
    return RunProgram(platform,
                      [](TApplication& application) { application.CreateMainWindow(Form1); });
}

}  // namespace spanly
