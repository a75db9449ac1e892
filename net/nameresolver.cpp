#include "net/nameresolver.h"

#include <QHostInfo>
#include <QTimer>

NameResolver::NameResolver(QObject *parent) : QObject(parent)
{
}

void NameResolver::lookUp(const QString &name, Done done)
{
    const QString key = name.toLower();
    if (const auto known = m_known.constFind(key); known != m_known.cend() && Clock::now() - known->at < kKept) {
        QTimer::singleShot(0, this, [address = known->address, done = std::move(done)] { done(address); });
        return;
    }
    QList<Done> &waiting = m_asking[key];
    waiting.append(std::move(done));
    if (waiting.size() == 1)
        QHostInfo::lookupHost(name, this, [this, key](const QHostInfo &info) { answered(key, info); });
}

void NameResolver::answered(const QString &name, const QHostInfo &info)
{
    std::optional<QString> address;
    for (const QHostAddress &found : info.addresses()) {
        if (found.protocol() == QAbstractSocket::IPv4Protocol) {
            address = found.toString();
            break;
        }
    }
    m_known.insert(name, {address, Clock::now()});
    for (const Done &done : m_asking.take(name))
        done(address);
}
