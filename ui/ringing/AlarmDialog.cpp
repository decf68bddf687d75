#include "ui/ringing/AlarmDialog.h"

#include "ui/ringing/RingingTemplates.h"

namespace quellor {

CAlarmDialog::CAlarmDialog(CAlarm* alarm, WindowContext& context, QWidget* parent)
    : CDialog(kRingingWindowTemplates.created, context, parent), m_alarm(alarm)
{}

bool CAlarmDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    EndDialog(IDCANCEL);
    return true;
}

} // namespace quellor
