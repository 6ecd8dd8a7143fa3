// The month calendar on the headless canvas: one full repaint, and one click on a day until the
// calendar shows the new day.
#include <benchmark/benchmark.h>

#include "platform/headless/HeadlessDriver.h"
#include "platform/headless/HeadlessPlatform.h"
#include "toolkit/TForm.h"
#include "toolkit/controls/TCalendar.h"

using namespace spanly;

namespace {

// A form that is just one focused 321 x 145 calendar on 25 January 2000.
struct CalendarWindow {
    HeadlessPlatform platform;
    HeadlessDriver driver{platform};
    TForm form{nullptr};
    TCalendar* calendar;

    CalendarWindow() {
        platform.Facts().SetToday({2000, 1, 25});
        calendar = new TCalendar(&form);
        calendar->SetParent(&form);
        calendar->SetBounds(0, 0, 321, 145);
        calendar->SetColor(cl3DLight);
        form.SetClientWidth(321);
        form.SetClientHeight(145);
        form.Show();
        driver.ProcessPending();
    }

    Point Centre(GridCell cell) const {
        const Rect r = calendar->CellGeometry().CellRect(cell);
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
};

void BM_CalendarFullRepaint(benchmark::State& state) {
    CalendarWindow window;
    for (auto _ : state) {
        window.calendar->Invalidate();
        window.driver.ProcessPending();
    }
}
BENCHMARK(BM_CalendarFullRepaint)->Unit(benchmark::kMicrosecond);

// Clicks alternate between the 11th and the 12th, so every click changes the day.
void BM_CalendarClickToRepaintedDay(benchmark::State& state) {
    CalendarWindow window;
    const Point days[] = {window.Centre({2, 3}), window.Centre({3, 3})};
    const WindowId handle = window.form.Handle();
    int changes = 0;
    window.calendar->OnChange = [&changes](TComponent*) { ++changes; };
    std::size_t i = 0;
    for (auto _ : state) {
        window.driver.Click(handle, days[i++ & 1]);
        window.driver.ProcessPending();
    }
    if (changes != static_cast<int>(state.iterations())) state.SkipWithError("a click was lost");
}
BENCHMARK(BM_CalendarClickToRepaintedDay)->Unit(benchmark::kMicrosecond);

}  // namespace
