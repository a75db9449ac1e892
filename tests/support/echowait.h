#pragma once

#include "echo/echoreply.h"

#include <QString>

#include <optional>

class AsyncEchoEngine;

// One echo of the asynchronous engine, waited for on the event loop (for at
// most 2 s): the round-trip time, or the negated status; -1 where the answer
// came before the send returned, which it never may, and -2 where none came.
// Nothing for an address the engine rejects. The record starts as given.
std::optional<qint32> echoAndWait(AsyncEchoEngine &engine, const QString &address, EchoReply &reply);
