#include "net/nameresolver.h"

#include <QThreadPool>
#include <QTimer>

#include <mutex>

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

// The program's workers for look-ups, made once and never joined: a program
// that ends does not wait for a look-up that a silent name server holds.
QThreadPool &lookUpWorkers()
{
    static QThreadPool *const workers = [] {
        auto *pool = new QThreadPool;
        pool->setMaxThreadCount(NameResolver::kSideBySide);
        return pool;
    }();
    return *workers;
}

} // namespace

// Where a worker brings its answer: the resolver while it lives, then nobody.
struct NameResolver::Inbox {
    std::mutex guard;
    NameResolver *resolver;
};

NameResolver::NameResolver(QObject *parent) : QObject(parent), m_inbox(std::make_shared<Inbox>())
{
    m_inbox->resolver = this;
}

NameResolver::~NameResolver()
{
    const std::lock_guard lock(m_inbox->guard);
    m_inbox->resolver = nullptr; // an answer posted before this is dropped with the resolver's events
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
    lookUpWorkers().start([inbox = m_inbox, key] {
        {
            const std::lock_guard lock(inbox->guard);
            if (!inbox->resolver)
                return; // the resolver ended before the look-up began
        }
        const std::optional<QString> address = firstIpv4Address(key.toUtf8());
        const std::lock_guard lock(inbox->guard);
        if (NameResolver *resolver = inbox->resolver)
            QMetaObject::invokeMethod(resolver, [resolver, key, address] { resolver->answered(key, address); },
                                      Qt::QueuedConnection);
    });
}

void NameResolver::answered(const QString &name, const std::optional<QString> &address)
{
    m_known.insert(name, {address, Clock::now()});
    for (const Done &done : m_asking.take(name))
        done(address);
}
