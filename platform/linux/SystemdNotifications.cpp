/*
 * Keeps the program's alarms as transient units of the systemd manager on the given bus. Each
 * alarm is a timer plus a service named after its handle, and the service's ExecStart runs the
 * trigger's application. handles() and clearableHandles() fill m_units, which info() and clear()
 * read, so a listing must come first. set() and clear() queue starts and stops, which take effect
 * at once outside a batch or at the outermost endBatch(). flush() keeps waiting timers that
 * already match a start and sends the rest asynchronously, retrying name clashes.
 */
#include "platform/linux/SystemdNotifications.h"

#include "platform/linux/SystemdTypes.h"
#include "platform/linux/TimerDescription.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QMultiHash>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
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
// Each blocking call and each pending call waits at most this long.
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

// The value is wrapped in QDBusVariant so it is marshalled as a D-Bus variant, as property lists
// of name and value require.
Property Prop(const char* name, const QVariant& value)
{
    return {QString::fromLatin1(name), QDBusVariant(value)};
}

// The handle number in one of this program's unit names, or 0.
NotificationHandle OwnHandle(const QString& unitName)
{
    // For example, "quellor-alarm-42.timer" gives 42, "quellor-timechange-7.service" gives 7, and
    // "quellor-alarm-0.timer" gives 0. "quellor-alarm-3000000000.timer" matches but is at least
    // 0x80000000, so it also gives 0.
    static const QRegularExpression pattern(
        QStringLiteral("^quellor-(alarm|timechange)-([0-9]{1,10})\\.(timer|service)$"));
    auto match = pattern.match(unitName);
    if (!match.hasMatch())
        return 0;
    bool ok = false;
    const qulonglong n = match.captured(2).toULongLong(&ok);
    return ok && n > 0 && n < 0x80000000ull ? static_cast<NotificationHandle>(n) : 0;
}

// Reads ExecStart, a(sasbttttuii) on the bus, for its first command's path and arguments.
bool ReadFirstCommand(const QDBusArgument& arg, QString& path, QStringList& argv)
{
    if (arg.currentType() != QDBusArgument::ArrayType)
        return false;
    // Only the first command is kept, but every structure is still entered and left so that the
    // array can be closed.
    bool found = false;
    arg.beginArray();
    while (!arg.atEnd()) {
        arg.beginStructure();
        QString p;
        QStringList a;
        bool ignore = false;
        // The first three fields are the program path, its argv and the ignore-failure flag.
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

std::int64_t SystemRealtimeUsec()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    // For example, 5 s and 250,000,000 ns give 5,250,000 µs.
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

bool IsOwnTimer(const QString& unitName)
{
    // Both tests are needed, because the pattern also accepts this program's .service units.
    return unitName.endsWith(QStringLiteral(".timer")) && OwnHandle(unitName) != 0;
}

// Waits for every answer; they were all sent with the same time-out, so this waits at most
// that long in all.
void WaitForAll(const QList<QDBusPendingCall>& calls)
{
    for (QDBusPendingCall call : calls)
        call.waitForFinished();
}

} // namespace

// An empty clock falls back to the system's realtime clock.
SystemdNotifications::SystemdNotifications(const QDBusConnection& bus, RealtimeClock now)
    : m_bus(bus), m_now(now ? std::move(now) : RealtimeClock(SystemRealtimeUsec))
{
    registerTypes();
}

int SystemdNotifications::parseVersion(const QString& version)
{
    // The leading "v" is optional: "252.4" and "v252" both give 252, and text without a leading
    // number gives 0.
    static const QRegularExpression number(QStringLiteral("^v?([0-9]+)"));
    auto m = number.match(version.trimmed());
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

bool SystemdNotifications::managerReachable()
{
    if (!m_bus.isConnected() || !m_bus.interface())
        return false;
    // A failed reply reads as false, so an unreachable bus daemon counts as no manager.
    return m_bus.interface()->isServiceRegistered(kService).value();
}

int SystemdNotifications::managerVersion()
{
    // A non-negative value is cached. A failed read stores 0, so it is not asked again.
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
    // An empty string means the manager is reachable.
    return "No scheduler can be reached (the systemd user manager is not running), so alarms "
           "cannot ring while Quellor is closed. Keep Quellor open, or start a session with "
           "systemd.";
}

std::vector<NotificationHandle> SystemdNotifications::list(bool ownOnly)
{
    // Every listing replaces the cache, so only handles from the latest listing work with info()
    // and clear().
    m_units.clear();
    std::vector<NotificationHandle> out;
    QDBusMessage call = Call(kManagerPath, kManager, "ListUnitsByPatterns");
    // Other programs' timers are never stopped, so they need not be listed for a change.
    call << QStringList()
         << (ownOnly ? QStringList{kAlarmPrefix + QStringLiteral("*.timer"),
                                   kTimeChangePrefix + QStringLiteral("*.timer")}
                     : QStringList{QStringLiteral("*.timer")});
    QDBusReply<UnitRowList> reply = m_bus.call(call, QDBus::Block, kCallTimeoutMs);
    // The ownOnly filtering survives this retry: ListUnits returns every unit, and other programs'
    // timers are dropped below by their handle of 0.
    if (!reply.isValid()) {
        // Managers older than 230 know only ListUnits; the rows are filtered below.
        call = Call(kManagerPath, kManager, "ListUnits");
        reply = m_bus.call(call, QDBus::Block, kCallTimeoutMs);
        if (!reply.isValid())
            return out;
    }
    for (const UnitRow& row : reply.value()) {
        // Units that are not timers, and timers whose unit files are missing, are left out.
        if (!row.name.endsWith(QStringLiteral(".timer")) ||
            row.loadState == QStringLiteral("not-found"))
            continue;
        NotificationHandle handle = OwnHandle(row.name);
        if (handle == 0) {
            if (ownOnly)
                continue;
            // Other programs' timers get handles counted up from m_nextForeignHandle. The handles
            // are remembered by name, so the same timer keeps its handle across listings.
            auto it = m_foreignHandles.find(row.name);
            if (it == m_foreignHandles.end())
                it = m_foreignHandles.emplace(row.name, m_nextForeignHandle++).first;
            handle = it->second;
        }
        m_units[handle] = {row.name, row.path.path(), row.description, row.activeState,
                           row.subState};
        out.push_back(handle);
    }
    return out;
}

std::vector<NotificationHandle> SystemdNotifications::handles()
{
    return list(false);
}

std::vector<NotificationHandle> SystemdNotifications::clearableHandles()
{
    return list(true);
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
    // This program's timers say all in their description; the listing brought it along.
    if (IsOwnTimer(unit->second.name)) {
        // When the description cannot be parsed, the properties are read instead.
        if (auto described = ParseTimerDescription(unit->second.description))
            return NotificationInfo{handle, described->trigger};
    }
    return readInfo(handle, unit->second);
}

// Reads a timer's trigger and command from the properties of the timer and its service: for
// other programs' timers, and for this program's from before their descriptions told it.
std::optional<NotificationInfo> SystemdNotifications::readInfo(NotificationHandle handle,
                                                               const Unit& unit)
{
    // Each property is one blocking Get. A failed Get gives an invalid QVariant, which reads as
    // false, 0 or empty below.
    auto get = [&](const QString& path, const QString& iface, const char* property) {
        QDBusMessage call = Call(path, kProperties, "Get");
        call << iface << QString::fromLatin1(property);
        QDBusReply<QDBusVariant> reply = m_bus.call(call, QDBus::Block, kCallTimeoutMs);
        return reply.isValid() ? reply.value().variant() : QVariant();
    };

    NotificationInfo result;
    result.handle = handle;
    NotificationTrigger& trigger = result.trigger;
    // The test short-circuits, so a name with the time-change prefix needs no call.
    const bool timeChange =
        unit.name.startsWith(kTimeChangePrefix) || get(unit.path, kTimer, "OnClockChange").toBool();
    if (timeChange) {
        trigger.type = NotificationTrigger::Type::Event;
        trigger.event = NotificationTrigger::kEventTimeChange;
    } else {
        trigger.type = NotificationTrigger::Type::Time;
        QVariant calendar = get(unit.path, kTimer, "TimersCalendar");
        // TimersCalendar is an array of (base, calendar text, next elapse). The first entry whose
        // text parses to a nonzero instant wins; the rest are only read past.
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
            // The next elapse in µs is cut to whole seconds: 90,500,000 µs gives 90. A result of 0
            // means no instant was found, and start and end stay unset.
            const quint64 usec = get(unit.path, kTimer, "NextElapseUSecRealtime").toULongLong();
            trigger.startInstant = static_cast<std::int64_t>(usec / 1000000);
        }
        if (trigger.startInstant != 0) {
            trigger.start = LocalSystemTime(trigger.startInstant);
            trigger.end = trigger.start;
        }
    }

    // The timer's Unit property names the service it starts, and that service's ExecStart gives
    // the program and its arguments.
    const QString service = get(unit.path, kTimer, "Unit").toString();
    const QString servicePath = service.isEmpty() ? QString() : unitPath(service);
    if (!servicePath.isEmpty()) {
        QVariant exec = get(servicePath, kServiceIface, "ExecStart");
        QString path;
        QStringList argv;
        if (exec.canConvert<QDBusArgument>() &&
            ReadFirstCommand(exec.value<QDBusArgument>(), path, argv)) {
            trigger.application = path.toStdString();
            // argv[0] is dropped and the rest are joined with spaces. sendStart's {application,
            // arguments} therefore comes back as the arguments text unchanged.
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
    if (unit == m_units.end() || !IsOwnTimer(unit->second.name))
        return false;
    // The unit is queued for flush(), and its handle is reserved so freshHandle does not hand it
    // out in this batch. It also leaves the cache, so a second clear of the same handle returns
    // false.
    m_stops.push_back(unit->second);
    m_reserved.insert(handle);
    m_units.erase(unit);
    if (m_batchDepth > 0)
        return true;
    // Outside a batch, flush() has already emptied the queue, so it holds only this unit. The unit
    // is stopped directly with a blocking StopUnit.
    const QString name = m_stops.back().name;
    m_stops.clear();
    m_reserved.clear();
    QDBusMessage call = Call(kManagerPath, kManager, "StopUnit");
    call << name << QStringLiteral("replace");
    QDBusMessage reply = m_bus.call(call, QDBus::Block, kCallTimeoutMs);
    // The result is true only for a method return; an error reply gives false.
    return reply.type() == QDBusMessage::ReplyMessage;
}

NotificationHandle SystemdNotifications::freshHandle()
{
    // A number that no listed unit and no start of this batch uses; one that another unit uses
    // all the same makes its start fail, and it is tried again with another.
    while (true) {
        // bounded excludes its upper bound, so handles fall in 1..0x7FFFFFFE.
        const auto handle =
            static_cast<NotificationHandle>(QRandomGenerator::global()->bounded(1, 0x7FFFFFFF));
        // The insert both tests and reserves, so two starts in one batch never draw the same
        // number.
        if (m_units.count(handle) == 0 && m_reserved.insert(handle).second)
            return handle;
    }
}

std::optional<NotificationHandle> SystemdNotifications::set(const NotificationTrigger& trigger)
{
    // A time trigger without an instant cannot be scheduled and is refused at once. Event triggers
    // need no instant.
    if (trigger.type == NotificationTrigger::Type::Time && !TriggerInstant(trigger))
        return std::nullopt;
    Start start;
    start.trigger = trigger;
    start.handle = freshHandle();
    m_starts.push_back(start);
    // In a batch, the number drawn now is returned before any unit has been started.
    if (m_batchDepth > 0)
        return start.handle;
    // Outside a batch, m_starts holds only this start, so the last result is its own. That result
    // is empty when the start failed.
    return flush().back();
}

void SystemdNotifications::beginBatch()
{
    ++m_batchDepth;
}

void SystemdNotifications::endBatch()
{
    // An endBatch without a matching beginBatch is ignored, and only the outermost one flushes.
    // Its results are not returned.
    if (m_batchDepth == 0 || --m_batchDepth > 0)
        return;
    flush();
}

QDBusPendingCall SystemdNotifications::sendStart(const Start& start, bool wakeSystem)
{
    const NotificationTrigger& trigger = start.trigger;
    const bool timeChange = trigger.type == NotificationTrigger::Type::Event;
    const QString application = QString::fromStdString(trigger.application);
    const QString arguments = QString::fromStdString(trigger.arguments);

    PropertyList timer;
    if (timeChange) {
        timer << Prop("Description", TimerDescription(trigger, 0, TimerKind::Calendar))
              << Prop("OnClockChange", true) << Prop("OnTimezoneChange", true);
    } else {
        // set() refused time triggers without an instant, so the instant has a value here.
        const std::int64_t instant = *TriggerInstant(trigger);
        // Decided as late as possible, right before the call goes out.
        const std::int64_t remaining = instant * 1000000 - m_now();
        // An instant 2 s away gives a remaining time of 2,000,000 µs; below the margin this
        // becomes OnActiveSec of 2,000,000, and a past instant gets the floor of 1 µs. Farther
        // instants use a calendar expression with one-second accuracy.
        if (remaining < kCalendarMarginUsec) {
            timer << Prop("Description", TimerDescription(trigger, instant, TimerKind::ElapsedTime))
                  << Prop("OnActiveSec", QVariant::fromValue<quint64>(static_cast<quint64>(
                                             std::max<std::int64_t>(remaining, 1))))
                  // to the millisecond: the instant is near, and a late start would come in
                  // the next second
                  << Prop("AccuracyUSec", QVariant::fromValue<quint64>(1000));
        } else {
            timer << Prop("Description", TimerDescription(trigger, instant, TimerKind::Calendar))
                  << Prop("OnCalendar", CalendarText(instant))
                  << Prop("AccuracyUSec", QVariant::fromValue<quint64>(1000000));
        }
        // The timer unloads after it elapses instead of staying active.
        timer << Prop("RemainAfterElapse", false);
        if (wakeSystem)
            timer << Prop("WakeSystem", true);
    }

    // The arguments reach the program as a single argv entry, not split on spaces; argv[0] is the
    // application path.
    ExecCommandList exec{{application, QStringList{application, arguments}, false}};
    // CollectMode "inactive-or-failed" lets the manager unload the service even after it fails.
    PropertyList service;
    service << Prop("Description", QStringLiteral("Quellor %1").arg(arguments))
            << Prop("ExecStart", QVariant::fromValue(exec))
            << Prop("CollectMode", QStringLiteral("inactive-or-failed"));

    const QString base =
        (timeChange ? kTimeChangePrefix : kAlarmPrefix) + QString::number(start.handle);
    AuxUnitList aux{{base + QStringLiteral(".service"), service}};
    QDBusMessage call = Call(kManagerPath, kManager, "StartTransientUnit");
    // In mode "fail" the job fails rather than replace a conflicting one. A name already in use
    // comes back as UnitExists, which startAll handles.
    call << base + QStringLiteral(".timer") << QStringLiteral("fail") << QVariant::fromValue(timer)
         << QVariant::fromValue(aux);
    return m_bus.asyncCall(call, kCallTimeoutMs);
}

// Starts the units together and waits for all answers; a start whose number turns out to be
// taken is tried again with another, a few times.
void SystemdNotifications::startAll(std::vector<Start*> starts, bool wakeSystem)
{
    // There are at most four rounds. Starts that still clash after the last round, and starts that
    // fail for any other reason, keep an empty result.
    for (int attempt = 0; attempt < 4 && !starts.empty(); ++attempt) {
        QList<QDBusPendingCall> calls;
        for (Start* start : starts)
            calls << sendStart(*start, wakeSystem);
        WaitForAll(calls);
        std::vector<Start*> again;
        for (qsizetype i = 0; i < calls.size(); ++i) {
            Start* start = starts[static_cast<std::size_t>(i)];
            if (!calls[i].isError()) {
                // Only UnitExists gets a new number and another try. The old number stays reserved
                // until flush() ends.
                start->result = start->handle;
            } else if (calls[i].error().name() ==
                       QStringLiteral("org.freedesktop.systemd1.UnitExists")) {
                start->handle = freshHandle();
                again.push_back(start);
            }
        }
        starts = std::move(again);
    }
}

// A manager that may not wake the system fails a timer that asks it to; such a timer would
// never fire, so it is replaced by one that does not ask. The manager has run the start jobs by
// the time it answers the next call.
void SystemdNotifications::restartRefusedWakes(const std::vector<Start*>& started)
{
    QStringList names;
    std::map<QString, Start*> byName;
    // Only time triggers can ask for a wake, and only the ones that started have a unit to check.
    for (Start* start : started) {
        if (!start->result || start->trigger.type != NotificationTrigger::Type::Time)
            continue;
        const QString name =
            kAlarmPrefix + QString::number(*start->result) + QStringLiteral(".timer");
        names << name;
        byName[name] = start;
    }
    if (names.isEmpty())
        return;
    QDBusMessage call = Call(kManagerPath, kManager, "ListUnitsByPatterns");
    // Only those of these timers that are in the failed state are asked for; each row's state is
    // checked again below.
    call << QStringList{QStringLiteral("failed")} << names;
    QDBusReply<UnitRowList> reply = m_bus.call(call, QDBus::Block, kCallTimeoutMs);
    if (!reply.isValid())
        return;
    QList<QDBusPendingCall> resets;
    std::vector<Start*> again;
    for (const UnitRow& row : reply.value()) {
        auto it = byName.find(row.name);
        if (it == byName.end() || row.activeState != QStringLiteral("failed"))
            continue;
        QDBusMessage reset = Call(kManagerPath, kManager, "ResetFailedUnit");
        reset << row.name;
        resets << m_bus.asyncCall(reset, kCallTimeoutMs);
        // The failed unit is reset asynchronously while its trigger starts again under a new
        // number, this time without asking to wake the system.
        it->second->result.reset();
        it->second->handle = freshHandle();
        again.push_back(it->second);
    }
    if (again.empty())
        return;
    m_version = 0; // do not ask again in this process
    startAll(again, false);
    // The resets are waited for only after the restarts, so the two overlap.
    WaitForAll(resets);
}

std::vector<std::optional<NotificationHandle>> SystemdNotifications::flush()
{
    // The moved-from vector is cleared so it is certainly empty for clear() calls made later.
    std::vector<Unit> stops = std::move(m_stops);
    m_stops.clear();

    // A timer that is waiting and describes exactly what a start would make stays as it is:
    // its stop and the start are both left out.
    std::vector<Start*> toStart;
    QMultiHash<QString, std::size_t> waiting;
    for (std::size_t i = 0; i < stops.size(); ++i)
        if (stops[i].subState == QStringLiteral("waiting"))
            waiting.insert(stops[i].description, i);
    std::vector<bool> kept(stops.size(), false);
    for (Start& start : m_starts) {
        const auto instant = TriggerInstant(start.trigger);
        // The wanted description uses the calendar kind. A waiting timer of the same family (alarm
        // or time change) with that description is kept, and its handle becomes the start's
        // result; each stop matches at most one start.
        const QString wanted =
            TimerDescription(start.trigger, instant.value_or(0), TimerKind::Calendar);
        const QString& prefix = start.trigger.type == NotificationTrigger::Type::Event
                                    ? kTimeChangePrefix
                                    : kAlarmPrefix;
        bool found = false;
        for (auto it = waiting.find(wanted); it != waiting.end() && it.key() == wanted; ++it) {
            if (!kept[it.value()] && stops[it.value()].name.startsWith(prefix)) {
                kept[it.value()] = true;
                start.result = OwnHandle(stops[it.value()].name);
                found = true;
                break;
            }
        }
        if (!found)
            toStart.push_back(&start);
    }

    QList<QDBusPendingCall> stopCalls;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        // Kept timers are neither stopped nor started again.
        if (kept[i])
            continue;
        const Unit& unit = stops[i];
        // A failed unit stays loaded until its failure is reset; that also removes it.
        const bool failed = unit.activeState == QStringLiteral("failed");
        // ResetFailedUnit takes only the name, while StopUnit also takes the job mode "replace".
        QDBusMessage call = Call(kManagerPath, kManager, failed ? "ResetFailedUnit" : "StopUnit");
        call << unit.name;
        if (!failed)
            call << QStringLiteral("replace");
        stopCalls << m_bus.asyncCall(call, kCallTimeoutMs);
    }
    const bool anyTime = std::any_of(toStart.begin(), toStart.end(), [](const Start* start) {
        return start->trigger.type == NotificationTrigger::Type::Time;
    });
    // The manager's version is read only when some time trigger really has to be started.
    const bool wake = anyTime && managerVersion() >= kFirstVersionWithUserWakeSystem;
    // The stops were sent before the starts but are waited for only after them, so both run side
    // by side.
    startAll(toStart, wake);
    WaitForAll(stopCalls);
    // Only when WakeSystem was asked for can a timer have been refused for it.
    if (wake)
        restartRefusedWakes(toStart);
    std::vector<std::optional<NotificationHandle>> results;
    // Results follow the order of this batch's set() calls; an empty result means that start
    // failed.
    for (const Start& start : m_starts)
        results.push_back(start.result);
    // Stopped and started units are listed again by the next handles().
    m_starts.clear();
    // Numbers reserved for this batch's starts and clears are free again once it is flushed.
    m_reserved.clear();
    return results;
}

} // namespace quellor
