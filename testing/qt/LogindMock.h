/*
 * Sets up a throwaway system bus for one test. It checks that dbus-daemon and the dbusmock module
 * exist and writes a bus config that allows everything on a socket in a temporary folder. It then
 * starts the daemon, reads the address the daemon prints, and starts dbusmock's logind template
 * against that address, polling until login1 is registered. A step that fails records its reason
 * and stops, so a test checks ok() and can skip with problem(). The other methods drive the mock
 * over this object's own named connection: they add sessions that record SetBrightness calls, and
 * they read back those calls and the inhibitors.
 */
#pragma once

#include "testing/TestSupport.h"
#include "testing/qt/ProcessLines.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>

#include <fstream>
#include <string>
#include <tuple>
#include <vector>

namespace quellor::test {

// A private system bus with python3-dbusmock's logind on it, started for one test. The test
// talks to it on its own connection; the code under test gets the bus address.
class LogindMock {
public:
    LogindMock()
    {
        // Checked first so that a machine without the daemon gives a readable reason rather than a
        // failed start.
        if (!QFileInfo(QStringLiteral("/usr/bin/dbus-daemon")).isExecutable()) {
            m_problem = "dbus-daemon is not installed (scripts/setup.sh installs it)";
            return;
        }
        // Importing the module shows whether python3-dbusmock is present; a crash or a non-zero
        // exit means the import failed.
        QProcess probe;
        probe.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-c"), QStringLiteral("import dbusmock")});
        if (!probe.waitForFinished() || probe.exitStatus() != QProcess::NormalExit ||
            probe.exitCode() != 0) {
            m_problem = "python3-dbusmock is not installed (scripts/setup.sh installs it)";
            return;
        }
        std::string config = m_dir.file("bus.conf");
        // The policy lets any user own names, send and receive, so the mock can take login1 and
        // the test can call it with no further setup.
        std::ofstream(config)
            << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
               "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig><type>system</type>"
            << "<listen>unix:path=" << m_dir.file("system_bus_socket") << "</listen>"
            << "<auth>EXTERNAL</auth><policy context=\"default\">"
               "<allow user=\"*\"/><allow own=\"*\"/><allow send_destination=\"*\"/>"
               "<allow receive_sender=\"*\"/></policy></busconfig>\n";
        m_bus.setStandardErrorFile(QProcess::nullDevice());
        // --print-address=1 makes the daemon write its address on standard output, the only line
        // read from it; --nofork keeps the daemon as this QProcess's child.
        m_bus.start(QStringLiteral("/usr/bin/dbus-daemon"),
                    {QStringLiteral("--config-file=") + QString::fromStdString(config),
                     QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        // ReadLine waits up to 10 s for the address; an empty line also counts as a failed start.
        if (!ReadLine(m_bus, m_address, 10000) || m_address.empty()) {
            m_problem = "dbus-daemon did not start";
            return;
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // dbusmock's --system joins the bus named by DBUS_SYSTEM_BUS_ADDRESS, so the mock lands on
        // the private bus and not the machine's.
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
                           QString::fromStdString(m_address));
        m_mock.setProcessEnvironment(environment);
        m_mock.setStandardOutputFile(QProcess::nullDevice());
        m_mock.setStandardErrorFile(QProcess::nullDevice());
        m_mock.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                      QStringLiteral("--template"), QStringLiteral("logind")});
        // The connection name carries this object's address, so two mocks alive at once keep
        // separate connections.
        m_name = QStringLiteral("quellor-test-bus-%1").arg(reinterpret_cast<quintptr>(this));
        QDBusConnection bus =
            QDBusConnection::connectToBus(QString::fromStdString(m_address), m_name);
        // The mock has up to 20 s to claim login1, checked about every 50 ms.
        const QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired()) {
            if (bus.interface()->isServiceRegistered("org.freedesktop.login1"))
                return;
            // Waiting for its end is the pause between two looks.
            if (m_mock.waitForFinished(50) || m_mock.state() == QProcess::NotRunning) {
                m_problem = "the logind mock exited at start";
                return;
            }
        }
        m_problem = "the logind mock did not appear on the bus within 20 s";
    }
    ~LogindMock()
    {
        // The name is set only once the bus has started. The named connection is dropped here so
        // that it does not outlive the daemon.
        if (!m_name.isEmpty())
            QDBusConnection::disconnectFromBus(m_name);
    }

    bool ok() const { return m_problem.empty(); }
    const std::string& problem() const { return m_problem; }
    const std::string& address() const { return m_address; }

    // Adds a session whose SetBrightness calls are recorded.
    void addSession(const QString& id)
    {
        // dbusmock's AddSession takes the session id, seat, uid, user name and active flag.
        call("/org/freedesktop/login1", "org.freedesktop.DBus.Mock", "AddSession",
             {id, QStringLiteral("seat0"), 1000u, QStringLiteral("alarm"), true});
        // AddMethod gives the session SetBrightness with input signature ssu, no output and empty
        // code, so dbusmock only records each call.
        call(sessionPath(id), "org.freedesktop.DBus.Mock", "AddMethod",
             {QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("SetBrightness"),
              QStringLiteral("ssu"), QString(), QString()});
    }

    static QString sessionPath(const QString& id)
    {
        return QStringLiteral("/org/freedesktop/login1/session/") + id;
    }

    // SetBrightness calls the session received: subsystem, device, value.
    std::vector<std::tuple<std::string, std::string, unsigned>> brightnessCalls(const QString& id)
    {
        std::vector<std::tuple<std::string, std::string, unsigned>> out;
        // GetMethodCalls answers with an array of (timestamp, arguments) structures, each argument
        // a variant.
        QDBusMessage reply = call(sessionPath(id), "org.freedesktop.DBus.Mock", "GetMethodCalls",
                                  {QStringLiteral("SetBrightness")});
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return out;
        const QDBusArgument arg = reply.arguments().first().value<QDBusArgument>();
        arg.beginArray();
        while (!arg.atEnd()) {
            qulonglong time = 0;
            QVariantList args;
            arg.beginStructure();
            // The timestamp is read only to step past it.
            arg >> time;
            arg.beginArray();
            while (!arg.atEnd()) {
                QDBusVariant v;
                arg >> v;
                args << v.variant();
            }
            arg.endArray();
            arg.endStructure();
            // Entries that do not hold exactly three arguments are left out.
            if (args.size() == 3)
                out.emplace_back(args[0].toString().toStdString(), args[1].toString().toStdString(),
                                 args[2].toUInt());
        }
        arg.endArray();
        return out;
    }

    // The inhibitors logind holds: what, who, why and mode of each.
    std::vector<std::vector<std::string>> inhibitors()
    {
        std::vector<std::vector<std::string>> out;
        QDBusMessage reply =
            call("/org/freedesktop/login1", "org.freedesktop.login1.Manager", "ListInhibitors", {});
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return out;
        const QDBusArgument arg = reply.arguments().first().value<QDBusArgument>();
        arg.beginArray();
        while (!arg.atEnd()) {
            QString what, who, why, mode;
            uint uid = 0, pid = 0;
            arg.beginStructure();
            // Each ListInhibitors entry is what, who, why, mode, uid and pid; uid and pid are read
            // to move past them, not returned.
            arg >> what >> who >> why >> mode >> uid >> pid;
            arg.endStructure();
            out.push_back(
                {what.toStdString(), who.toStdString(), why.toStdString(), mode.toStdString()});
        }
        arg.endArray();
        return out;
    }

private:
    QDBusMessage call(const QString& path, const QString& interface, const QString& method,
                      const QVariantList& args)
    {
        QDBusMessage msg =
            QDBusMessage::createMethodCall("org.freedesktop.login1", path, interface, method);
        msg.setArguments(args);
        // Blocks for up to 5 s. A timeout or D-Bus error comes back as an error message, which
        // brightnessCalls and inhibitors treat as no data.
        return QDBusConnection(m_name).call(msg, QDBus::Block, 5000);
    }

    TempDir m_dir;
    std::string m_address;
    // Both end with the mock: killed when it is destroyed.
    QProcess m_bus;
    QProcess m_mock;
    QString m_name;
    std::string m_problem;
};

} // namespace quellor::test
