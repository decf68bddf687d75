/*
 * Builds the confirmation popup from its template, fills in the localized question and the Yes and
 * No labels, and counts down once a second; when the count reaches zero the dialog cancels itself
 * just as No would.
 */
#include "ui/ringing/CloseAlarmDialog.h"

#include "core/Localization.h"
#include "ui/theme/Colours.h"

namespace quellor {

CCloseAlarmDialog::CCloseAlarmDialog(WindowContext& context, QWidget* parent)
    : CDialog(IDD_CONFIRM_CLOSE, context, parent), m_bgColor(context.bgColor()),
      m_bgBrush(ColorFromValue(m_bgColor))
{
    // Kept as a popup rather than covering the screen like the ringing window.
    SetFullScreen(false);
}

CCloseAlarmDialog::~CCloseAlarmDialog() = default;

void CCloseAlarmDialog::DeclareMessageMap(MessageMap& map)
{
    CDialog::DeclareMessageMap(map);
    // Yes and No are the framework's OK and cancel.
    map.onTimer(this, &CCloseAlarmDialog::OnTimer);
    BindDialogTheme(map, &m_bgBrush, &m_bgColor);
}

void CCloseAlarmDialog::DoDataExchange()
{
    m_countdownLabel.Attach(*this, IDC_CLOSE_COUNTDOWN);
}

bool CCloseAlarmDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    const int language = context().languageOffset();
    auto text = [language](int id) {
        return QString::fromStdString(LoadLocalizedString(id, language));
    };
    SetDlgItemText(IDC_CLOSE_QUESTION, text(IDS_CLOSE_ALARM));
    SetDlgItemText(IDOK, text(IDS_YES));
    SetDlgItemText(IDCANCEL, text(IDS_NO));
    // One tick a second, so an unanswered question is cancelled after about five seconds.
    SetTimer(kCountdownTimer, 1000);
    return true;
}

void CCloseAlarmDialog::OnTimer(int id)
{
    // Every timer message counts, whatever its id.
    --m_countdown;
    SetDlgItemText(IDC_CLOSE_COUNTDOWN, QString::number(m_countdown));
    if (m_countdown <= 0) {
        KillTimer(id);
        OnCancel();
    }
}

} // namespace quellor
