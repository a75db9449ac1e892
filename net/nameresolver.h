#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <chrono>
#include <functional>
#include <optional>

// Host names looked up without blocking, by the system's resolver on workers
// of our own, 64 side by side, asking for IPv4 addresses alone: the first
// address, as dotted text, or nothing when the name has none. Answers and
// failures are kept for 60 seconds; a second question about a name that is
// out joins it.
class NameResolver : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(const std::optional<QString> &address)>;

    static constexpr std::chrono::seconds kKept{60};
    static constexpr int kSideBySide = 64;

    explicit NameResolver(QObject *parent = nullptr);
    // Waits for the look-ups under way; those not begun are dropped.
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

    QHash<QString, Known> m_known;
    QHash<QString, QList<Done>> m_asking;
    QThreadPool m_workers;
};
