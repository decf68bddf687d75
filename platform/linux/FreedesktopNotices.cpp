#include "platform/linux/FreedesktopNotices.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>
#include <QVariantMap>

#include <algorithm>
#include <optional>

namespace quellor {

namespace {

constexpr int kCallTimeoutMs = 5000;
// A notice told is waited for this long at most; a bus without the service answers at once.
constexpr int kTellTimeoutMs = 2000;
constexpr const char* kSnoozeKey = "snooze";
constexpr const char* kEndKey = "end";

} // namespace

class FreedesktopNotices::Notice final : public IAlarmNotice {
public:
    Notice(FreedesktopNotices& service, ActionHandler onAction)
        : m_service(&service), m_onAction(std::move(onAction))
    {
        service.m_notices.push_back(this);
    }
    ~Notice() override
    {
        withdraw();
        if (!m_service)
            return;
        std::erase(m_service->m_notices, this);
        if (m_pending) {
            // The notice is gone but the service may still put it up: close it when its
            // number arrives, or it would stay on the desktop for good.
            QDBusConnection bus = m_service->m_bus;
            m_pending->disconnect();
            QObject::connect(m_pending, &QDBusPendingCallWatcher::finished, m_pending,
                             [bus](QDBusPendingCallWatcher* watcher) {
                                 watcher->deleteLater();
                                 QDBusPendingReply<uint> reply = *watcher;
                                 if (!reply.isError() && reply.value() != 0)
                                     Close(bus, reply.value());
                             });
        }
    }

    void show(const NoticeContent& content) override
    {
        if (!m_service || !m_service->subscribe())
            return;
        m_wanted = true;
        // One call at a time, so that the second one replaces the notice of the first.
        if (m_pending) {
            m_next = content;
            return;
        }
        QDBusMessage call =
            QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
        QVariantMap hints;
        hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(2))); // critical
        hints.insert(QStringLiteral("category"), QStringLiteral("x-quellor.alarm"));
        call << QStringLiteral("Quellor") << m_id << QString()
             << QString::fromStdString(content.summary) << QString::fromStdString(content.body)
             << QStringList{kSnoozeKey, QString::fromStdString(content.snoozeLabel), kEndKey,
                            QString::fromStdString(content.endLabel)}
             << hints << 0; // never expires
        m_pending = new QDBusPendingCallWatcher(m_service->m_bus.asyncCall(call, kCallTimeoutMs),
                                                m_service);
        QObject::connect(m_pending, &QDBusPendingCallWatcher::finished, m_service,
                         [this](QDBusPendingCallWatcher* watcher) { replied(watcher); });
    }

    void withdraw() override
    {
        m_wanted = false;
        m_next.reset();
        if (m_id != 0 && m_service)
            Close(m_service->m_bus, m_id);
        m_id = 0;
    }

    uint id() const { return m_id; }
    void forget() { m_id = 0; }
    void act(NoticeAction action)
    {
        m_id = 0; // the service drops a notice once an action was chosen
        ActionHandler handler = m_onAction;
        if (handler)
            handler(action);
    }
    void detach()
    {
        m_service = nullptr;
        m_pending = nullptr; // owned and deleted by the service
    }

private:
    static void Close(QDBusConnection bus, uint id)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                           QStringLiteral("CloseNotification"));
        call << id;
        bus.asyncCall(call, kCallTimeoutMs);
    }

    void replied(QDBusPendingCallWatcher* watcher)
    {
        watcher->deleteLater();
        m_pending = nullptr;
        QDBusPendingReply<uint> reply = *watcher;
        // No service, or one that failed: the notice is skipped without a word.
        if (!reply.isError())
            m_id = reply.value();
        if (!m_wanted) {
            withdraw(); // withdrawn while the call was on its way
        } else if (m_next) {
            NoticeContent next = std::move(*m_next);
            m_next.reset();
            show(next);
        }
    }

    FreedesktopNotices* m_service;
    ActionHandler m_onAction;
    uint m_id = 0;
    bool m_wanted = false;
    std::optional<NoticeContent> m_next;
    QDBusPendingCallWatcher* m_pending = nullptr;
};

FreedesktopNotices::FreedesktopNotices(QDBusConnection bus) : m_bus(std::move(bus)) {}

FreedesktopNotices::~FreedesktopNotices()
{
    for (Notice* notice : m_notices)
        notice->detach();
}

std::unique_ptr<IAlarmNotice> FreedesktopNotices::createNotice(ActionHandler onAction)
{
    return std::make_unique<Notice>(*this, std::move(onAction));
}

void FreedesktopNotices::tell(const std::string& summary, const std::string& body)
{
    if (!m_bus.isConnected())
        return;
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(1))); // normal
    hints.insert(QStringLiteral("category"), QStringLiteral("x-quellor.missed"));
    call << QStringLiteral("Quellor") << uint(0) << QString() << QString::fromStdString(summary)
         << QString::fromStdString(body) << QStringList() << hints << 0; // never expires
    // The answer is not needed: a notice that could not be shown is skipped.
    m_bus.call(call, QDBus::Block, kTellTimeoutMs);
}

bool FreedesktopNotices::subscribe()
{
    if (m_subscribed)
        return true;
    if (!m_bus.isConnected())
        return false;
    // Signals from whichever program owns the service name now or later.
    m_bus.connect(QString(), kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(QString(), kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                  SLOT(onNotificationClosed(uint, uint)));
    m_subscribed = true;
    return true;
}

void FreedesktopNotices::onActionInvoked(uint id, const QString& action)
{
    if (id == 0)
        return;
    auto it = std::find_if(m_notices.begin(), m_notices.end(),
                           [id](const Notice* n) { return n->id() == id; });
    if (it == m_notices.end())
        return;
    if (action == QLatin1String(kSnoozeKey))
        (*it)->act(NoticeAction::Snooze);
    else if (action == QLatin1String(kEndKey))
        (*it)->act(NoticeAction::End);
}

void FreedesktopNotices::onNotificationClosed(uint id, uint)
{
    if (id == 0)
        return;
    for (Notice* notice : m_notices)
        if (notice->id() == id)
            notice->forget();
}

} // namespace quellor
