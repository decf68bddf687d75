// Window benchmarks, offscreen: one relayout of the main window from a template, making the
// largest window (the alarm editor) from its template, and one tick of the main window's clock
// with a thousand alarms.

#include "core/QuellorApp.h"
#include "platform/sim/SimDevice.h"
#include "resources/ResourceIds.h"
#include "testing/ManualTimerDriver.h"
#include "testing/qt/PreviewDialog.h"
#include "testing/qt/ScriptedModalRunner.h"
#include "ui/framework/Relayout.h"
#include "ui/framework/WindowContext.h"
#include "ui/main/MainDialog.h"
#include "ui/main/NextAlarm.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

using namespace quellor;

namespace {

struct Windows {
    SimDevice device;
    CQuellorApp app{device};
    ManualTimerDriver timers;
    ScriptedModalRunner modal;
    WindowContext context{app, timers, modal};
};

Windows& Rig()
{
    static int argc = 1;
    static char name[] = "quellor_window_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    (void)application;
    static Windows windows;
    return windows;
}

// The main window on a 240 x 320 screen, turning between its portrait and landscape templates:
// each iteration is one relayout that moves every control and writes back the template's texts.
void BM_RelayoutMainWindow(benchmark::State& state)
{
    Windows& rig = Rig();
    CPreviewDialog window(102, rig.context);
    if (!window.Create()) {
        state.SkipWithError("template 102 is missing");
        return;
    }
    window.show();
    bool landscape = false;
    for (auto _ : state) {
        landscape = !landscape;
        benchmark::DoNotOptimize(RelayoutFromTemplate(window, landscape ? 103 : 102));
    }
    state.SetLabel("one relayout, 9 controls");
}
BENCHMARK(BM_RelayoutMainWindow)->Unit(benchmark::kMicrosecond);

// The alarm editor made from its portrait template: the window, its font, and its 30 controls.
void BM_CreateEditorFromTemplate(benchmark::State& state)
{
    Windows& rig = Rig();
    for (auto _ : state) {
        auto editor = std::make_unique<CPreviewDialog>(IDD_EDITOR_PORTRAIT, rig.context);
        benchmark::DoNotOptimize(editor->Create());
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
    state.SetLabel("30 controls");
}
BENCHMARK(BM_CreateEditorFromTemplate)->Unit(benchmark::kMillisecond);

// One tick of the main window's clock with 1,000 alarms, two in three active: the clock label,
// the search for the nearest active alarm and the next-alarm label, painted at once.
void BM_ClockTick1000Alarms(benchmark::State& state)
{
    Windows& rig = Rig();
    rig.device.simClock().set(MakeTimePoint(2026, 12, 16, 6, 0, 0));
    CStorage& storage = rig.app.storage();
    {
        RegistryTransaction batch(rig.device.registry());
        for (int i = 0; i < 1000; ++i) {
            const std::string key = std::to_string((i * 613 % 86400) * 128 + (i % 128));
            storage.WriteAlarmInt(key, "activated", i % 3 != 0);
            storage.WriteAlarmString(key, "title", "Alarm " + std::to_string(i));
        }
        batch.commit();
    }
    CMainDialog window(rig.context);
    rig.modal.expect([&](CDialog& dialog) {
        for (auto _ : state)
            rig.timers.fire(&dialog, 1);
        dialog.EndDialog(IDOK);
    });
    window.DoModal();
    state.SetLabel("1,000 alarms");
}
BENCHMARK(BM_ClockTick1000Alarms)->Unit(benchmark::kMicrosecond);

// The search alone, second after second: the nearest remaining time over the same 1,000
// alarms.
void BM_NextAlarmSearch1000Alarms(benchmark::State& state)
{
    TimePoint now = MakeTimePoint(2026, 12, 16, 6, 0, 0);
    CAlarmList alarms;
    for (int i = 0; i < 1000; ++i) {
        auto alarm = std::make_unique<CAlarm>(now);
        alarm->setTimeOnDate({2026, 12, 16}, i * 613 % 86400);
        alarm->SetWeekDays(static_cast<std::uint8_t>(i % 128));
        alarm->SetActivated(i % 3 != 0);
        alarms.add(std::move(alarm));
    }
    NextAlarmSearch search;
    for (auto _ : state)
        benchmark::DoNotOptimize(search.Nearest(alarms, ++now));
    state.SetLabel("1,000 alarms");
}
BENCHMARK(BM_NextAlarmSearch1000Alarms)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
