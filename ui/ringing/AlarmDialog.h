#pragma once

#include "ui/framework/Dialog.h"

namespace quellor {

class CAlarm;

// The window that is open while an alarm rings. The main window makes one for the record that
// rings (a due alarm, or the test button) and runs it modally; when the run returns, the main
// window deactivates and re-arms the alarm. The record stays the main window's.
//
// So far the window ends as soon as it opens, so that the alarm-due path of the main window can
// be built and tested around it.
class CAlarmDialog : public CDialog {
    Q_OBJECT
public:
    CAlarmDialog(CAlarm* alarm, WindowContext& context, QWidget* parent = nullptr);

protected:
    bool OnInitDialog() override;

private:
    CAlarm* m_alarm;
};

} // namespace quellor
