#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// Host names looked up without blocking, by the system's resolver on workers
// of our own, 64 side by side, asking for IPv4 addresses alone: the first
// address, as dotted text, or nothing when the name has none. Answers and
// failures are kept for 60 seconds; a second question about a name that is
// out joins it. A look-up cannot be cancelled, and a name server that does
// not answer holds its worker for seconds: the resolver never waits for its
// workers, and the program ends without them.
class NameResolver : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(const std::optional<QString> &address)>;

    static constexpr std::chrono::seconds kKept{60};
    static constexpr int kSideBySide = 64;

    explicit NameResolver(QObject *parent = nullptr);
    // Drops the look-ups not begun and forgets those under way, at once.
    ~NameResolver() override;

    // done gets the answer through the event loop, never before this returns.
    void lookUp(const QString &name, Done done);

private:
    using Clock = std::chrono::steady_clock;
    struct Known {
        std::optional<QString> address;
        Clock::time_point at;
    };

    void answered(const QString &name, const std::optional<QString> &address);

    struct Inbox;

    QHash<QString, Known> m_known;
    QHash<QString, QList<Done>> m_asking;
    std::shared_ptr<Inbox> m_inbox; // where the workers report; it outlives the resolver
};
