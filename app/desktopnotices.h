#pragma once

#include "run/desktop.h"

#include <QHash>
#include <QObject>

#include <functional>
#include <optional>

// Notifications through the desktop's notification service, the freedesktop
// one on the session bus (org.freedesktop.Notifications). Every call is made
// without waiting: a service that is slow to answer holds nothing up.
class DesktopNotices : public QObject
{
    Q_OBJECT
public:
    explicit DesktopNotices(QObject *parent = nullptr);

    // As Desktop::notify.
    void show(const Notice &notice, std::function<void()> join, std::function<void()> unshown);

private slots:
    void actionInvoked(uint id, const QString &key);
    void closed(uint id, uint reason);

private:
    struct Capabilities {
        bool actions = false;
        bool bodyMarkup = false; // the body is read as markup: outside text is escaped
    };
    void send(const Capabilities &service, const Notice &notice, std::function<void()> join,
              std::function<void()> unshown);

    std::optional<Capabilities> m_capabilities; // once the service has said
    QHash<uint, std::function<void()>> m_joins; // by notification, while it shows
};
