#include "platform/linux/SystemdNotifications.h"

#include "platform/linux/SystemdTypes.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <ctime>

namespace quellor {

namespace {

using namespace quellor::systemd;

const QString kService = QStringLiteral("org.freedesktop.systemd1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/systemd1");
const QString kManager = QStringLiteral("org.freedesktop.systemd1.Manager");
const QString kTimer = QStringLiteral("org.freedesktop.systemd1.Timer");
const QString kServiceIface = QStringLiteral("org.freedesktop.systemd1.Service");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kAlarmPrefix = QStringLiteral("quellor-alarm-");
const QString kTimeChangePrefix = QStringLiteral("quellor-timechange-");
constexpr int kCallTimeoutMs = 5000;

// A call to the manager. It never starts a manager that is not running: a missing one is
// reported, not conjured up.
QDBusMessage Call(const QString& path, const QString& iface, const char* method)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, path, iface, QString::fromLatin1(method));
    call.setAutoStartService(false);
    return call;
}

Property Prop(const char* name, const QVariant& value)
{
    return {QString::fromLatin1(name), QDBusVariant(value)};
}

// The handle number in one of this program's unit names, or 0.
NotificationHandle OwnHandle(const QString& unitName)
{
    static const QRegularExpression pattern(
        QStringLiteral("^quellor-(alarm|timechange)-([0-9]{1,10})\\.(timer|service)$"));
    auto match = pattern.match(unitName);
    if (!match.hasMatch())
        return 0;
    bool ok = false;
    const qulonglong n = match.captured(2).toULongLong(&ok);
    return ok && n > 0 && n < 0x80000000ull ? static_cast<NotificationHandle>(n) : 0;
}

QString CalendarText(const NotificationTrigger& trigger)
{
    char buf[80];
    if (trigger.startInstant != 0) {
        // The exact instant in UTC: no ambiguity in the hour the clocks repeat, and no
        // dependence on the manager's own idea of the time zone.
        std::time_t t = static_cast<std::time_t>(trigger.startInstant);
        std::tm tm{};
        gmtime_r(&t, &tm);
        std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S UTC", &tm);
    } else {
        const SystemTime& s = trigger.start;
        std::snprintf(buf, sizeof buf, "%04u-%02u-%02u %02u:%02u:%02u", s.year, s.month, s.day,
                      s.hour, s.minute, s.second);
    }
    return QString::fromLatin1(buf);
}

// The instant of a calendar text this class wrote, or 0.
std::int64_t ParseCalendar(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("([0-9]{4})-([0-9]{2})-([0-9]{2}) ([0-9]{2}):([0-9]{2}):([0-9]{2})( UTC)?"));
    auto m = pattern.match(text);
    if (!m.hasMatch())
        return 0;
    std::tm tm{};
    tm.tm_year = m.captured(1).toInt() - 1900;
    tm.tm_mon = m.captured(2).toInt() - 1;
    tm.tm_mday = m.captured(3).toInt();
    tm.tm_hour = m.captured(4).toInt();
    tm.tm_min = m.captured(5).toInt();
    tm.tm_sec = m.captured(6).toInt();
    tm.tm_isdst = -1;
    const std::time_t t = m.captured(7).isEmpty() ? std::mktime(&tm) : timegm(&tm);
    return t == static_cast<std::time_t>(-1) ? 0 : static_cast<std::int64_t>(t);
}

SystemTime LocalSystemTime(std::int64_t instant)
{
    std::time_t t = static_cast<std::time_t>(instant);
    std::tm tm{};
    localtime_r(&t, &tm);
    SystemTime s;
    s.year = static_cast<std::uint16_t>(tm.tm_year + 1900);
    s.month = static_cast<std::uint16_t>(tm.tm_mon + 1);
    s.dayOfWeek = static_cast<std::uint16_t>(tm.tm_wday);
    s.day = static_cast<std::uint16_t>(tm.tm_mday);
    s.hour = static_cast<std::uint16_t>(tm.tm_hour);
    s.minute = static_cast<std::uint16_t>(tm.tm_min);
    s.second = static_cast<std::uint16_t>(tm.tm_sec);
    return s;
}

// Reads ExecStart, a(sasbttttuii) on the bus, for its first command's path and arguments.
bool ReadFirstCommand(const QDBusArgument& arg, QString& path, QStringList& argv)
{
    if (arg.currentType() != QDBusArgument::ArrayType)
        return false;
    bool found = false;
    arg.beginArray();
    while (!arg.atEnd()) {
        arg.beginStructure();
        QString p;
        QStringList a;
        bool ignore = false;
        arg >> p >> a >> ignore;
        // The remaining fields (times, pid, codes) are not needed; read past them.
        while (!arg.atEnd())
            arg.asVariant();
        arg.endStructure();
        if (!found) {
            path = p;
            argv = a;
            found = true;
        }
    }
    arg.endArray();
    return found;
}

} // namespace

SystemdNotifications::SystemdNotifications(const QDBusConnection& bus) : m_bus(bus)
{
    registerTypes();
}

int SystemdNotifications::parseVersion(const QString& version)
{
    static const QRegularExpression number(QStringLiteral("^v?([0-9]+)"));
    auto m = number.match(version.trimmed());
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

bool SystemdNotifications::managerReachable()
{
    if (!m_bus.isConnected() || !m_bus.interface())
        return false;
    return m_bus.interface()->isServiceRegistered(kService).value();
}

int SystemdNotifications::managerVersion()
{
    if (m_version >= 0)
        return m_version;
    QDBusMessage call = Call(kManagerPath, kProperties, "Get");
    call << kManager << QStringLiteral("Version");
    QDBusReply<QDBusVariant> reply = m_bus.call(call, QDBus::Block, kCallTimeoutMs);
    m_version = reply.isValid() ? parseVersion(reply.value().variant().toString()) : 0;
    return m_version;
}

std::string SystemdNotifications::problem()
{
    if (managerReachable())
        return {};
    return "No scheduler can be reached (the systemd user manager is not running), so alarms "
           "cannot ring while Quellor is closed. Keep Quellor open, or start a session with "
           "systemd.";
}

std::vector<NotificationHandle> SystemdNotifications::handles()
{
    m_units.clear();
    std::vector<NotificationHandle> out;
    QDBusMessage call = Call(kManagerPath, kManager, "ListUnitsByPatterns");
    call << QStringList() << QStringList{QStringLiteral("*.timer")};
    QDBusReply<UnitRowList> reply = m_bus.call(call, QDBus::Block, kCallTimeoutMs);
    if (!reply.isValid()) {
        // Managers older than 230 know only ListUnits.
        call = Call(kManagerPath, kManager, "ListUnits");
        reply = m_bus.call(call, QDBus::Block, kCallTimeoutMs);
        if (!reply.isValid())
            return out;
    }
    for (const UnitRow& row : reply.value()) {
        if (!row.name.endsWith(QStringLiteral(".timer")) ||
            row.loadState == QStringLiteral("not-found"))
            continue;
        NotificationHandle handle = OwnHandle(row.name);
        if (handle == 0) {
            auto it = m_foreignHandles.find(row.name);
            if (it == m_foreignHandles.end())
                it = m_foreignHandles.emplace(row.name, m_nextForeignHandle++).first;
            handle = it->second;
        }
        m_units[handle] = {row.name, row.path.path()};
        out.push_back(handle);
    }
    return out;
}

QString SystemdNotifications::unitPath(const QString& name)
{
    QDBusMessage call = Call(kManagerPath, kManager, "GetUnit");
    call << name;
    QDBusReply<QDBusObjectPath> reply = m_bus.call(call, QDBus::Block, kCallTimeoutMs);
    return reply.isValid() ? reply.value().path() : QString();
}

std::optional<NotificationInfo> SystemdNotifications::info(NotificationHandle handle)
{
    auto unit = m_units.find(handle);
    if (unit == m_units.end())
        return std::nullopt;
    auto get = [&](const QString& path, const QString& iface, const char* property) {
        QDBusMessage call = Call(path, kProperties, "Get");
        call << iface << QString::fromLatin1(property);
        QDBusReply<QDBusVariant> reply = m_bus.call(call, QDBus::Block, kCallTimeoutMs);
        return reply.isValid() ? reply.value().variant() : QVariant();
    };

    NotificationInfo result;
    result.handle = handle;
    NotificationTrigger& trigger = result.trigger;
    const bool timeChange = unit->second.name.startsWith(kTimeChangePrefix) ||
                            get(unit->second.path, kTimer, "OnClockChange").toBool();
    if (timeChange) {
        trigger.type = NotificationTrigger::Type::Event;
        trigger.event = NotificationTrigger::kEventTimeChange;
    } else {
        trigger.type = NotificationTrigger::Type::Time;
        QVariant calendar = get(unit->second.path, kTimer, "TimersCalendar");
        if (calendar.canConvert<QDBusArgument>()) {
            const QDBusArgument arg = calendar.value<QDBusArgument>();
            arg.beginArray();
            while (!arg.atEnd()) {
                QString base, calendarText;
                quint64 next = 0;
                arg.beginStructure();
                arg >> base >> calendarText >> next;
                arg.endStructure();
                if (trigger.startInstant == 0)
                    trigger.startInstant = ParseCalendar(calendarText);
            }
            arg.endArray();
        }
        if (trigger.startInstant == 0) {
            const quint64 usec =
                get(unit->second.path, kTimer, "NextElapseUSecRealtime").toULongLong();
            trigger.startInstant = static_cast<std::int64_t>(usec / 1000000);
        }
        if (trigger.startInstant != 0) {
            trigger.start = LocalSystemTime(trigger.startInstant);
            trigger.end = trigger.start;
        }
    }

    const QString service = get(unit->second.path, kTimer, "Unit").toString();
    const QString servicePath = service.isEmpty() ? QString() : unitPath(service);
    if (!servicePath.isEmpty()) {
        QVariant exec = get(servicePath, kServiceIface, "ExecStart");
        QString path;
        QStringList argv;
        if (exec.canConvert<QDBusArgument>() &&
            ReadFirstCommand(exec.value<QDBusArgument>(), path, argv)) {
            trigger.application = path.toStdString();
            argv.removeFirst();
            trigger.arguments = argv.join(QLatin1Char(' ')).toStdString();
        }
    }
    return result;
}

bool SystemdNotifications::clear(NotificationHandle handle)
{
    auto unit = m_units.find(handle);
    // Only this program's own transient timers are ever stopped.
    if (unit == m_units.end() || OwnHandle(unit->second.name) == 0)
        return false;
    QDBusMessage call = Call(kManagerPath, kManager, "StopUnit");
    call << unit->second.name << QStringLiteral("replace");
    QDBusMessage reply = m_bus.call(call, QDBus::Block, kCallTimeoutMs);
    m_units.erase(unit);
    return reply.type() == QDBusMessage::ReplyMessage;
}

std::optional<NotificationHandle> SystemdNotifications::set(const NotificationTrigger& trigger)
{
    const bool wake = trigger.type == NotificationTrigger::Type::Time &&
                      managerVersion() >= kFirstVersionWithUserWakeSystem;
    auto handle = start(trigger, wake);
    if (!handle || !wake)
        return handle;
    // A manager that refuses to wake the system fails the timer at once; such a timer would
    // never fire, so it is replaced by one that does not ask to wake.
    const QString name = kAlarmPrefix + QString::number(*handle) + QStringLiteral(".timer");
    const QString path = unitPath(name);
    if (path.isEmpty())
        return handle;
    QDBusMessage get = Call(path, kProperties, "Get");
    get << QStringLiteral("org.freedesktop.systemd1.Unit") << QStringLiteral("ActiveState");
    QDBusReply<QDBusVariant> state = m_bus.call(get, QDBus::Block, kCallTimeoutMs);
    if (!state.isValid() || state.value().variant().toString() != QStringLiteral("failed"))
        return handle;
    QDBusMessage reset = Call(kManagerPath, kManager, "ResetFailedUnit");
    reset << name;
    m_bus.call(reset, QDBus::Block, kCallTimeoutMs);
    m_version = 0; // do not ask again in this process
    return start(trigger, false);
}

std::optional<NotificationHandle> SystemdNotifications::start(const NotificationTrigger& trigger,
                                                              bool wakeSystem)
{
    const bool timeChange = trigger.type == NotificationTrigger::Type::Event;
    const QString application = QString::fromStdString(trigger.application);
    const QString arguments = QString::fromStdString(trigger.arguments);

    PropertyList timer;
    if (timeChange) {
        timer << Prop("Description", QStringLiteral("Quellor: set up the alarms again after a "
                                                    "change of the system time"))
              << Prop("OnClockChange", true) << Prop("OnTimezoneChange", true);
    } else {
        timer << Prop("Description", QStringLiteral("Quellor alarm %1").arg(arguments))
              << Prop("OnCalendar", CalendarText(trigger))
              << Prop("AccuracyUSec", QVariant::fromValue<quint64>(1000000))
              << Prop("RemainAfterElapse", false);
        if (wakeSystem)
            timer << Prop("WakeSystem", true);
    }

    ExecCommandList exec{{application, QStringList{application, arguments}, false}};
    PropertyList service;
    service << Prop("Description", QStringLiteral("Quellor %1").arg(arguments))
            << Prop("ExecStart", QVariant::fromValue(exec))
            << Prop("CollectMode", QStringLiteral("inactive-or-failed"));

    // A number that another unit uses already makes the call fail; a few fresh numbers
    // settle that.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const NotificationHandle handle =
            static_cast<NotificationHandle>(QRandomGenerator::global()->bounded(1, 0x7FFFFFFF));
        const QString base =
            (timeChange ? kTimeChangePrefix : kAlarmPrefix) + QString::number(handle);
        AuxUnitList aux{{base + QStringLiteral(".service"), service}};
        QDBusMessage call = Call(kManagerPath, kManager, "StartTransientUnit");
        call << base + QStringLiteral(".timer") << QStringLiteral("fail")
             << QVariant::fromValue(timer) << QVariant::fromValue(aux);
        QDBusMessage reply = m_bus.call(call, QDBus::Block, kCallTimeoutMs);
        if (reply.type() == QDBusMessage::ReplyMessage)
            return handle;
        if (reply.errorName() != QStringLiteral("org.freedesktop.systemd1.UnitExists"))
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace quellor
