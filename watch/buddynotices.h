#pragma once

#include "run/desktop.h"
#include "run/serverentry.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

// The buddies who came to servers, told together: a search answers hundreds
// of servers within a second, and a buddy's name may be part of many
// players'. What comes within kGatherMs is one notice; a notice of one
// server offers "join" there.
class BuddyNotices : public QObject
{
    Q_OBJECT
public:
    using Tell = std::function<void(const Notice &notice, const ServerEntry &server)>;
    static constexpr int kGatherMs = 500;
    static constexpr int kServersNamed = 3; // the rest are counted

    BuddyNotices(Tell tell, QObject *parent = nullptr);

    void came(const ServerEntry &server, const QStringList &names);

private:
    void tellGathered();

    Tell m_tell;
    QTimer m_gathering;
    QList<QPair<ServerEntry, QStringList>> m_came;
};
