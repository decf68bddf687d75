#include "ui/ringing/CloseAlarmDialog.h"

#include "core/Localization.h"
#include "ui/theme/Colours.h"

namespace quellor {

CCloseAlarmDialog::CCloseAlarmDialog(WindowContext& context, QWidget* parent)
    : CDialog(kTemplate, context, parent), m_bgColor(context.bgColor()),
      m_bgBrush(ColorFromValue(m_bgColor))
{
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
    m_countdownLabel.Attach(*this, kCountdownLabel);
}

bool CCloseAlarmDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    const int language = context().languageOffset();
    auto text = [language](int id) {
        return QString::fromStdString(LoadLocalizedString(id, language));
    };
    SetDlgItemText(kQuestionLabel, text(kQuestionString));
    SetDlgItemText(IDOK, text(kYesString));
    SetDlgItemText(IDCANCEL, text(kNoString));
    SetTimer(kCountdownTimer, 1000);
    return true;
}

void CCloseAlarmDialog::OnTimer(int id)
{
    // Every timer message counts, whatever its id.
    --m_countdown;
    SetDlgItemText(kCountdownLabel, QString::number(m_countdown));
    if (m_countdown <= 0) {
        KillTimer(id);
        OnCancel();
    }
}

} // namespace quellor
