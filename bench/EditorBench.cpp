// The alarm editor and the sound file picker, offscreen: listing and sorting a folder of 10,000
// files in the picker against `ls -l` of the same folder in the same run, and opening the editor
// on an alarm with 500 sounds.

#include "core/AlarmList.h"
#include "core/QuellorApp.h"
#include "editor/FileFilters.h"
#include "platform/sim/SimDevice.h"
#include "resources/ResourceIds.h"
#include "testing/ManualTimerDriver.h"
#include "testing/TestSupport.h"
#include "testing/qt/ScriptedModalRunner.h"
#include "ui/editor/EditAlarm.h"
#include "ui/editor/FileOpenDialog.h"
#include "ui/framework/WindowContext.h"

#include <QApplication>
#include <QHeaderView>
#include <QProcess>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>

using namespace quellor;

namespace {

struct EditorRig {
    EditorRig()
    {
        for (int i = 0; i < 10000; ++i) {
            // Names, sizes and kinds as a big music folder has them.
            std::ofstream file(folder.file("Track " + std::to_string((i * 7919) % 10000) +
                                           (i % 3 == 0   ? ".mp3"
                                            : i % 3 == 1 ? ".ogg"
                                                         : ".wav")));
            file << std::string(static_cast<std::size_t>(i % 500), 'x');
        }
        device.fileShell().setMusicFolder(folder.path());
    }

    test::TempDir folder;
    SimDevice device;
    CQuellorApp app{device};
    ManualTimerDriver timers;
    ScriptedModalRunner modal;
    WindowContext context{app, timers, modal};
};

EditorRig& Rig()
{
    static int argc = 1;
    static char name[] = "quellor_window_bench";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
    static EditorRig rig;
    return rig;
}

// The floor: `ls -l` of the folder, started as a process, its output thrown away.
void BM_LsLongOf10000Files(benchmark::State& state)
{
    EditorRig& rig = Rig();
    for (auto _ : state) {
        QProcess ls;
        ls.setStandardOutputFile(QProcess::nullDevice());
        ls.start(QStringLiteral("ls"),
                 {QStringLiteral("-l"), QString::fromStdString(rig.folder.path())});
        if (!ls.waitForFinished(30000) || ls.exitCode() != 0) {
            state.SkipWithError("ls -l failed");
            return;
        }
    }
    state.SetLabel("ls -l, 10,000 files");
}
BENCHMARK(BM_LsLongOf10000Files)->Unit(benchmark::kMillisecond);

// The picker reading the folder, listing the files that the first filter matches (all of them:
// mp3, ogg, wav) with their sizes, dates and icons, and sorting them by name.
void BM_PickerListsAndSorts10000Files(benchmark::State& state)
{
    EditorRig& rig = Rig();
    CFileOpenDialog picker(rig.context);
    picker.m_filter = std::string(kSoundFileFilters);
    rig.modal.expect([&](CDialog&) {
        for (auto _ : state)
            picker.showFolder(rig.folder.path());
        picker.EndDialog(IDCANCEL);
    });
    picker.DoModal();
    state.SetLabel(std::to_string(picker.files().size()) + " files listed");
}
BENCHMARK(BM_PickerListsAndSorts10000Files)->Unit(benchmark::kMillisecond);

// Sorting alone: a click on the Size header, which sorts the 10,000 listed files again.
void BM_PickerSorts10000FilesBySize(benchmark::State& state)
{
    EditorRig& rig = Rig();
    CFileOpenDialog picker(rig.context);
    picker.m_filter = std::string(kSoundFileFilters);
    rig.modal.expect([&](CDialog& d) {
        QHeaderView* header = d.GetDlgItemAs<QTreeWidget>(IDC_FILE_LIST)->header();
        for (auto _ : state)
            header->sectionClicked(1);
        picker.EndDialog(IDCANCEL);
    });
    picker.DoModal();
    state.SetLabel("one header click");
}
BENCHMARK(BM_PickerSorts10000FilesBySize)->Unit(benchmark::kMillisecond);

// Opening the editor on an alarm with 500 sounds, up to the moment it waits for the user.
void BM_OpenEditorWith500Sounds(benchmark::State& state)
{
    EditorRig& rig = Rig();
    CAlarmList alarms;
    CAlarm* alarm = alarms.add(std::make_unique<CAlarm>(0));
    StringList sounds;
    for (int i = 0; i < 500; ++i)
        sounds.push_back("/home/me/Music/Album " + std::to_string(i / 12) + "/Track " +
                         std::to_string(i) + ".mp3");
    alarm->SetPlaylist(sounds);
    rig.modal.setDefault([](CDialog& d) { d.EndDialog(IDCANCEL); });
    for (auto _ : state) {
        auto editor = std::make_unique<CEditAlarm>(*alarm, alarms, rig.context);
        benchmark::DoNotOptimize(editor->DoModal());
        // Closing the window is not part of opening it.
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
    rig.modal.setDefault({});
    state.SetLabel("500 playlist entries");
}
BENCHMARK(BM_OpenEditorWith500Sounds)->Unit(benchmark::kMillisecond);

} // namespace
