/*
 * Shows the program-wide settings, filled from storage and the application context when the dialog
 * opens. Nothing is written back until OK. The colour list and the three component edits drive
 * each other. Picking a preset writes its components into the edits and locks them. Custom unlocks
 * them, and every edit change repaints the preview kept in m_workColor and m_bgBrush, which
 * BindDialogTheme is given pointers to. OnOK stores every setting, then hands the colour and
 * language to the application.
 */
#include "ui/main/OptionsDialog.h"

#include "core/Localization.h"
#include "core/Storage.h"
#include "resources/ResourceIds.h"
#include "resources/StringIds.h"
#include "ui/main/AboutDialog.h"
#include "ui/main/AlarmItemText.h"
#include "ui/theme/Colours.h"

namespace quellor {

// Custom must stay first: OnInitDialog falls back to index 0 when the current colour matches no
// preset.
const std::array<COptionsDialog::ColourPreset, 9> COptionsDialog::kColourPresets = {{
    {IDS_CUSTOM, -1},
    {IDS_BLUE, 15116940},
    {IDS_RED, 3947770},
    {IDS_GREEN, 3328050},
    {IDS_PINK, 12477690},
    {IDS_ORANGE, 701690},
    {IDS_BLACK, 0},
    {IDS_WHITE, 16777215},
    {IDS_GREY, 11184810},
}};

namespace {

// A double-click choice: its label's string id and the number stored under kSettingDoubleClick.
struct DoubleClickAction {
    int textId;
    int action;
};
// In the order they are added; the list sorts them by their text.
constexpr std::array<DoubleClickAction, 3> kDoubleClickActions = {{
    {IDS_EDIT, 0},
    {IDS_ACTIVATE, 1},
    {IDS_REMOVE, 2},
}};

// A component as the edit holds it: empty counts 0; the edit takes digits only.
std::uint32_t Component(const CMyEdit& edit)
{
    // An unattached edit counts 0, and so does text toUInt cannot parse, since it returns 0 on
    // failure.
    return edit ? edit->text().toUInt() : 0;
}

// When no item carries that data, the current index stays as it was, so every caller first sets
// index 0 as the default.
void SelectData(QComboBox* combo, const QVariant& data)
{
    const int found = combo->findData(data);
    if (found >= 0)
        combo->setCurrentIndex(found);
}

} // namespace

COptionsDialog::COptionsDialog(WindowContext& context, QWidget* parent)
    : CDialog(IDD_OPTIONS, context, parent), m_bgBrush(ColorFromValue(context.bgColor())),
      m_workColor(context.bgColor())
{}

void COptionsDialog::DeclareMessageMap(MessageMap& map)
{
    CDialog::DeclareMessageMap(map);
    BindDialogTheme(map, &m_bgBrush, &m_workColor);
    map.onCommand(IDOK, this, &COptionsDialog::OnOK)
        .onCommand(IDC_ABOUT, this, &COptionsDialog::OnAbout)
        .onNotify(IDC_COLOR, Notification::SelChange, this, &COptionsDialog::OnColorChange)
        .onNotify(IDC_BLUE, Notification::Change, [this] { OnComponentChange(m_blueEdit); })
        .onNotify(IDC_GREEN, Notification::Change, [this] { OnComponentChange(m_greenEdit); })
        .onNotify(IDC_RED, Notification::Change, [this] { OnComponentChange(m_redEdit); });
}

void COptionsDialog::DoDataExchange()
{
    m_languageCombo.Attach(*this, IDC_LANGUAGE);
    m_colorCombo.Attach(*this, IDC_COLOR);
    m_blueEdit.Attach(*this, IDC_BLUE);
    m_greenEdit.Attach(*this, IDC_GREEN);
    m_redEdit.Attach(*this, IDC_RED);
    m_fullPathCheck.Attach(*this, IDC_FULL_PATH);
    m_doubleClickCombo.Attach(*this, IDC_DOUBLE_CLICK);
    m_endSoundCheck = GetDlgItemAs<QAbstractButton>(IDC_END_SOUND);
}

bool COptionsDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    CStorage& storage = context().app().storage();
    const int language = context().languageOffset();

    // A check missing from the template is skipped here, and OnOK then stores 0 for it.
    if (m_fullPathCheck)
        m_fullPathCheck->setChecked(storage.ReadSetting(kSettingFullPath, 0) != 0);
    SetDlgItemText(IDC_FULL_PATH, LocalizedText(IDS_FULL_PATH, language));
    if (m_endSoundCheck)
        m_endSoundCheck->setChecked(storage.ReadSetting(kSettingEndSound, 0) != 0);
    SetDlgItemText(IDC_END_SOUND, LocalizedText(IDS_END_SOUND, language));

    if (m_languageCombo) {
        for (const LanguageChoice& choice : kLanguageChoices)
            m_languageCombo->addItem(
                QString::fromUtf8(choice.name.data(), static_cast<qsizetype>(choice.name.size())),
                choice.offset);
        // A stored language that matches no choice leaves the first choice shown.
        m_languageCombo->setCurrentIndex(0);
        SelectData(m_languageCombo.get(), storage.ReadSetting(kSettingLanguage, 0));
    }

    const std::uint32_t colour = context().bgColor();
    // Red is the low byte, green the next and blue the third: 0x123456 shows red 86, green 52,
    // blue 18.
    SetDlgItemText(IDC_RED, QString::number(colour & 0xFF));
    SetDlgItemText(IDC_GREEN, QString::number((colour >> 8) & 0xFF));
    SetDlgItemText(IDC_BLUE, QString::number((colour >> 16) & 0xFF));

    if (m_colorCombo) {
        for (const ColourPreset& preset : kColourPresets)
            m_colorCombo->addItem(LocalizedText(preset.textId, language),
                                  QVariant::fromValue<qlonglong>(preset.colour));
        m_colorCombo->setCurrentIndex(0);
        // Custom's -1 never equals an unsigned colour widened to qlonglong, so a colour no preset
        // matches leaves Custom selected.
        SelectData(m_colorCombo.get(), QVariant::fromValue<qlonglong>(colour));
        // Locks or unlocks the edits for the selection and, for a preset, repaints with it.
        OnColorChange();
    }

    if (m_doubleClickCombo) {
        for (const DoubleClickAction& action : kDoubleClickActions)
            m_doubleClickCombo->addItem(LocalizedText(action.textId, language), action.action);
        m_doubleClickCombo->setCurrentIndex(0);
        SelectData(m_doubleClickCombo.get(), storage.ReadSetting(kSettingDoubleClick, 0));
    }

    SetDlgItemText(IDC_LANGUAGE_LABEL, LocalizedText(IDS_LANGUAGE, language));
    SetDlgItemText(IDC_COLOR_LABEL, LocalizedText(IDS_COLOR, language));
    SetDlgItemText(IDOK, LocalizedText(IDS_OK, language));
    SetDlgItemText(IDCANCEL, LocalizedText(IDS_CANCEL, language));
    SetDlgItemText(IDC_DOUBLE_CLICK_LABEL, LocalizedText(IDS_DOUBLE_CLICK_ACTION, language));
    return true;
}

bool COptionsDialog::CustomSelected() const
{
    // A list with no current item counts as not custom.
    return m_colorCombo && m_colorCombo->currentIndex() >= 0 &&
           m_colorCombo->currentData().toLongLong() == -1;
}

void COptionsDialog::OnColorChange()
{
    if (!m_colorCombo || m_colorCombo->currentIndex() < 0)
        return;
    const bool custom = CustomSelected();
    if (!custom) {
        const auto colour = static_cast<std::uint32_t>(m_colorCombo->currentData().toLongLong());
        SetDlgItemText(IDC_RED, QString::number(colour & 0xFF));
        SetDlgItemText(IDC_GREEN, QString::number((colour >> 8) & 0xFF));
        SetDlgItemText(IDC_BLUE, QString::number((colour >> 16) & 0xFF));
    }
    // The edits can be changed only under Custom; a preset's components are shown but locked.
    for (CMyEdit* edit : {&m_redEdit, &m_greenEdit, &m_blueEdit}) {
        if (*edit)
            (*edit)->setEnabled(custom);
    }
    // Under Custom the preview keeps the edits' values and changes only when an edit does.
    if (!custom)
        ApplyEdits();
}

void COptionsDialog::OnComponentChange(CMyEdit& edit)
{
    // Empty text is left empty and counts 0 in ColourFromEdits.
    if (!edit)
        return;
    // Digits only, so never below 0; a number too long for any integer is above 255 as well.
    bool ok = false;
    const qulonglong value = edit->text().toULongLong(&ok);
    if ((ok && value > 255) || (!ok && !edit->text().isEmpty()))
        edit->setText(QStringLiteral("255"));
    // While a preset fills the edits, these notices repaint nothing; OnColorChange applies once,
    // after all three are set.
    if (CustomSelected())
        ApplyEdits();
}

std::uint32_t COptionsDialog::ColourFromEdits() const
{
    // The masks keep each component in its own byte: red 10, green 20, blue 30 gives 10 + 5120 +
    // 1966080 = 1971210.
    return (Component(m_redEdit) & 0xFF) | (Component(m_greenEdit) & 0xFF) << 8 |
           (Component(m_blueEdit) & 0xFF) << 16;
}

void COptionsDialog::ApplyEdits()
{
    m_workColor = ColourFromEdits();
    m_bgBrush = QBrush(ColorFromValue(m_workColor));
    // Repaints the dialog with the new brush; the stored colour is unchanged until OK.
    Invalidate();
}

void COptionsDialog::OnAbout()
{
    // The About box runs modally and returns when it closes, leaving this dialog open.
    CAboutDialog about(context(), nullptr);
    about.DoModal();
}

void COptionsDialog::OnOK()
{
    CStorage& storage = context().app().storage();
    storage.WriteSetting(kSettingFullPath, m_fullPathCheck && m_fullPathCheck->isChecked() ? 1 : 0);
    storage.WriteSetting(kSettingEndSound, m_endSoundCheck && m_endSoundCheck->isChecked() ? 1 : 0);
    // With no language selected, the one in use now is stored again.
    const int language = m_languageCombo && m_languageCombo->currentIndex() >= 0
                             ? m_languageCombo->currentData().toInt()
                             : context().languageOffset();
    storage.WriteSetting(kSettingLanguage, language);
    // With no selection, the stored double-click action stays as it was.
    if (m_doubleClickCombo && m_doubleClickCombo->currentIndex() >= 0)
        storage.WriteSetting(kSettingDoubleClick, m_doubleClickCombo->currentData().toInt());
    storage.FlushStorage();

    // Under a preset the edits hold that preset's components, so both cases store the colour the
    // same way.
    const std::uint32_t colour = ColourFromEdits();
    storage.WriteSetting(kSettingBgColor, static_cast<int>(colour));
    context().app().SetBgColor(colour);
    context().app().SetLanguageOffset(language);
    EndDialog(IDOK);
}

} // namespace quellor
