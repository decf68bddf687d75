#include "ui/main/MainDialog.h"

#include "core/StartCommand.h"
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
        [this](std::unique_ptr<CAlarm> alarm) { m_alarms.Add(std::move(alarm)); });

    if (!m_socketPath.empty()) {
        m_server = std::make_unique<WakeUpServer>(QString::fromStdString(m_socketPath));
        connect(m_server.get(), &WakeUpServer::bringToFrontRequested, this,
                &CMainDialog::BringToFront);
        connect(m_server.get(), &WakeUpServer::wakeUpRequested, this, &CMainDialog::PostAlarmDue);
        connect(m_server.get(), &WakeUpServer::refused, this,
                [this](const QString& why) { Log(QStringLiteral("refused %1").arg(why)); });
        if (!m_server->listen())
            Log(QStringLiteral("later starts cannot reach this window: %1")
                    .arg(m_server->errorString()));
    }

    const std::string problem = device.notifications().problem();
    if (!problem.empty())
        Log(QString::fromStdString(problem));
    RefreshSummary();
    Log(QStringLiteral("ready"));

    const StartCommand command = ClassifyCommandLine(m_app.commandLine());
    if (command.kind == StartCommand::Kind::Alarm)
        PostAlarmDue(command.keyNumber);
}

void CMainDialog::PostAlarmDue(int parameter)
{
    QMetaObject::invokeMethod(this, "OnAlarmDue", Qt::QueuedConnection, Q_ARG(int, parameter));
}

void CMainDialog::OnAlarmDue(int parameter)
{
    if (parameter == -1) {
        m_app.RescheduleAll();
        Log(QStringLiteral("wake-up: reschedule"));
        return;
    }
    const std::string key = std::to_string(parameter);
    CAlarm* alarm = m_alarms.FindByKeyName(key);
    if (!alarm) {
        Log(QStringLiteral("wake-up: no alarm %1").arg(QString::fromStdString(key)));
        return;
    }
    Log(QStringLiteral("wake-up: ring %1 \"%2\"")
            .arg(QString::fromStdString(key), QString::fromStdString(alarm->GetTitle())));
    BringToFront();
    // The alarm has rung: a one-shot alarm ends deactivated, a repeating one is set for its
    // next day.
    DeactivateAlarm(*alarm);
    if (alarm->GetWeekDays() != 0)
        ActivateAlarm(*alarm);
    RefreshSummary();
}

void CMainDialog::ActivateAlarm(CAlarm& alarm)
{
    alarm.SetActivated(1);
    m_app.storage().SaveAlarm(alarm);
    m_app.RescheduleAll();
}

void CMainDialog::DeactivateAlarm(CAlarm& alarm)
{
    alarm.SetActivated(0);
    m_app.storage().SaveAlarm(alarm);
    m_app.RescheduleAll();
}

void CMainDialog::BringToFront()
{
    showNormal();
    raise();
    activateWindow();
}

void CMainDialog::Log(const QString& line)
{
    m_log->appendPlainText(line);
    std::cerr << "quellor: " << line.toStdString() << std::endl;
}

void CMainDialog::RefreshSummary()
{
    std::size_t active = 0;
    for (std::size_t i = 0; i < m_alarms.GetCount(); ++i)
        active += m_alarms.GetAt(i)->IsActivated() ? 1 : 0;
    const std::size_t count = m_alarms.GetCount();
    m_summary->setText((count == 1 ? QStringLiteral("%1 alarm, %2 active.")
                                   : QStringLiteral("%1 alarms, %2 active."))
                           .arg(count)
                           .arg(active));
}

} // namespace quellor
