// Window benchmarks, offscreen: one relayout of the main window from a template, and making the
// largest window (the alarm editor) from its template.

#include "core/QuellorApp.h"
#include "platform/sim/SimDevice.h"
#include "resources/ResourceIds.h"
#include "testing/ManualTimerDriver.h"
#include "testing/qt/PreviewDialog.h"
#include "testing/qt/ScriptedModalRunner.h"
#include "ui/framework/Relayout.h"
#include "ui/framework/WindowContext.h"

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

} // namespace

BENCHMARK_MAIN();
