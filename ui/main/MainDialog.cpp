#include "ui/main/MainDialog.h"

#include "platform/instance/WakeUpServer.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <iostream>

namespace quellor {

CMainDialog::CMainDialog(CQuellorApp& app, const std::string& socketPath, QWidget* parent)
    : QDialog(parent), m_app(app), m_socketPath(socketPath)
{
    setWindowTitle(QStringLiteral("Quellor"));
    auto* layout = new QVBoxLayout(this);
    m_summary = new QLabel(this);
    m_summary->setWordWrap(true);
    m_log = new QPlainTextEdit(this);
    m_log->setReadOnly(true);
    layout->addWidget(m_summary);
    layout->addWidget(m_log);
    resize(320, 320);
    OnInitDialog();
}

CMainDialog::~CMainDialog() = default;

void CMainDialog::OnInitDialog()
{
    IDevice& device = m_app.device();
    device.systemPower().requestFullOn();
    m_app.storage().LoadAlarms(
        [this](std::unique_ptr<CAlarm> alarm) { m_alarms.add(std::move(alarm)); });

    if (!m_socketPath.empty()) {
        m_server = std::make_unique<WakeUpServer>(QString::fromStdString(m_socketPath));
        connect(m_server.get(), &WakeUpServer::bringToFrontRequested, this,
                &CMainDialog::bringToFront);
        connect(m_server.get(), &WakeUpServer::wakeUpRequested, this, &CMainDialog::postAlarmDue);
        connect(m_server.get(), &WakeUpServer::refused, this,
                [this](const QString& why) { appendLog(QStringLiteral("refused %1").arg(why)); });
        if (!m_server->listen())
            appendLog(QStringLiteral("later starts cannot reach this window: %1")
                          .arg(m_server->errorString()));
    }

    const std::string problem = device.notifications().problem();
    if (!problem.empty())
        appendLog(QString::fromStdString(problem));
    refreshSummary();
    appendLog(QStringLiteral("ready"));

    const StartCommand& command = m_app.startCommand();
    if (command.kind == StartCommand::Kind::Alarm)
        postAlarmDue(command.keyNumber);
}

void CMainDialog::postAlarmDue(int parameter)
{
    QMetaObject::invokeMethod(this, "OnAlarmDue", Qt::QueuedConnection, Q_ARG(int, parameter));
}

void CMainDialog::OnAlarmDue(int parameter)
{
    if (parameter == -1) {
        m_app.rescheduleAll();
        appendLog(QStringLiteral("wake-up: reschedule"));
        return;
    }
    const std::string key = std::to_string(parameter);
    CAlarm* alarm = m_alarms.findByKeyName(key);
    if (!alarm) {
        appendLog(QStringLiteral("wake-up: no alarm %1").arg(QString::fromStdString(key)));
        return;
    }
    appendLog(QStringLiteral("wake-up: ring %1 \"%2\"")
                  .arg(QString::fromStdString(key), QString::fromStdString(alarm->GetTitle())));
    bringToFront();
    // The alarm has rung: a one-shot alarm ends deactivated, a repeating one is set for its
    // next day.
    DeactivateAlarm(*alarm);
    if (alarm->GetWeekDays() != 0)
        ActivateAlarm(*alarm);
    refreshSummary();
}

void CMainDialog::ActivateAlarm(CAlarm& alarm)
{
    alarm.SetActivated(1);
    m_app.storage().SaveAlarm(alarm);
    m_app.rescheduleAll();
}

void CMainDialog::DeactivateAlarm(CAlarm& alarm)
{
    alarm.SetActivated(0);
    m_app.storage().SaveAlarm(alarm);
    m_app.rescheduleAll();
}

void CMainDialog::bringToFront()
{
    showNormal();
    raise();
    activateWindow();
}

void CMainDialog::appendLog(const QString& line)
{
    m_log->appendPlainText(line);
    std::cerr << "quellor: " << line.toStdString() << std::endl;
}

void CMainDialog::refreshSummary()
{
    std::size_t active = 0;
    for (std::size_t i = 0; i < m_alarms.count(); ++i)
        active += m_alarms.at(i)->IsActivated() ? 1 : 0;
    const std::size_t count = m_alarms.count();
    m_summary->setText((count == 1 ? QStringLiteral("%1 alarm, %2 active.")
                                   : QStringLiteral("%1 alarms, %2 active."))
                           .arg(count)
                           .arg(active));
}

} // namespace quellor
