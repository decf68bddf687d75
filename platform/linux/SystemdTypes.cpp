/*
 * Registers the D-Bus structures used in calls to the systemd manager with Qt, and marshals them
 * in both directions, so that they can travel inside variants and lists. registerTypes must run
 * before any call that carries these types. Each pair of operators writes and reads the fields in
 * the same order, which is the order of the D-Bus signature given in the header.
 */
#include "platform/linux/SystemdTypes.h"

#include <QDBusMetaType>

namespace quellor::systemd {

void registerTypes()
{
    // The function-local static runs the registration only once, however often registerTypes is
    // called, and C++ makes that first initialization thread-safe.
    static const bool registered = [] {
        // Each element type and its list type are registered, because calls pass whole lists such
        // as a(sv) and a(sa(sv)) as arguments.
        qDBusRegisterMetaType<Property>();
        qDBusRegisterMetaType<PropertyList>();
        qDBusRegisterMetaType<AuxUnit>();
        qDBusRegisterMetaType<AuxUnitList>();
        qDBusRegisterMetaType<ExecCommand>();
        qDBusRegisterMetaType<ExecCommandList>();
        qDBusRegisterMetaType<UnitRow>();
        qDBusRegisterMetaType<UnitRowList>();
        return true;
    }();
    (void)registered;
}

QDBusArgument& operator<<(QDBusArgument& a, const Property& p)
{
    a.beginStructure();
    a << p.name << p.value;
    a.endStructure();
    return a;
}

const QDBusArgument& operator>>(const QDBusArgument& a, Property& p)
{
    a.beginStructure();
    a >> p.name >> p.value;
    a.endStructure();
    return a;
}

QDBusArgument& operator<<(QDBusArgument& a, const AuxUnit& u)
{
    a.beginStructure();
    a << u.name << u.properties;
    a.endStructure();
    return a;
}

const QDBusArgument& operator>>(const QDBusArgument& a, AuxUnit& u)
{
    a.beginStructure();
    a >> u.name >> u.properties;
    a.endStructure();
    return a;
}

QDBusArgument& operator<<(QDBusArgument& a, const ExecCommand& c)
{
    a.beginStructure();
    a << c.path << c.argv << c.ignoreFailure;
    a.endStructure();
    return a;
}

const QDBusArgument& operator>>(const QDBusArgument& a, ExecCommand& c)
{
    a.beginStructure();
    a >> c.path >> c.argv >> c.ignoreFailure;
    a.endStructure();
    return a;
}

QDBusArgument& operator<<(QDBusArgument& a, const UnitRow& r)
{
    a.beginStructure();
    // The order must follow (ssssssouso): six strings, an object path, a uint32 job id, a string
    // and an object path. Reordering these fields breaks the reading of ListUnits replies.
    a << r.name << r.description << r.loadState << r.activeState << r.subState << r.following
      << r.path << r.jobId << r.jobType << r.jobPath;
    a.endStructure();
    return a;
}

const QDBusArgument& operator>>(const QDBusArgument& a, UnitRow& r)
{
    a.beginStructure();
    a >> r.name >> r.description >> r.loadState >> r.activeState >> r.subState >> r.following >>
        r.path >> r.jobId >> r.jobType >> r.jobPath;
    a.endStructure();
    return a;
}

} // namespace quellor::systemd
