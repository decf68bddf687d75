// Alarm notices through org.freedesktop.Notifications, against python3-dbusmock's notification
// daemon on a private session bus.

#include "platform/linux/FreedesktopNotices.h"
#include "testing/ChildProcess.h"
#include "testing/qt/QtTestApp.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace quellor {
namespace {

// One interpreter path serves both the checks in SetUp and the start of the mock daemon.
constexpr const char* kPython = "/usr/bin/python3";

// One recorded call on the mock, with its arguments taken out of their D-Bus variants.
struct Call {
    QString method;
    QVariantList args;
};

// Each test gets its own dbus-daemon and a connection to it. The notification mock starts only in
// tests that call StartDaemon, so the other tests see a bus without the service.
class NoticeDaemonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists("/usr/bin/dbus-daemon") || !std::filesystem::exists(kPython))
            GTEST_SKIP() << "dbus-daemon or python3 is not installed";
        if (std::system("/usr/bin/python3 -c 'import dbusmock' >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "python3-dbusmock is not installed (scripts/setup.sh installs it)";
        test::EnsureQtApplication();
        m_bus = std::make_unique<test::ChildProcess>(std::vector<std::string>{
            "/usr/bin/dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"});
        // --print-address=1 makes the daemon write its address to standard output, read here as
        // the first line within ten seconds.
        ASSERT_TRUE(m_bus->readLine(m_address, 10000)) << "the private bus did not start";
        // The connection has a name so that TearDown can drop it by that name. Qt hands back an
        // existing connection of the same name, which would otherwise tie the next test to an old
        // bus.
        m_connection = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(
            QString::fromStdString(m_address), QStringLiteral("notice-test")));
        ASSERT_TRUE(m_connection->isConnected());
    }
    void TearDown() override
    {
        // The fixture's copy is released before disconnectFromBus, so no handle is left on the
        // closed connection.
        m_connection.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("notice-test"));
    }

    void StartDaemon()
    {
        // dbusmock's --session joins the bus this variable names. It is set just around starting
        // the mock and removed afterwards, so it does not stay set for the rest of the process.
        setenv("DBUS_SESSION_BUS_ADDRESS", m_address.c_str(), 1);
        m_daemon = std::make_unique<test::ChildProcess>(std::vector<std::string>{
            kPython, "-m", "dbusmock", "--session", "--template", "notification_daemon"});
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        // The mock is ready once its service name is registered on the private bus; the wait
        // allows up to twenty seconds for Python to start.
        ASSERT_TRUE(test::ProcessEventsUntil(
            [&] {
                return m_connection->interface()->isServiceRegistered(FreedesktopNotices::kService);
            },
            20000))
            << "the notification daemon mock did not come up";
    }

    QDBusMessage Mock(const char* method)
    {
        return QDBusMessage::createMethodCall(
            FreedesktopNotices::kService, FreedesktopNotices::kPath,
            QStringLiteral("org.freedesktop.DBus.Mock"), QString::fromLatin1(method));
    }

    // GetMethodCalls answers with an array of (timestamp, arguments) structures, and the
    // timestamps are read and dropped. An error reply gives an empty list, so the wait loops keep
    // polling until the mock answers.
    std::vector<Call> Calls(const char* method)
    {
        QDBusMessage call = Mock("GetMethodCalls");
        call << QString::fromLatin1(method);
        QDBusMessage reply = m_connection->call(call);
        std::vector<Call> out;
        if (reply.type() != QDBusMessage::ReplyMessage)
            return out;
        const QDBusArgument arg = reply.arguments().first().value<QDBusArgument>();
        arg.beginArray();
        while (!arg.atEnd()) {
            qulonglong time = 0;
            Call c{QString::fromLatin1(method), {}};
            arg.beginStructure();
            arg >> time;
            arg.beginArray();
            while (!arg.atEnd()) {
                QDBusVariant v;
                arg >> v;
                c.args << v.variant();
            }
            arg.endArray();
            arg.endStructure();
            out.push_back(c);
        }
        arg.endArray();
        return out;
    }

    // EmitSignal makes the mock send the given signal from the notifications interface. The
    // signature 'us' carries a uint32 notice number and a string action key.
    void Emit(const char* signal, const QString& signature, const QVariantList& args)
    {
        QDBusMessage call = Mock("EmitSignal");
        call << QString::fromLatin1(FreedesktopNotices::kInterface) << QString::fromLatin1(signal)
             << signature << args;
        QDBusMessage reply = m_connection->call(call);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    // The daemon may record a Notify call before its reply, with the notice's number, has
    // reached the program; an action chosen in that moment belongs to no notice yet. A user can
    // only choose an action of a notice on the screen, so the test repeats the action until it
    // is handled: once it is, the notice has no number any more and later repeats are no-ops.
    template <typename Done> bool InvokeUntil(uint id, const char* action, Done done)
    {
        // The outer wait runs for up to ten seconds; each round sends the action once and gives
        // the handler 100 ms to react.
        return test::ProcessEventsUntil(
            [&] {
                Emit("ActionInvoked", "us", {id, QString::fromLatin1(action)});
                return test::ProcessEventsUntil(done, 100);
            },
            10000);
    }

    // A copy of a QDBusConnection shares the same underlying connection.
    QDBusConnection Bus() { return *m_connection; }

    std::unique_ptr<test::ChildProcess> m_bus, m_daemon;
    std::unique_ptr<QDBusConnection> m_connection;
    std::string m_address;
};

NoticeContent Content()
{
    return {"Work", "The early train leaves at 8:05.", "Snooze", "End alarm"};
}

TEST_F(NoticeDaemonTest, ShowsACriticalNoticeWithBothActionsAndWithdrawsIt)
{
    StartDaemon();
    FreedesktopNotices notices(Bus());
    std::vector<NoticeAction> actions;
    auto notice = notices.createNotice([&](NoticeAction a) { actions.push_back(a); });
    notice->show(Content());
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return Calls("Notify").size() == 1; }, 10000));
    // Notify's eight arguments follow the notification spec: application name, id to replace,
    // icon, summary, body, actions, hints and timeout.
    const QVariantList args = Calls("Notify").at(0).args;
    ASSERT_EQ(args.size(), 8);
    EXPECT_EQ(args[0].toString(), "Quellor");
    EXPECT_EQ(args[3].toString(), "Work");
    EXPECT_EQ(args[4].toString(), "The early train leaves at 8:05.");
    // Actions go as key and label pairs; the keys are what ActionInvoked sends back.
    EXPECT_EQ(args[5].toStringList(), (QStringList{"snooze", "Snooze", "end", "End alarm"}));
    EXPECT_EQ(args[7].toInt(), 0); // never expires
    const QDBusArgument hints = args[6].value<QDBusArgument>();
    QVariantMap map;
    hints >> map;
    // In the notification spec, urgency 2 is critical.
    EXPECT_EQ(map.value("urgency").toInt(), 2);

    // The daemon numbers it 1: its actions reach the handler.
    ASSERT_TRUE(InvokeUntil(1u, "snooze", [&] { return actions.size() == 1; }));
    EXPECT_EQ(actions[0], NoticeAction::Snooze);

    // Shown again, then withdrawn.
    notice->show(Content());
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return Calls("Notify").size() == 2; }, 10000));
    ASSERT_TRUE(InvokeUntil(2u, "end", [&] { return actions.size() == 2; }));
    EXPECT_EQ(actions[1], NoticeAction::End);
    notice->show(Content());
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return Calls("Notify").size() == 3; }, 10000));
    // Let the reply with its number arrive before withdrawing.
    test::ProcessEventsUntil([] { return false; }, 200);
    // Destroying the notice withdraws it, so CloseNotification must name the third notice's
    // number, 3.
    notice.reset();
    ASSERT_TRUE(
        test::ProcessEventsUntil([&] { return Calls("CloseNotification").size() == 1; }, 10000));
    EXPECT_EQ(Calls("CloseNotification").at(0).args.at(0).toUInt(), 3u);
}

TEST_F(NoticeDaemonTest, ActionsOfOtherNoticesAreNotOurs)
{
    StartDaemon();
    FreedesktopNotices notices(Bus());
    int actions = 0;
    auto notice = notices.createNotice([&](NoticeAction) { ++actions; });
    notice->show(Content());
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return Calls("Notify").size() == 1; }, 10000));
    test::ProcessEventsUntil([] { return false; }, 200);
    // 42 is no number the daemon gave, and 'unknown' is no key the notice offered, so neither may
    // reach the handler.
    Emit("ActionInvoked", "us", {42u, QStringLiteral("end")});
    Emit("ActionInvoked", "us", {1u, QStringLiteral("unknown")});
    test::ProcessEventsUntil([] { return false; }, 300);
    EXPECT_EQ(actions, 0);
}

TEST_F(NoticeDaemonTest, ANoticeGoneBeforeItsNumberArrivedIsClosedStill)
{
    StartDaemon();
    FreedesktopNotices notices(Bus());
    // The notice is destroyed before the Notify reply can bring its number, and one
    // CloseNotification must still follow.
    notices.createNotice({})->show(Content()); // made and gone at once
    ASSERT_TRUE(
        test::ProcessEventsUntil([&] { return Calls("CloseNotification").size() == 1; }, 10000));
}

TEST_F(NoticeDaemonTest, WithoutADaemonOrABusNothingIsShownAndNothingFails)
{
    // StartDaemon is not called, so this bus has no notification service; show and withdraw must
    // return without failing.
    FreedesktopNotices notices(Bus()); // a bus without a notification service
    auto notice = notices.createNotice({});
    notice->show(Content());
    test::ProcessEventsUntil([] { return false; }, 300);
    notice->withdraw();

    // A connection to a socket path that does not exist: creating, showing and dropping a notice
    // must also pass quietly, and the named connection is closed at the end.
    FreedesktopNotices nowhere(QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("no-bus")));
    auto lost = nowhere.createNotice({});
    lost->show(Content());
    lost.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("no-bus"));
}

} // namespace
} // namespace quellor
