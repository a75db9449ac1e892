/*
 * Shows notices over D-Bus and runs a join callback when the user clicks one. show first needs the
 * service's capabilities and keeps them once answered; send then posts the notice and files the
 * callback in m_joins under the id from the reply. actionInvoked takes it from there and closed
 * drops it, while a missing bus or a failed call ends in unshown.
 */
#include "app/desktopnotices.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kJoinKey = QStringLiteral("default"); // what the service runs when the notice itself is clicked

QDBusMessage call(const QString &method)
{
    return QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
}

// Runs done with the reply once it comes, or unshown should the call fail.
template<typename Reply>
void whenAnswered(const QDBusPendingCall &pending, QObject *context, std::function<void(const Reply &)> done,
                  std::function<void()> unshown)
{
    // The context owns the watcher and also bounds the connection, so neither callback runs once
    // that object is gone.
    auto *watcher = new QDBusPendingCallWatcher(pending, context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [done = std::move(done), unshown = std::move(unshown)](QDBusPendingCallWatcher *answered) {
                         answered->deleteLater();
                         const Reply reply = *answered;
                         if (reply.isError())
                             return unshown();
                         done(reply);
                     });
}

} // namespace

DesktopNotices::DesktopNotices(QObject *parent) : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Slots named through SLOT are looked up at run time: after a rename or a changed parameter
    // type this still compiles, but the signal no longer arrives.
    bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                SLOT(actionInvoked(uint, QString)));
    bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this, SLOT(closed(uint, uint)));
}

void DesktopNotices::show(const Notice &notice, std::function<void()> join, std::function<void()> unshown)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        // Deferred to the event loop, so unshown does not run before show has returned.
        QTimer::singleShot(0, this, std::move(unshown));
        return;
    }
    if (m_capabilities)
        return send(*m_capabilities, notice, std::move(join), std::move(unshown));
    // A failed answer leaves m_capabilities empty, so the next notice asks again. Notices shown
    // before the first answer each send their own request.
    whenAnswered<QDBusPendingReply<QStringList>>(
        bus.asyncCall(call(QStringLiteral("GetCapabilities"))), this,
        [this, notice, join, unshown](const QDBusPendingReply<QStringList> &offered) {
            const QStringList named = offered.value();
            m_capabilities = Capabilities{named.contains(QStringLiteral("actions")),
                                          named.contains(QStringLiteral("body-markup"))};
            send(*m_capabilities, notice, join, unshown);
        },
        unshown);
}

void DesktopNotices::send(const Capabilities &service, const Notice &notice, std::function<void()> join,
                          std::function<void()> unshown)
{
    // An empty join offers no action, so m_joins holds only callbacks that can be run.
    const bool offersJoin = notice.offersJoin && service.actions && join;
    QDBusMessage notify = call(QStringLiteral("Notify"));
    // The 0 replaces no earlier notice, and -1 leaves the display time to the service. A service
    // that does not read markup would show escaped text literally, so it gets the body as it is.
    notify << kProgramTitle << uint(0) << QStringLiteral("vexto") << kProgramTitle
           << (service.bodyMarkup ? notice.body.toHtmlEscaped() : notice.body)
           << (offersJoin ? QStringList{kJoinKey, QStringLiteral("join")} : QStringList()) << QVariantMap()
           << qint32(-1);
    whenAnswered<QDBusPendingReply<uint>>(
        QDBusConnection::sessionBus().asyncCall(notify), this,
        [this, offersJoin, join](const QDBusPendingReply<uint> &shown) {
            if (offersJoin)
                m_joins.insert(shown.value(), join);
        },
        std::move(unshown));
}

void DesktopNotices::actionInvoked(uint id, const QString &key)
{
    if (key != kJoinKey)
        return;
    // take removes the callback before it runs, so one notice joins at most once. An id not filed
    // here gives an empty function, which the condition skips.
    if (const std::function<void()> join = m_joins.take(id))
        join();
}

void DesktopNotices::closed(uint id, uint)
{
    m_joins.remove(id);
}
