#pragma once

#include "protocol/serverstatus.h"

#include <QHash>
#include <QObject>

class QUdpSocket;

// How a game server of our own answers.
struct GameBehaviour {
    int delayMs = 0;
    bool silent = false;
    int ignoreFirst = 0;         // requests to drop before answering, as if lost
    bool strangersFirst = false; // replies from another port and junk before the answer
    QByteArray reply = {};       // the whole reply; empty: a status reply of the game
    QByteArray infoReply = {};   // the whole answer to the info request; empty: one of the game's
};

// A game server of our own on 127.0.0.1 that answers the status query, and
// the game's info request, as a test scripts it, on the test's event loop.
class GameResponder : public QObject
{
    Q_OBJECT
public:
    using Behaviour = GameBehaviour;

    explicit GameResponder(Game game, Behaviour behaviour = {}, QObject *parent = nullptr);

    quint16 port() const;
    int requests() const { return m_requests; }
    Behaviour behaviour;

private:
    void answer();

    Game m_game;
    QUdpSocket *m_socket;
    QUdpSocket *m_stranger;
    int m_requests = 0;
};
