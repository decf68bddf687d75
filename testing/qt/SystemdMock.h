#pragma once

// python3-dbusmock's systemd template on a private session bus, for the tests and benchmarks of
// the notifications on systemd. The template lacks unit listing and unit properties; this adds
// a ListUnitsByPatterns that builds unit objects from the StartTransientUnit, StopUnit and
// ResetFailedUnit calls the mock has seen, a StartedUnits that reports those calls as JSON, and
// RefuseWake, after which the mock fails every timer that asks to wake the system, as a user
// manager without that permission does. The mock logs every call it answers to a file, one line
// each, so that callers can count them.

#include "testing/TestSupport.h"
#include "testing/qt/ProcessLines.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QString>
#include <QThread>
#include <QVariantMap>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdlib.h>
#include <string>
#include <vector>

namespace quellor::test {

class SystemdMock {
public:
    static constexpr const char* kPython = "/usr/bin/python3";

    // Starts the private bus and connects to it; false with the reason when that is impossible
    // here.
    bool startBus(std::string& why)
    {
        if (!std::filesystem::exists("/usr/bin/dbus-daemon") || !std::filesystem::exists(kPython)) {
            why = "dbus-daemon or python3 is not installed";
            return false;
        }
        m_bus = std::make_unique<QProcess>();
        m_bus->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_bus->start(QStringLiteral("/usr/bin/dbus-daemon"),
                     {QStringLiteral("--session"), QStringLiteral("--nofork"),
                      QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
        if (!ReadLine(*m_bus, m_address, 10000)) {
            why = "the private bus did not start";
            return false;
        }
        m_connection = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(
            QString::fromStdString(m_address), QStringLiteral("systemd-mock")));
        if (!m_connection->isConnected()) {
            why = "cannot connect to the private bus";
            return false;
        }
        return true;
    }

    ~SystemdMock()
    {
        stopManager();
        if (m_connection) {
            m_connection.reset();
            QDBusConnection::disconnectFromBus(QStringLiteral("systemd-mock"));
        }
        if (m_bus)
            end(*m_bus);
    }

    // Starts the mock manager, reporting `version` when given; false with the reason when it
    // does not come up.
    bool startManager(std::string& why, const char* version = nullptr)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QString::fromStdString(m_address));
        m_mock = std::make_unique<QProcess>();
        m_mock->setProcessEnvironment(environment);
        m_mock->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_mock->setStandardOutputFile(QProcess::nullDevice());
        m_mock->start(QString::fromLatin1(kPython),
                      {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--session"),
                       QStringLiteral("--template"), QStringLiteral("systemd"),
                       QStringLiteral("-l"), QString::fromStdString(m_logDir.file("calls.log"))});
        QElapsedTimer waited;
        waited.start();
        while (!m_connection->interface()->isServiceRegistered(kService)) {
            if (waited.elapsed() > 20000) {
                why = "the systemd mock did not come up";
                return false;
            }
            QThread::msleep(20);
        }
        if (!addMethod("ListUnitsByPatterns", "asas", "a(ssssssouso)", kListUnits, true, why) ||
            !addMethod("ResetFailedUnit", "s", "", "", true, why) ||
            !addMethod("StartedUnits", "", "s", kStartedUnits, false, why) ||
            !addMethod("RefuseWake", "", "", "self.refuse_wake = True", false, why))
            return false;
        if (version) {
            QDBusMessage call = mockCall("UpdateProperties");
            call << QStringLiteral("org.freedesktop.systemd1.Manager")
                 << QVariantMap{{QStringLiteral("Version"), QString::fromLatin1(version)}};
            if (m_connection->call(call).type() != QDBusMessage::ReplyMessage) {
                why = "cannot set the mock's version";
                return false;
            }
        }
        return true;
    }

    // Ends the mock manager and waits until its name has left the bus.
    void stopManager()
    {
        if (!m_mock)
            return;
        end(*m_mock);
        m_mock.reset();
        QElapsedTimer waited;
        waited.start();
        while (m_connection && m_connection->interface()->isServiceRegistered(kService) &&
               waited.elapsed() < 10000)
            QThread::msleep(20);
    }

    QDBusConnection& connection() { return *m_connection; }
    const std::string& address() const { return m_address; }

    // Makes the manager fail every timer that asks to wake the system.
    bool refuseWake() { return callMock("RefuseWake").type() == QDBusMessage::ReplyMessage; }

    // Every StartTransientUnit ({"name", "mode", "props", "aux"}) and StopUnit ({"stopped"})
    // call so far, in order.
    QJsonArray unitCalls()
    {
        QDBusReply<QString> reply = callMock("StartedUnits");
        return QJsonDocument::fromJson(reply.value().toUtf8()).array();
    }

    // The number of calls logged so far; calls since then come from callsSince.
    std::size_t callMark() { return loggedCalls().size(); }
    // The calls the manager answered since `mark`, each as "Method args" or "Get path prop".
    std::vector<std::string> callsSince(std::size_t mark)
    {
        std::vector<std::string> calls = loggedCalls();
        calls.erase(calls.begin(), calls.begin() + static_cast<long>(std::min(mark, calls.size())));
        return calls;
    }

private:
    static inline const QString kService = QStringLiteral("org.freedesktop.systemd1");

    static constexpr const char* kListUnits = R"PY(
import dbus, fnmatch
calls = self.GetCalls()
seen = getattr(self, 'seen', 0)
self.seen = len(calls)
if not hasattr(self, 'live'):
    self.live = {}
for _ts, method, margs in calls[seen:]:
    if method == 'StartTransientUnit':
        self.live[str(margs[0])] = (margs[2], margs[3])
    elif method in ('StopUnit', 'ResetFailedUnit'):
        self.live.pop(str(margs[0]), None)
def esc(n):
    return ''.join(c if c.isalnum() else '_%02x' % ord(c) for c in n)
for name in list(self.units):
    if name.endswith('.timer') and name not in self.live:
        for unit in (name, getattr(self, 'services', {}).get(name)):
            if unit and unit in self.units:
                self.RemoveObject(self.units.pop(unit))
ret = []
for name, (props, aux) in sorted(self.live.items()):
    p = dict((str(k), v) for k, v in props)
    failed = getattr(self, 'refuse_wake', False) and bool(p.get('WakeSystem', False))
    state = 'failed' if failed else 'active'
    path = '/org/freedesktop/systemd1/unit/' + esc(name)
    if name not in self.units:
        svc = str(aux[0][0]) if aux else name.replace('.timer', '.service')
        self.AddObject(path, 'org.freedesktop.systemd1.Unit',
                       {'Id': name, 'LoadState': 'loaded', 'ActiveState': state,
                        'Description': str(p.get('Description', name))}, [])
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
        if not hasattr(self, 'services'):
            self.services = {}
        self.services[name] = svc
    if args[0] and state not in args[0]:
        continue
    matched = not args[1]
    for pattern in args[1]:
        matched = matched or fnmatch.fnmatchcase(name, pattern)
    if not matched:
        continue
    ret.append((name, str(p.get('Description', name)), 'loaded', state,
                'failed' if failed else 'waiting', '', dbus.ObjectPath(path),
                dbus.UInt32(0), '', dbus.ObjectPath('/')))
)PY";

    static constexpr const char* kStartedUnits = R"PY(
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

    QDBusMessage mockCall(const char* method)
    {
        return QDBusMessage::createMethodCall(kService, QStringLiteral("/org/freedesktop/systemd1"),
                                              QStringLiteral("org.freedesktop.DBus.Mock"),
                                              QString::fromLatin1(method));
    }
    QDBusMessage callMock(const char* method) { return m_connection->call(mockCall(method)); }
    bool addMethod(const char* name, const char* in, const char* out, const char* code,
                   bool manager, std::string& why)
    {
        QDBusMessage call = mockCall("AddMethod");
        call << (manager ? QStringLiteral("org.freedesktop.systemd1.Manager")
                         : QStringLiteral("org.freedesktop.DBus.Mock"))
             << QString::fromLatin1(name) << QString::fromLatin1(in) << QString::fromLatin1(out)
             << QString::fromLatin1(code);
        QDBusMessage reply = m_connection->call(call);
        if (reply.type() != QDBusMessage::ReplyMessage) {
            why = "cannot add " + std::string(name) + ": " + reply.errorMessage().toStdString();
            return false;
        }
        return true;
    }
    // The log's lines of answered calls: signals the mock sends and the mock's own interface
    // are left out.
    std::vector<std::string> loggedCalls()
    {
        std::vector<std::string> calls;
        std::ifstream in(m_logDir.file("calls.log"));
        std::string line;
        while (std::getline(in, line)) {
            const auto space = line.find(' ');
            std::string call = space == std::string::npos ? line : line.substr(space + 1);
            if (call.rfind("emit ", 0) == 0 || call.find(" raised: ") != std::string::npos ||
                call.rfind("StartedUnits", 0) == 0 || call.rfind("RefuseWake", 0) == 0)
                continue;
            // The mock answers Get by way of its own GetAll, which it logs as well.
            if (call.rfind("GetAll ", 0) == 0 && !calls.empty() &&
                calls.back().rfind("Get " + call.substr(7) + ".", 0) == 0)
                continue;
            calls.push_back(call);
        }
        return calls;
    }

    static void end(QProcess& process)
    {
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    TempDir m_logDir;
    std::unique_ptr<QProcess> m_bus, m_mock;
    std::unique_ptr<QDBusConnection> m_connection;
    std::string m_address;
};

} // namespace quellor::test
