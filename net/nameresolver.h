#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class QHostInfo;

// Host names looked up without blocking, through Qt's look-ups on workers of
// their own (up to 20 side by side): the first IPv4 address, as dotted text,
// or nothing when the name has none. Answers and failures are kept for 60
// seconds; a second question about a name that is out joins it.
class NameResolver : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(const std::optional<QString> &address)>;

    static constexpr std::chrono::seconds kKept{60};

    explicit NameResolver(QObject *parent = nullptr);

    // done gets the answer through the event loop, never before this returns.
    void lookUp(const QString &name, Done done);

private:
    using Clock = std::chrono::steady_clock;
    struct Known {
        std::optional<QString> address;
        Clock::time_point at;
    };

    void answered(const QString &name, const QHostInfo &info);

    QHash<QString, Known> m_known;
    QHash<QString, QList<Done>> m_asking;
};
