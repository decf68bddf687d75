#pragma once

#include "core/AlarmList.h"
#include "resources/ResourceIds.h"
#include "ui/framework/Dialog.h"
#include "ui/framework/MessageBox.h"
#include "ui/theme/ThemedControls.h"

#include <QBrush>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace quellor {

class IMedia;
class IMediaPlayer;

// The alarm editor: one alarm's time (as a time of day, or as the time left until it rings),
// week days, title, message, playlist, snooze, quiz, vibration, random order and forced volume.
// It works on copies in its controls and writes the record only when OK finds nothing to object
// to; Cancel, Escape and closing the window leave the record as it was. Sounds are added through
// the sound file picker and can be heard by a double click; whatever the editor did to the
// device volume is put back however it closes.
//
// `alarms` is the main window's list, for the test that no other alarm rings at the same moment.
class CEditAlarm : public CDialog {
    Q_OBJECT
public:
    // The week days' toggle buttons, Monday to Sunday: button k is bit k of the week-day mask.
    static constexpr int kWeekDayIds[7] = {IDC_MONDAY, IDC_TUESDAY,  IDC_WEDNESDAY, IDC_THURSDAY,
                                           IDC_FRIDAY, IDC_SATURDAY, IDC_SUNDAY};

    CEditAlarm(CAlarm& alarm, const CAlarmList& alarms, WindowContext& context,
               QWidget* parent = nullptr);
    ~CEditAlarm() override;

    // 0 while the time control holds the alarm time, 1 while it holds the time remaining.
    int remainingMode() const { return m_remainingMode; }
    // The playlist being edited: every path the editor has seen, of which the list's entries
    // name some, in their order.
    const StringList& playlistCopy() const { return m_playlistCopy; }
    // The device volume found before the editor first changed it, if it did.
    std::optional<std::uint32_t> savedDeviceVolume() const { return m_savedDeviceVolume; }
    bool hasPreviewPlayer() const { return m_previewPlayer != nullptr; }

protected:
    void DeclareMessageMap(MessageMap& map) override;
    void DoDataExchange() override;
    bool OnInitDialog() override;

private:
    void OnSize();
    void OnMoveUp();
    void OnMoveDown();
    void OnAdd();
    void OnRemove();
    void OnOK();
    void OnCancel();
    void OnForceVolume();
    void OnModeSwitch();
    void OnPreview();
    void OnSnoozeKillFocus();
    void OnHScroll(QWidget* control);

    void setLabels();
    void selectionUpdate();
    void moveSelected(int step);
    void appendEntry(std::size_t copyIndex);
    QString displayForm(const std::string& path) const;
    // The setting "fullPath", read when the editor opens and after every add.
    void readFullPathSetting();
    QString text(int id) const;
    int ask(int textId, MessageBoxType type);
    void closing();
    void saveDeviceVolume();
    void setDeviceVolumeFromSlider();

    // The time control's value as the editor reads it: in Time mode the alarm's date and time
    // of day, in Remaining-time mode hours, minutes and seconds.
    struct TimeValue {
        CivilDate date;
        int hour = 0, minute = 0, second = 0;
        int secondsOfDay() const { return hour * 3600 + minute * 60 + second; }
    };
    TimeValue timeValue() const;
    void setTimeValue(const TimeValue& value);
    void setTimePoint(TimePoint time);
    void setTimeFormat();
    void fitTimeControl();

    CAlarm& m_alarm;
    const CAlarmList& m_alarms;
    StringList m_playlistCopy;
    int m_remainingMode = 0;
    bool m_fullPath = false;
    std::optional<std::uint32_t> m_savedDeviceVolume;
    std::unique_ptr<IMediaPlayer> m_previewPlayer;
    std::shared_ptr<IMedia> m_previewMedia;
    std::uint32_t m_bgColor;
    QBrush m_bgBrush;

    CMyEdit m_title, m_message, m_snooze, m_quiz;
    CMyDateTimeCtrl m_time;
    CMySpinButton m_snoozeUpDown, m_quizUpDown;
    std::array<CMyButton, 7> m_weekDays;
    CMyListBox m_playlist;
    CMyButton m_add, m_remove, m_up, m_down, m_random, m_forceVolume, m_vibrate, m_ok, m_cancel;
    CMySlider m_volume;
    CMyStatic m_modeLabel;
};

} // namespace quellor
