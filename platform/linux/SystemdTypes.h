#pragma once

#include <QDBusArgument>
#include <QDBusVariant>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

namespace quellor::systemd {

// The D-Bus structures of the systemd manager's StartTransientUnit call.

// (sv): one unit property.
struct Property {
    QString name;
    QDBusVariant value;
};
using PropertyList = QList<Property>;

// (sa(sv)): an auxiliary unit made in the same call.
struct AuxUnit {
    QString name;
    PropertyList properties;
};
using AuxUnitList = QList<AuxUnit>;

// (sasb): one command of ExecStart as it is set.
struct ExecCommand {
    QString path;
    QStringList argv;
    bool ignoreFailure = false;
};
using ExecCommandList = QList<ExecCommand>;

// (ssssssouso): one row of ListUnits.
struct UnitRow {
    QString name, description, loadState, activeState, subState, following;
    QDBusObjectPath path;
    quint32 jobId = 0;
    QString jobType;
    QDBusObjectPath jobPath;
};
using UnitRowList = QList<UnitRow>;

void registerTypes();

QDBusArgument& operator<<(QDBusArgument& a, const Property& p);
const QDBusArgument& operator>>(const QDBusArgument& a, Property& p);
QDBusArgument& operator<<(QDBusArgument& a, const AuxUnit& u);
const QDBusArgument& operator>>(const QDBusArgument& a, AuxUnit& u);
QDBusArgument& operator<<(QDBusArgument& a, const ExecCommand& c);
const QDBusArgument& operator>>(const QDBusArgument& a, ExecCommand& c);
QDBusArgument& operator<<(QDBusArgument& a, const UnitRow& r);
const QDBusArgument& operator>>(const QDBusArgument& a, UnitRow& r);

} // namespace quellor::systemd

Q_DECLARE_METATYPE(quellor::systemd::Property)
Q_DECLARE_METATYPE(quellor::systemd::AuxUnit)
Q_DECLARE_METATYPE(quellor::systemd::ExecCommand)
Q_DECLARE_METATYPE(quellor::systemd::UnitRow)
