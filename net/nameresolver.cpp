#include "net/nameresolver.h"

#include <QTimer>

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

namespace {

// The system's look-up, waiting for it; one question for IPv4 addresses alone.
std::optional<QString> firstIpv4Address(const QByteArray &name)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo *found = nullptr;
    if (::getaddrinfo(name.constData(), nullptr, &hints, &found) != 0 || !found)
        return std::nullopt;
    char text[INET_ADDRSTRLEN] = {};
    const auto *address = reinterpret_cast<const sockaddr_in *>(found->ai_addr);
    const bool written = ::inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr;
    ::freeaddrinfo(found);
    return written ? std::optional(QString::fromLatin1(text)) : std::nullopt;
}

} // namespace

NameResolver::NameResolver(QObject *parent) : QObject(parent)
{
    m_workers.setMaxThreadCount(kSideBySide);
}

NameResolver::~NameResolver()
{
    m_workers.clear();
    m_workers.waitForDone();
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
    if (waiting.size() > 1)
        return;
    m_workers.start([this, key] {
        const std::optional<QString> address = firstIpv4Address(key.toUtf8());
        // The answer reaches the resolver's own thread; a resolver ending meanwhile has waited for it.
        QMetaObject::invokeMethod(this, [this, key, address] { answered(key, address); }, Qt::QueuedConnection);
    });
}

void NameResolver::answered(const QString &name, const std::optional<QString> &address)
{
    m_known.insert(name, {address, Clock::now()});
    for (const Done &done : m_asking.take(name))
        done(address);
}
