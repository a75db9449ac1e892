#pragma once

#include "ping/echoreply.h"
#include "query/statusquery.h"

#include <QPersistentModelIndex>

#include <functional>
#include <optional>

class Main;
struct ServerEntry;

// One measurement of a server: its ICMP echo and, alongside it, the game's
// own status query. The query's answer becomes the entry's tool tip when it
// comes. Where no ICMP socket can be opened at all (the echo fails in
// general: a user without the right to ping), the query's round-trip time
// stands in for the echo's, and the measurement waits for it.
struct Measurement {
    EchoReply echo;
    std::optional<QueryResult> query;

    // Whether the ping column shows the query's time rather than the echo's.
    bool byQuery() const;
    // The time the ping column shows, 0 for a reply under a millisecond;
    // nothing for no answer.
    std::optional<qint32> roundTripTime() const;
};

// Starts the echo and the query for the server of the entry (the tool tip
// goes to the entry, followed as rows come and go); done gets the
// measurement through the event loop once the ping column's text is known.
// False, and nothing started, when the echo engine rejects the address.
bool measureServer(Main &main, const ServerEntry &server, const QPersistentModelIndex &entry,
                   std::function<void(const Measurement &)> done);
