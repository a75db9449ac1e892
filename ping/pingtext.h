#pragma once

#include <QString>

struct EchoReply;

// The round-trip time as the ping column shows it after re-ping and ping all:
// "999" for no echo reply in time (an error reply's time is no sign of a live
// server) and for one faster than a millisecond.
QString roundTripText(const EchoReply &reply);
