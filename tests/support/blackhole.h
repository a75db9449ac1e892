#pragma once

#include "support/answerthread.h"

#include <QString>

// Hosts that are down, for a private network namespace: a range routed to a
// tun interface whose packets this thread reads and drops. Echoes and status
// queries to them leave as they would leave through a network card, and
// nothing comes back, not even the port unreachable a host of our own would
// send. Make it after entering the namespace.
class Blackhole : public AnswerThread
{
public:
    explicit Blackhole(const QString &range);
    ~Blackhole() override;

protected:
    void readRequests() override;
};
