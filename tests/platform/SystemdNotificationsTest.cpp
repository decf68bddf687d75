// The systemd user manager's side of the notifications, against python3-dbusmock's systemd
// template on a private bus. The template lacks unit listing and unit properties; the test adds
// a ListUnitsByPatterns that builds unit objects from the StartTransientUnit and StopUnit calls
// the mock has seen, and a StartedUnits that reports those calls as JSON.

#include "platform/linux/SystemdNotifications.h"
#include "core/Scheduler.h"
#include "platform/linux/SystemdTypes.h"
#include "platform/sim/SimDevice.h"
#include "testing/TestSupport.h"
#include "testing/qt/ProcessLines.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>

#include <filesystem>

using namespace quellor;

namespace {

const char* const kPython = "/usr/bin/python3";
constexpr std::int64_t kInstant = 1797402600; // 2026-12-16 06:30:00 UTC

const char* const kListUnits = R"PY(
import dbus
live = {}
for _ts, method, margs in self.GetCalls():
    if method == 'StartTransientUnit':
        live[str(margs[0])] = (margs[2], margs[3])
    elif method == 'StopUnit':
        live.pop(str(margs[0]), None)
def esc(n):
    return ''.join(c if c.isalnum() else '_%02x' % ord(c) for c in n)
ret = []
for name, (props, aux) in sorted(live.items()):
    path = '/org/freedesktop/systemd1/unit/' + esc(name)
    if path not in objects:
        p = dict((str(k), v) for k, v in props)
        svc = str(aux[0][0]) if aux else name.replace('.timer', '.service')
        self.AddObject(path, 'org.freedesktop.systemd1.Unit',
                       {'Id': name, 'LoadState': 'loaded', 'ActiveState': 'active'}, [])
        cal = [('OnCalendar', str(p['OnCalendar']), dbus.UInt64(0))] if 'OnCalendar' in p else []
        objects[path].AddProperties('org.freedesktop.systemd1.Timer', {
            'Unit': svc,
            'TimersCalendar': dbus.Array(cal, signature='(sst)'),
            'OnClockChange': dbus.Boolean(bool(p.get('OnClockChange', False))),
            'NextElapseUSecRealtime': dbus.UInt64(0)})
        self.units[name] = path
        sp = dict((str(k), v) for k, v in aux[0][1]) if aux else {}
        execs = [(str(c[0]), [str(x) for x in c[1]], bool(c[2]), dbus.UInt64(0), dbus.UInt64(0),
                  dbus.UInt64(0), dbus.UInt64(0), dbus.UInt32(0), dbus.Int32(0), dbus.Int32(0))
                 for c in sp.get('ExecStart', [])]
        spath = '/org/freedesktop/systemd1/unit/' + esc(svc)
        self.AddObject(spath, 'org.freedesktop.systemd1.Unit',
                       {'Id': svc, 'LoadState': 'loaded', 'ActiveState': 'inactive'}, [])
        objects[spath].AddProperties('org.freedesktop.systemd1.Service',
                                     {'ExecStart': dbus.Array(execs, signature='(sasbttttuii)')})
        self.units[svc] = spath
    ret.append((name, 'unit', 'loaded', 'active', 'waiting', '', dbus.ObjectPath(path),
                dbus.UInt32(0), '', dbus.ObjectPath('/')))
)PY";

const char* const kStartedUnits = R"PY(
import json
out = []
for _ts, method, margs in self.GetCalls():
    if method == 'StartTransientUnit':
        out.append({'name': str(margs[0]), 'mode': str(margs[1]),
                    'props': dict((str(k), v) for k, v in margs[2]),
                    'aux': [[str(n), dict((str(k), v) for k, v in ps)] for n, ps in margs[3]]})
    elif method == 'StopUnit':
        out.append({'stopped': str(margs[0])})
ret = json.dumps(out, default=str)
)PY";

// A private session bus with the mock on it, and a connection of this process to it.
class SystemdMockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists("/usr/bin/dbus-daemon") || !std::filesystem::exists(kPython))
            GTEST_SKIP() << "dbus-daemon or python3 is not installed";
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "quellor_tests";
            static char* argv[] = {name, nullptr};
            m_app = std::make_unique<QCoreApplication>(argc, argv);
        }
        m_bus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_bus.start(QStringLiteral("/usr/bin/dbus-daemon"),
                    {QStringLiteral("--session"), QStringLiteral("--nofork"),
                     QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
        std::string address;
        ASSERT_TRUE(quellor::test::ReadLine(m_bus, address, 10000))
            << "the private bus did not start";
        m_connection = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(
            QString::fromStdString(address), QStringLiteral("systemd-mock")));
        ASSERT_TRUE(m_connection->isConnected());
        m_address = address;
    }
    void TearDown() override
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("systemd-mock"));
        m_connection.reset();
    }

    void StartMock(const char* version = nullptr)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QString::fromStdString(m_address));
        m_mock = std::make_unique<QProcess>();
        m_mock->setProcessEnvironment(environment);
        m_mock->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_mock->setStandardOutputFile(QProcess::nullDevice());
        m_mock->start(QString::fromLatin1(kPython),
                      {QStringLiteral("-m"), QStringLiteral("dbusmock"),
                       QStringLiteral("--session"), QStringLiteral("--template"),
                       QStringLiteral("systemd")});
        QElapsedTimer waited;
        waited.start();
        while (!m_connection->interface()->isServiceRegistered(
            QStringLiteral("org.freedesktop.systemd1"))) {
            ASSERT_LT(waited.elapsed(), 20000) << "the systemd mock did not come up";
            QThread::msleep(20);
        }
        AddMethod("ListUnitsByPatterns", "asas", "a(ssssssouso)", kListUnits, true);
        AddMethod("StartedUnits", "", "s", kStartedUnits, false);
        if (version) {
            QDBusMessage call = MockCall("UpdateProperties");
            call << QStringLiteral("org.freedesktop.systemd1.Manager")
                 << QVariantMap{{QStringLiteral("Version"), QString::fromLatin1(version)}};
            ASSERT_EQ(m_connection->call(call).type(), QDBusMessage::ReplyMessage);
        }
    }
    QDBusMessage MockCall(const char* method)
    {
        return QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.systemd1"), QStringLiteral("/org/freedesktop/systemd1"),
            QStringLiteral("org.freedesktop.DBus.Mock"), QString::fromLatin1(method));
    }
    void AddMethod(const char* name, const char* in, const char* out, const char* code,
                   bool manager)
    {
        QDBusMessage call = MockCall("AddMethod");
        call << (manager ? QStringLiteral("org.freedesktop.systemd1.Manager")
                         : QStringLiteral("org.freedesktop.DBus.Mock"))
             << QString::fromLatin1(name) << QString::fromLatin1(in) << QString::fromLatin1(out)
             << QString::fromLatin1(code);
        QDBusMessage reply = m_connection->call(call);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }
    QJsonArray Calls()
    {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.systemd1"), QStringLiteral("/org/freedesktop/systemd1"),
            QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("StartedUnits"));
        QDBusReply<QString> reply = m_connection->call(call);
        EXPECT_TRUE(reply.isValid()) << reply.error().message().toStdString();
        return QJsonDocument::fromJson(reply.value().toUtf8()).array();
    }

    std::unique_ptr<QCoreApplication> m_app;
    QProcess m_bus;
    std::unique_ptr<QProcess> m_mock; // one per StartMock
    std::unique_ptr<QDBusConnection> m_connection;
    std::string m_address;
};

NotificationTrigger AlarmTrigger(const std::string& exe, const std::string& key, std::int64_t when)
{
    NotificationTrigger t;
    t.type = NotificationTrigger::Type::Time;
    t.application = exe;
    t.arguments = key;
    t.startInstant = when;
    return t;
}

} // namespace

TEST_F(SystemdMockTest, TimeTriggerIsOneTransientTimerAndServicePair)
{
    StartMock();
    SystemdNotifications notifications(*m_connection);
    EXPECT_EQ(notifications.problem(), "");
    const std::string exe = "/opt/My Apps/quellor";
    // 2026-12-16 06:30:00 UTC
    auto handle = notifications.set(AlarmTrigger(exe, "3456031", kInstant));
    ASSERT_TRUE(handle);

    QJsonArray calls = Calls();
    ASSERT_EQ(calls.size(), 1);
    QJsonObject call = calls[0].toObject();
    const QString base = QStringLiteral("quellor-alarm-%1").arg(*handle);
    EXPECT_EQ(call["name"].toString(), base + ".timer");
    QJsonObject props = call["props"].toObject();
    EXPECT_EQ(props["OnCalendar"].toString(), "2026-12-16 06:30:00 UTC");
    EXPECT_EQ(props["AccuracyUSec"].toInt(), 1000000);
    EXPECT_EQ(props["RemainAfterElapse"].toInt(), 0) << "the timer goes away after it fired";
    EXPECT_FALSE(props.contains("WakeSystem")) << "version 246 cannot wake from a user timer";
    QJsonArray aux = call["aux"].toArray();
    ASSERT_EQ(aux.size(), 1);
    EXPECT_EQ(aux[0].toArray()[0].toString(), base + ".service");
    QJsonObject service = aux[0].toArray()[1].toObject();
    EXPECT_EQ(QJsonDocument(service["ExecStart"].toArray()).toJson(QJsonDocument::Compact),
              R"([["/opt/My Apps/quellor",["/opt/My Apps/quellor","3456031"],0]])");

    // Listed back with its program, argument and time.
    auto handles = notifications.handles();
    ASSERT_EQ(handles, std::vector<NotificationHandle>{*handle});
    auto info = notifications.info(*handle);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->trigger.application, exe);
    EXPECT_EQ(info->trigger.arguments, "3456031");
    EXPECT_EQ(info->trigger.startInstant, kInstant);
    EXPECT_TRUE(notifications.clear(*handle));
    EXPECT_TRUE(notifications.handles().empty());
}

TEST_F(SystemdMockTest, WakeSystemOnlyWhereTheManagerAcceptsIt)
{
    for (const char* version : {"v253", "v254", "255.4-1"}) {
        StartMock(version);
        SystemdNotifications notifications(*m_connection);
        ASSERT_TRUE(notifications.set(AlarmTrigger("/usr/bin/quellor", "128", kInstant)));
        QJsonObject props = Calls().last().toObject()["props"].toObject();
        EXPECT_EQ(props.contains("WakeSystem"), std::string(version) != "v253") << version;
        m_mock.reset();
        QElapsedTimer waited;
        waited.start();
        while (m_connection->interface()->isServiceRegistered(
                   QStringLiteral("org.freedesktop.systemd1")) &&
               waited.elapsed() < 10000)
            QThread::msleep(20);
    }
}

TEST_F(SystemdMockTest, RescheduleReplacesItsOwnTimersAndLeavesOthers)
{
    StartMock();
    // Another program's timer whose command also names Quellor: listed, never stopped.
    {
        using namespace quellor::systemd;
        registerTypes();
        ExecCommandList exec{{QStringLiteral("/usr/bin/QuellorBackup"),
                              {QStringLiteral("/usr/bin/QuellorBackup")},
                              false}};
        PropertyList timer{{QStringLiteral("OnCalendar"), QDBusVariant(QStringLiteral("daily"))}};
        AuxUnitList aux{{QStringLiteral("backup.service"),
                         {{QStringLiteral("ExecStart"), QDBusVariant(QVariant::fromValue(exec))}}}};
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.systemd1"), QStringLiteral("/org/freedesktop/systemd1"),
            QStringLiteral("org.freedesktop.systemd1.Manager"),
            QStringLiteral("StartTransientUnit"));
        call << QStringLiteral("backup.timer") << QStringLiteral("fail")
             << QVariant::fromValue(timer) << QVariant::fromValue(aux);
        ASSERT_EQ(m_connection->call(call).type(), QDBusMessage::ReplyMessage);
    }
    SimDevice device;
    quellor::test::TzGuard tz("Europe/Berlin");
    device.simClock().set(quellor::test::Local(2026, 12, 16, 6, 0));
    CStorage storage(device.registry(), device.clock());
    storage.WriteAlarmInt("3456031", "activated", 1);
    storage.WriteAlarmInt("2304000", "activated", 0);
    SystemdNotifications notifications(*m_connection);
    Reschedule(storage, notifications, device.clock(), "/usr/bin/quellor");
    Reschedule(storage, notifications, device.clock(), "/usr/bin/quellor");

    auto handles = notifications.handles();
    ASSERT_EQ(handles.size(), 3u);
    std::map<std::string, std::string> pending;
    for (auto h : handles) {
        auto info = notifications.info(h);
        ASSERT_TRUE(info);
        pending[info->trigger.application + " " + info->trigger.arguments] =
            info->trigger.type == NotificationTrigger::Type::Event ? "time-change" : "time";
    }
    EXPECT_EQ(pending,
              (std::map<std::string, std::string>{{"/usr/bin/quellor reinit", "time-change"},
                                                  {"/usr/bin/quellor 3456031", "time"},
                                                  {"/usr/bin/QuellorBackup ", "time"}}));
    int stops = 0, starts = 0;
    for (const auto& c : Calls()) {
        stops += c.toObject().contains("stopped");
        starts += c.toObject().contains("name");
        if (c.toObject()["name"].toString().startsWith("quellor-timechange-")) {
            QJsonObject p = c.toObject()["props"].toObject();
            EXPECT_EQ(p["OnClockChange"].toInt(), 1);
            EXPECT_EQ(p["OnTimezoneChange"].toInt(), 1);
        }
    }
    EXPECT_EQ(starts, 5);
    EXPECT_EQ(stops, 2) << "the second run stopped exactly the first run's two timers";
}

TEST_F(SystemdMockTest, NoManagerIsReportedAndNothingIsSet)
{
    SystemdNotifications notifications(*m_connection); // the bus runs, the manager does not
    EXPECT_NE(notifications.problem().find("alarms cannot ring while Quellor is closed"),
              std::string::npos);
    EXPECT_FALSE(notifications.set(AlarmTrigger("/usr/bin/quellor", "128", kInstant)));
    EXPECT_TRUE(notifications.handles().empty());
}
