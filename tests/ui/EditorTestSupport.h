#pragma once

#include "core/AlarmList.h"
#include "resources/ResourceIds.h"
#include "testing/TestSupport.h"
#include "testing/qt/GuiTestSupport.h"
#include "ui/editor/EditAlarm.h"
#include "ui/editor/FileOpenDialog.h"

#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <functional>

namespace quellor::test {

// A folder tree of sounds for the picker, with hidden entries, an empty folder and mixed-case
// suffixes:
//
//   Music/  wake.MP3 (10 bytes)  birds.wav (2048)  Chime.Mid (5000000)  notes.txt  .hidden.mp3
//           Empty/  Ringtones/ (ring.wav, Old/)  .secret/ (inside.mp3)
//   Other/  far.wav
class SoundFolders {
public:
    SoundFolders()
    {
        namespace fs = std::filesystem;
        for (const char* folder : {"Music/Empty", "Music/Ringtones/Old", "Music/.secret", "Other"})
            fs::create_directories(m_dir.file(folder));
        Write("Music/wake.MP3", 10);
        Write("Music/birds.wav", 2048);
        Write("Music/Chime.Mid", 0);
        fs::resize_file(m_dir.file("Music/Chime.Mid"), 5000000);
        Write("Music/notes.txt", 1);
        Write("Music/.hidden.mp3", 1);
        Write("Music/Ringtones/ring.wav", 1);
        Write("Music/.secret/inside.mp3", 1);
        Write("Other/far.wav", 1);
    }

    std::string root() const { return m_dir.path(); }
    // A folder below the root, with its trailing "/".
    std::string folder(const std::string& name) const { return m_dir.file(name) + "/"; }
    std::string file(const std::string& name) const { return m_dir.file(name); }
    void Write(const std::string& name, std::size_t size) const
    {
        std::ofstream(m_dir.file(name)) << std::string(size, 'x');
    }

private:
    TempDir m_dir;
};

// Windows of the editor on the simulated device, in a pinned time zone, at 10:00 on Tuesday
// 10 March 2026, with the picker opening in the sound folders' Music.
class EditorTest : public GuiTest {
protected:
    EditorTest()
    {
        device.simClock().set(Local(2026, 3, 10, 10, 0, 0));
        device.fileShell().setMusicFolder(sounds.folder("Music"));
    }

    CAlarm& NewAlarm()
    {
        owned.push_back(std::make_unique<CAlarm>(device.clock().now()));
        return *owned.back();
    }
    // An alarm in the main window's list, at a time of day on the given week days.
    CAlarm& ListedAlarm(int hour, int minute, unsigned weekDays)
    {
        auto alarm = std::make_unique<CAlarm>(device.clock().now());
        alarm->setTimeOnDate({2026, 3, 10}, hour * 3600 + minute * 60);
        alarm->SetWeekDays(static_cast<std::uint8_t>(weekDays));
        return *alarms.add(std::move(alarm));
    }

    // Runs the editor on the alarm; the script plays the user. Returns the editor's result.
    int Edit(CAlarm& alarm, const std::function<void(CEditAlarm&)>& script)
    {
        CEditAlarm editor(alarm, alarms, context);
        modal.expect([&](CDialog& d) { script(static_cast<CEditAlarm&>(d)); });
        return editor.DoModal();
    }

    TzGuard zone{"Europe/Berlin"};
    SoundFolders sounds;
    CAlarmList alarms;
    std::vector<std::unique_ptr<CAlarm>> owned;
};

// The list row of a file in the picker, or null.
inline QTreeWidgetItem* FileRow(CDialog& picker, const QString& name)
{
    auto* list = picker.GetDlgItemAs<QTreeWidget>(IDC_FILE_LIST);
    for (int i = 0; list && i < list->topLevelItemCount(); ++i) {
        if (list->topLevelItem(i)->text(0) == name)
            return list->topLevelItem(i);
    }
    return nullptr;
}

// The names in the picker's list, top to bottom.
inline QStringList ListedNames(CDialog& picker)
{
    QStringList names;
    auto* list = picker.GetDlgItemAs<QTreeWidget>(IDC_FILE_LIST);
    for (int i = 0; list && i < list->topLevelItemCount(); ++i)
        names << list->topLevelItem(i)->text(0);
    return names;
}

// Ticks or clears a file's check box as a tap on it does.
inline void SetChecked(CDialog& picker, const QString& name, bool checked)
{
    QTreeWidgetItem* row = FileRow(picker, name);
    ASSERT_NE(row, nullptr) << name.toStdString();
    row->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

} // namespace quellor::test
