#pragma once

#include "core/AlarmList.h"
#include "core/QuellorApp.h"

#include <QDialog>

#include <memory>

class QLabel;
class QPlainTextEdit;

namespace quellor {

class WakeUpServer;

// The main window as far as it is built: it loads the alarms, listens for the wake-up message
// of later starts and handles it. A due alarm is reported in the log and then treated as rung:
// deactivated and, with week days, activated again for its next day.
class CMainDialog : public QDialog {
    Q_OBJECT
public:
    // `socketPath` is where later starts reach this window; empty for none.
    CMainDialog(CQuellorApp& app, const std::string& socketPath, QWidget* parent = nullptr);
    ~CMainDialog() override;

    // The wake-up message: -1 reschedules, any other value rings the alarm with that key
    // number. Always posted, never called directly from outside.
    void postAlarmDue(int parameter);
    Q_INVOKABLE void OnAlarmDue(int parameter);

    const CAlarmList& alarms() const { return m_alarms; }

private:
    void OnInitDialog();
    void ActivateAlarm(CAlarm& alarm);
    void DeactivateAlarm(CAlarm& alarm);
    void bringToFront();
    void appendLog(const QString& line);
    void refreshSummary();

    CQuellorApp& m_app;
    std::string m_socketPath;
    CAlarmList m_alarms;
    std::unique_ptr<WakeUpServer> m_server;
    QLabel* m_summary = nullptr;
    QPlainTextEdit* m_log = nullptr;
};

} // namespace quellor
