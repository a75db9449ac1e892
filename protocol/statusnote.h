#pragma once

#include <QString>

struct QueryResult;
enum class Game;

// A server's answer to the status query in a line, as the list's tool tip
// shows it: "q2dm1 · 3/16 players · the game answered in 24 ms", "the game
// did not answer", or why it was not asked: "host name not found:
// q2.example.test".
QString statusNote(const QueryResult &result, Game game);

// What the user is told of a host name that could not be looked up.
QString notFoundText(const QString &name);

// "n/max" players, or "n" where the rules give no maximum.
QString playerCount(const QueryResult &result, Game game);
