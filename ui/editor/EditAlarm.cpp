/*
 * Edits one alarm in a dialog: OnInitDialog fills the controls from the alarm and copies its
 * playlist, the handlers let the user change them, and only OnOK writes the fields back, after a
 * conflict check against the alarm list. Playlist rows hold indexes into m_playlistCopy rather
 * than paths, so moving and removing rows never touches the copy, and OnOK rebuilds the playlist
 * from the row order. Previewing, the force-volume box and the slider may change the device volume
 * after saving the old level; closing() puts it back on OK, cancel, the close box and destruction.
 */
#include "ui/editor/EditAlarm.h"

#include "core/Localization.h"
#include "core/Occurrence.h"
#include "core/Storage.h"
#include "editor/EditRules.h"
#include "editor/FileFilters.h"
#include "resources/StringIds.h"
#include "ringing/Playback.h"
#include "ui/editor/EditorTemplates.h"
#include "ui/editor/FileOpenDialog.h"
#include "ui/editor/TimePicture.h"
#include "ui/framework/MessageBox.h"
#include "ui/framework/Relayout.h"
#include "ui/theme/Colours.h"

#include <QDateTimeEdit>

namespace quellor {

namespace {

// Remaining mode shows a 24-hour span of hours, minutes and seconds, whatever the locale's clock
// format.
constexpr auto kRemainingFormat = "HH:mm:ss";

} // namespace

// The alarm is held by reference and changed only in OnOK; the alarm list is read only for the
// conflict check.
CEditAlarm::CEditAlarm(CAlarm& alarm, const CAlarmList& alarms, WindowContext& context,
                       QWidget* parent)
    : CDialog(kEditorTemplates.created, context, parent), m_alarm(alarm), m_alarms(alarms),
      m_bgColor(context.bgColor()), m_bgBrush(ColorFromValue(m_bgColor))
{}

CEditAlarm::~CEditAlarm()
{
    // A window torn down without ending (its owner closing) still leaves the device as it was.
    closing();
}

// The base map comes first, then the shared theme colours, then this dialog's handlers;
// double-clicking a playlist row previews it, and leaving the snooze field corrects it.
void CEditAlarm::DeclareMessageMap(MessageMap& map)
{
    CDialog::DeclareMessageMap(map);
    BindDialogTheme(map, &m_bgBrush, &m_bgColor);
    map.onMessage(Message::Size, this, &CEditAlarm::OnSize)
        .onCommand(IDC_MOVE_UP, this, &CEditAlarm::OnMoveUp)
        .onCommand(IDC_MOVE_DOWN, this, &CEditAlarm::OnMoveDown)
        .onCommand(IDC_ADD_SOUND, this, &CEditAlarm::OnAdd)
        .onCommand(IDC_REMOVE_SOUND, this, &CEditAlarm::OnRemove)
        .onCommand(IDOK, this, &CEditAlarm::OnOK)
        .onCommand(IDCANCEL, this, &CEditAlarm::OnCancel)
        // The close box is one more way to cancel: it must put the device volume back too.
        .onMessage(Message::Close, this, &CEditAlarm::OnCancel)
        .onCommand(IDC_FORCE_VOLUME, this, &CEditAlarm::OnForceVolume)
        .onCommand(IDC_TIME_MODE, this, &CEditAlarm::OnModeSwitch)
        .onNotify(IDC_PLAYLIST, Notification::SelChange, this, &CEditAlarm::selectionUpdate)
        .onNotify(IDC_PLAYLIST, Notification::DblClk, this, &CEditAlarm::OnPreview)
        .onNotify(IDC_SNOOZE, Notification::KillFocus, this, &CEditAlarm::OnSnoozeKillFocus)
        .onHScroll(this, &CEditAlarm::OnHScroll);
}

// Binds each member to its control by id; OnInitDialog checks the members it depends on before
// using them.
void CEditAlarm::DoDataExchange()
{
    m_title.Attach(*this, IDC_TITLE);
    m_message.Attach(*this, IDC_MESSAGE);
    m_time.Attach(*this, IDC_TIME);
    m_snooze.Attach(*this, IDC_SNOOZE);
    m_snoozeUpDown.Attach(*this, IDC_SNOOZE_SPIN);
    m_quiz.Attach(*this, IDC_QUIZ);
    m_quizUpDown.Attach(*this, IDC_QUIZ_SPIN);
    // kWeekDayIds gives the control for each day in the order of the alarm's week-day bits, bit 0
    // first, the same order setLabels names them from IDS_MONDAY.
    for (std::size_t k = 0; k < m_weekDays.size(); ++k)
        m_weekDays[k].Attach(*this, kWeekDayIds[k]);
    m_playlist.Attach(*this, IDC_PLAYLIST);
    m_add.Attach(*this, IDC_ADD_SOUND);
    m_remove.Attach(*this, IDC_REMOVE_SOUND);
    m_up.Attach(*this, IDC_MOVE_UP);
    m_down.Attach(*this, IDC_MOVE_DOWN);
    m_random.Attach(*this, IDC_RANDOM);
    m_forceVolume.Attach(*this, IDC_FORCE_VOLUME);
    m_volume.Attach(*this, IDC_VOLUME);
    m_vibrate.Attach(*this, IDC_VIBRATE);
    m_ok.Attach(*this, IDOK);
    m_cancel.Attach(*this, IDCANCEL);
    m_modeLabel.Attach(*this, IDC_TIME_MODE);
}

bool CEditAlarm::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!m_title || !m_time || !m_playlist || !m_volume || !m_modeLabel)
        return true; // a broken template: the window shows what it has and can be closed

    // Snooze starts at kMinimumSnooze and the quiz at 0; each up-down is set only where the
    // template has one.
    if (m_snoozeUpDown)
        m_snoozeUpDown->SetRange(kMinimumSnooze, kMaximumFieldValue);
    if (m_quizUpDown)
        m_quizUpDown->SetRange(0, kMaximumFieldValue);

    // setText leaves the cursor at the end, so resetting it to 0 shows the start of a long title.
    m_title->setText(QString::fromStdString(m_alarm.GetTitle()));
    m_title->setCursorPosition(0);
    m_message->setText(QString::fromStdString(m_alarm.GetMessageText()));
    m_message->setCursorPosition(0);

    m_vibrate->setChecked(m_alarm.GetVibrate() != 0);
    m_random->setChecked(m_alarm.GetRandom() != 0);
    m_forceVolume->setChecked(m_alarm.GetForceVolume() != 0);

    // The slider is a percentage, turned into the device's volume word by
    // CPlayback::DeviceVolumeWord whenever it is applied.
    m_volume->setRange(0, 100);
    m_volume->setValue(m_alarm.GetVolume());

    // The times are calendar fields, never converted by Qt: the core's arithmetic decides what a
    // local time is, on days the clocks change too.
    m_time->setTimeSpec(Qt::UTC);
    // setTimeFormat also runs fitTimeControl, which measures the widest time in the chosen format.
    setTimeFormat();
    setTimePoint(m_alarm.GetTime());

    // Underlined with a hand cursor, the mode label reads as a link; clicking it sends
    // IDC_TIME_MODE to OnModeSwitch.
    QFont underlined = m_modeLabel->font();
    underlined.setUnderline(true);
    m_modeLabel->setFont(underlined);
    m_modeLabel->setCursor(Qt::PointingHandCursor);

    m_snooze->setText(QString::number(m_alarm.GetSnooze()));
    m_quiz->setText(QString::number(m_alarm.GetQuiz()));

    // Bit k of the mask checks box k: a mask of 5 checks the first and third boxes.
    for (std::size_t k = 0; k < m_weekDays.size(); ++k)
        m_weekDays[k]->setChecked((m_alarm.GetWeekDays() & (1u << k)) != 0);

    // From here m_playlistCopy keeps every path for the dialog's life, and list rows refer to it
    // by index.
    m_alarm.ResetPlayPosition();
    m_alarm.GetPlaylist(m_playlistCopy);
    readFullPathSetting();
    // Redrawing is off while filling, so the list is not repainted for each row.
    m_playlist->setUpdatesEnabled(false);
    for (std::size_t i = 0; i < m_playlistCopy.size(); ++i)
        appendEntry(i);
    m_playlist->setUpdatesEnabled(true);
    // Sets the buttons for the state with no row selected, as ListButtonStates decides for -1.
    selectionUpdate();
    return true;
}

// --- Layout ----------------------------------------------------------------------------------

void CEditAlarm::OnSize()
{
    // The slider is shown only while the volume is forced; this runs before the relayout check so
    // it holds even when the shape stays.
    if (m_volume && m_forceVolume)
        m_volume->setVisible(m_forceVolume->isChecked());
    // The steps below run only after a relayout: buddies, button states, localized labels and the
    // time control's fit are set again for the new template.
    if (!RelayoutForScreenShape(*this, kEditorTemplates))
        return;
    // The relayout put the up-downs where the template has them; each docks onto its edit again.
    if (m_quizUpDown && m_quiz)
        m_quizUpDown->SetBuddy(m_quiz.get());
    if (m_snoozeUpDown && m_snooze)
        m_snoozeUpDown->SetBuddy(m_snooze.get());
    selectionUpdate();
    setLabels();
    fitTimeControl();
}

void CEditAlarm::fitTimeControl()
{
    // Where the template leaves the time control too narrow for the locale's longest time
    // (10:58:58 PM), its arrows give way to the time: it is still set by typing, the arrow keys
    // and the wheel.
    m_time->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    // The shown time is kept and restored, so measuring never changes the value the user sees.
    const QTime shown = m_time->time();
    m_time->setTime(QTime(22, 58, 58));
    // sizeHint is measured with the arrows shown, so fits means the widest time and the arrows fit
    // together; otherwise the arrows are dropped.
    const bool fits = m_time->width() >= m_time->sizeHint().width();
    m_time->setTime(shown);
    if (!fits)
        m_time->setButtonSymbols(QAbstractSpinBox::NoButtons);
}

void CEditAlarm::setLabels()
{
    // The mode label names the mode the time field is in.
    SetDlgItemText(IDC_TIME_MODE, text(m_remainingMode ? IDS_REMAINING_TIME : IDS_TIME));
    const std::pair<int, int> labels[] = {
        {IDC_TITLE_LABEL, IDS_TITLE},
        {IDC_MESSAGE_LABEL, IDS_MESSAGE},
        {IDC_SNOOZE_LABEL, IDS_SNOOZE},
        {IDC_ADD_SOUND, IDS_ADD},
        {IDC_REMOVE_SOUND, IDS_REMOVE},
        {IDC_RANDOM, IDS_RANDOM_ORDER},
        {IDC_FORCE_VOLUME, IDS_FORCE_VOLUME},
        {IDC_VIBRATE, IDS_VIBRATE},
        {IDOK, IDS_OK},
        {IDCANCEL, IDS_CANCEL},
    };
    for (auto [control, textId] : labels)
        SetDlgItemText(control, text(textId));
    // Day names are consecutive string ids from IDS_MONDAY, one per entry of kWeekDayIds.
    for (std::size_t k = 0; k < std::size(kWeekDayIds); ++k)
        SetDlgItemText(kWeekDayIds[k], text(IDS_MONDAY + static_cast<int>(k)));
}

QString CEditAlarm::text(int id) const
{
    return QString::fromStdString(LoadLocalizedString(id, context().languageOffset()));
}

int CEditAlarm::ask(int textId, MessageBoxType type)
{
    // Returns the message box's answer, such as IDYES, which OnOK compares against; the window
    // title becomes the box's caption.
    return ShowMessageBox(context(), this, text(textId), windowTitle(), type);
}

// --- Time ------------------------------------------------------------------------------------

void CEditAlarm::setTimeFormat()
{
    // The device locale's time format is turned into Qt's form by QtTimeDisplayFormat.
    m_time->setDisplayFormat(m_remainingMode
                                 ? QString::fromLatin1(kRemainingFormat)
                                 : QtTimeDisplayFormat(context().device().locale().timeFormat()));
    // The width check runs again because the new format can be wider or narrower.
    fitTimeControl();
}

// Reads the calendar fields straight from the control; with the spec set to UTC in OnInitDialog,
// Qt applies no zone shift.
CEditAlarm::TimeValue CEditAlarm::timeValue() const
{
    QDateTime value = m_time->dateTime();
    TimeValue out;
    out.date = {value.date().year(), value.date().month(), value.date().day()};
    out.hour = value.time().hour();
    out.minute = value.time().minute();
    out.second = value.time().second();
    return out;
}

// Writes the fields as UTC for the same reason, so 7:30 written reads back as 7:30.
void CEditAlarm::setTimeValue(const TimeValue& value)
{
    m_time->setDateTime(QDateTime(QDate(value.date.year, value.date.month, value.date.day),
                                  QTime(value.hour, value.minute, value.second), Qt::UTC));
}

// If BreakDownLocal throws, value keeps TimeValue's defaults.
void CEditAlarm::setTimePoint(TimePoint time)
{
    TimeValue value;
    try {
        LocalTime local = BreakDownLocal(time);
        value.date = {local.year, local.month, local.day};
        value.hour = local.hour;
        value.minute = local.minute;
        value.second = local.second;
    } catch (const std::exception&) {
        // A time the runtime cannot break down shows as midnight of 1 January 1970.
    }
    setTimeValue(value);
}

void CEditAlarm::OnModeSwitch()
{
    // now is read once, so both directions use the same instant.
    const TimePoint now = context().device().clock().now();
    // The fields are read before setTimeFormat changes the format they are shown in.
    const TimeValue shown = timeValue();
    m_remainingMode ^= 1;
    if (m_remainingMode) {
        // A remaining time sets a single point, and OnOK saves it with no week days, so the days
        // are cleared and disabled; switching back enables them unchecked.
        for (CMyButton& day : m_weekDays) {
            day->setChecked(false);
            day->setEnabled(false);
        }
        setTimeFormat();
        SetDlgItemText(IDC_TIME_MODE, text(IDS_REMAINING_TIME));
        TimePoint t = now;
        // If the shown fields cannot be turned into a point, t stays now, and the remaining time
        // is computed from now to now.
        try {
            t = TimeOnDate(shown.date, shown.secondsOfDay());
        } catch (const std::exception&) {
        }
        // The span is split into fields: d = 5025 seconds gives 1 hour (5025/3600), 23 minutes
        // (5025/60 = 83, 83 % 60) and 45 seconds (5025 % 60).
        const TimeSpan d = RemainingWithinDay(t, now);
        TimeValue remaining;
        // Only the time fields matter in this mode; the date is fixed at 1 January 2000.
        remaining.date = {2000, 1, 1};
        remaining.hour = static_cast<int>(d / 3600);
        remaining.minute = static_cast<int>(d / 60 % 60);
        remaining.second = static_cast<int>(d % 60);
        setTimeValue(remaining);
    } else {
        for (CMyButton& day : m_weekDays)
            day->setEnabled(true);
        setTimeFormat();
        SetDlgItemText(IDC_TIME_MODE, text(IDS_TIME));
        // The shown fields are read as a span after now, the same way OnOK turns a remaining time
        // into the alarm's time.
        setTimePoint(TimeAfter(now, shown.hour, shown.minute, shown.second));
    }
}

// --- Number fields ---------------------------------------------------------------------------

void CEditAlarm::OnSnoozeKillFocus()
{
    // When focus leaves the snooze field, a value SnoozeNeedsRaising rejects becomes
    // kMinimumSnooze.
    if (SnoozeNeedsRaising(m_snooze->text().toStdString()))
        m_snooze->setText(QString::number(kMinimumSnooze));
}

// --- Playlist --------------------------------------------------------------------------------

QString CEditAlarm::displayForm(const std::string& path) const
{
    // m_fullPath picks which form PlaylistDisplayForm gives.
    return QString::fromStdString(PlaylistDisplayForm(path, m_fullPath));
}

void CEditAlarm::readFullPathSetting()
{
    // OnAdd reads this again, so new rows follow the current setting while rows already listed
    // keep their form.
    m_fullPath = context().app().storage().ReadSetting(kSettingFullPath, 0) != 0;
}

// The row stores its index into m_playlistCopy under Qt::UserRole; moves and removals only shift
// rows, so OnOK and OnPreview map rows back through these indexes.
void CEditAlarm::appendEntry(std::size_t copyIndex)
{
    auto* item = new QListWidgetItem(displayForm(m_playlistCopy[copyIndex]));
    item->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(copyIndex));
    // The whole path on hovering, whichever form the list shows.
    item->setToolTip(QString::fromStdString(m_playlistCopy[copyIndex]));
    m_playlist->addItem(item);
}

// Every add, removal, move, selection change and relayout calls this, so each also stops a playing
// preview.
void CEditAlarm::selectionUpdate()
{
    if (!m_playlist)
        return;
    const QListWidgetItem* current = m_playlist->currentItem();
    // A current row that is not selected counts as no selection, as after OnRemove clears it.
    const int selected = current && current->isSelected() ? m_playlist->currentRow() : -1;
    const ListButtons buttons = ListButtonStates(selected, m_playlist->count());
    m_remove->setEnabled(buttons.remove);
    m_up->setEnabled(buttons.up);
    m_down->setEnabled(buttons.down);
    // The list box scrolls sideways by itself as far as its longest entry needs.
    if (m_previewPlayer)
        m_previewPlayer->stop();
}

// Each picked file is appended to the copy and listed; cancelling the picker adds nothing.
void CEditAlarm::OnAdd()
{
    CFileOpenDialog picker(context(), this);
    picker.m_filter = std::string(kSoundFileFilters);
    if (picker.DoModal() == IDOK) {
        readFullPathSetting();
        for (const std::string& path : picker.m_selection) {
            m_playlistCopy.push_back(path);
            appendEntry(m_playlistCopy.size() - 1);
        }
    }
    selectionUpdate();
}

// Only the row goes; its path stays in m_playlistCopy, and OnOK leaves it out because no row
// refers to it.
void CEditAlarm::OnRemove()
{
    const int s = m_playlist->currentRow();
    if (s < 0)
        return;
    delete m_playlist->takeItem(s);
    // The next row, now at the same index, becomes current. With 3 rows, removing row 2 leaves 2
    // rows, so 2 is not below the count and the selection is cleared.
    if (s < m_playlist->count()) {
        m_playlist->setCurrentRow(s);
    } else {
        m_playlist->setCurrentRow(-1);
        m_playlist->clearSelection();
    }
    selectionUpdate();
}

// With 3 rows, moving row 2 down targets 3, which is not below the count, so nothing moves; the
// taken item keeps its stored index.
void CEditAlarm::moveSelected(int step)
{
    const int s = m_playlist->currentRow();
    const int target = s + step;
    if (s < 0 || target < 0 || target >= m_playlist->count())
        return;
    QListWidgetItem* item = m_playlist->takeItem(s);
    m_playlist->insertItem(target, item);
    m_playlist->setCurrentRow(target);
    selectionUpdate();
}

void CEditAlarm::OnMoveUp()
{
    moveSelected(-1);
}

void CEditAlarm::OnMoveDown()
{
    moveSelected(+1);
}

// --- Preview and device volume ---------------------------------------------------------------

void CEditAlarm::OnPreview()
{
    // The player is made on the first preview and kept until closing(); if making it fails, a
    // warning is shown and it stays empty, so the next preview tries again.
    if (!m_previewPlayer) {
        m_previewPlayer = context().device().createMediaPlayer();
        if (!m_previewPlayer) {
            ask(IDS_PLAYER_FAILED, MessageBoxType::Warning);
            return;
        }
    }
    // A playing preview stops first, even when nothing is selected to play.
    m_previewPlayer->stop();
    const QListWidgetItem* current = m_playlist->currentItem();
    if (!current || !current->isSelected())
        return;
    const auto index = current->data(Qt::UserRole).toULongLong();
    if (index >= m_playlistCopy.size())
        return;
    m_previewMedia = m_previewPlayer->newMedia(m_playlistCopy[index]);
    m_previewPlayer->setCurrentMedia(m_previewMedia);
    // The player runs at full volume; the slider's level reaches the device only while forcing is
    // checked.
    m_previewPlayer->setVolume(100);
    m_previewPlayer->play();
    if (m_forceVolume->isChecked()) {
        // The device level is saved only before the first change, so restoring returns to the
        // level from before the dialog changed it.
        if (!m_savedDeviceVolume)
            saveDeviceVolume();
        setDeviceVolumeFromSlider();
    }
}

void CEditAlarm::saveDeviceVolume()
{
    // A device that cannot be read keeps what was saved before, if anything.
    if (std::optional<std::uint32_t> now = context().device().volume().waveOutVolume())
        m_savedDeviceVolume = now;
}

void CEditAlarm::setDeviceVolumeFromSlider()
{
    context().device().volume().setWaveOutVolume(CPlayback::DeviceVolumeWord(m_volume->value()));
}

// Checking saves the current device level and applies the slider; unchecking restores the saved
// level but keeps it saved, so closing() restores it again.
void CEditAlarm::OnForceVolume()
{
    const bool on = m_forceVolume->isChecked();
    m_volume->setVisible(on);
    if (on) {
        saveDeviceVolume();
        setDeviceVolumeFromSlider();
    } else if (m_savedDeviceVolume) {
        context().device().volume().setWaveOutVolume(*m_savedDeviceVolume);
    }
}

// Any other control is ignored; moving the volume slider applies its level to the device at once.
void CEditAlarm::OnHScroll(QWidget* control)
{
    if (control != m_volume.get())
        return;
    if (!m_savedDeviceVolume)
        saveDeviceVolume();
    setDeviceVolumeFromSlider();
}

// Stops and releases the preview, then restores and forgets the saved level, so a second call, as
// from the destructor after OK or cancel, restores nothing.
void CEditAlarm::closing()
{
    if (m_previewPlayer)
        m_previewPlayer->stop();
    m_previewMedia.reset();
    m_previewPlayer.reset();
    if (m_savedDeviceVolume) {
        context().device().volume().setWaveOutVolume(*m_savedDeviceVolume);
        m_savedDeviceVolume.reset();
    }
}

// --- Ending ----------------------------------------------------------------------------------

void CEditAlarm::OnOK()
{
    // Without a playlist control, OK acts as cancel.
    if (!m_playlist)
        return OnCancel();
    // An empty playlist needs a Yes to go on; any other answer keeps the dialog open.
    if (m_playlist->count() == 0 && ask(IDS_NO_SOUND_SELECTED, MessageBoxType::YesNo) != IDYES)
        return;

    const TimeValue shown = timeValue();
    unsigned weekDays = 0;
    bool conflict = false;
    TimePoint remainingTime = 0;
    // Remaining mode checks a single point with no week days; otherwise the time of day and the
    // checked days are checked.
    if (m_remainingMode) {
        remainingTime =
            TimeAfter(context().device().clock().now(), shown.hour, shown.minute, shown.second);
        conflict = m_alarms.hasConflict(remainingTime, 0, &m_alarm);
    } else {
        for (std::size_t k = 0; k < m_weekDays.size(); ++k) {
            if (m_weekDays[k]->isChecked())
                weekDays |= 1u << k;
        }
        conflict = m_alarms.hasConflict(shown.secondsOfDay(), weekDays, &m_alarm);
    }
    // A conflict warns and leaves the dialog open with nothing written.
    if (conflict) {
        ask(IDS_ALARM_EXISTS, MessageBoxType::Warning);
        return;
    }

    // Nothing is written to the alarm until the checks above pass.
    if (m_remainingMode)
        m_alarm.SetTime(remainingTime);
    else
        m_alarm.setTimeOnDate(shown.date, shown.secondsOfDay());
    m_alarm.SetWeekDays(static_cast<std::uint8_t>(weekDays));
    m_alarm.SetTitle(m_title->text().toStdString());
    m_alarm.SetMessageText(m_message->text().toStdString());
    m_alarm.SetSnooze(ReadLeadingInt(m_snooze->text().toStdString()));
    m_alarm.SetQuiz(ReadLeadingInt(m_quiz->text().toStdString()));
    m_alarm.SetVibrate(m_vibrate->isChecked() ? 1 : 0);
    m_alarm.SetVolume(m_volume->value());
    m_alarm.SetForceVolume(m_forceVolume->isChecked() ? 1 : 0);
    m_alarm.SetRandom(m_random->isChecked() ? 1 : 0);

    // The playlist is rebuilt in row order from the stored indexes, so removals drop out and moves
    // take effect.
    StringList playlist;
    playlist.reserve(static_cast<std::size_t>(m_playlist->count()));
    for (int row = 0; row < m_playlist->count(); ++row) {
        const auto index = m_playlist->item(row)->data(Qt::UserRole).toULongLong();
        if (index < m_playlistCopy.size())
            playlist.push_back(m_playlistCopy[index]);
    }
    m_alarm.SetPlaylist(playlist);

    // The device volume is restored before the dialog ends.
    closing();
    EndDialog(IDOK);
}

// Leaves the alarm untouched; only the preview and the device volume are undone.
void CEditAlarm::OnCancel()
{
    closing();
    EndDialog(IDCANCEL);
}

} // namespace quellor
