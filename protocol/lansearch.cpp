/*
 * Finds servers on the local network by sending one question to each pair of address and LAN port
 * and listing those that answer in the game's form. search calls start first, because that opens
 * the socket it sends from; the replies then arrive in take. Unless the listing fills up, the
 * search lasts the whole of kListening.
 */
#include "protocol/lansearch.h"

#include "games/gameprofile.h"
#include "protocol/serverstatus.h"

#include <QtEndian>

#include <utility>

QByteArray lanRequest(Game game)
{
    return QByteArray("\xff\xff\xff\xff") + gameProfile(game).lanRequest;
}

bool isLanAnswer(QByteArrayView datagram, Game game)
{
    // The socket can deliver one byte more than the limit, so the cut is made here before the
    // reply is read.
    datagram = datagram.first(qMin(datagram.size(), kLargestMasterReply));
    if (gameProfile(game).dialect == Dialect::Quake3)
        return datagram.startsWith(QByteArrayView("\xff\xff\xff\xffinfoResponse"));
    return parseStatusReply(datagram, game).has_value();
}

LanSearch::LanSearch(QObject *parent) : DatagramSearch(UdpSocket::Broadcasts::Allowed, parent)
{
}

bool LanSearch::search(const QList<quint32> &addresses, Game game, Done done)
{
    if (!start(std::move(done), kListening, true)) // the search asks this machine too
        return false;
    m_game = game;
    const QByteArray request = lanRequest(game);
    for (const quint32 address : addresses) {
        // Address and port come in host order and are swapped for sendTo. Two addresses and four
        // ports make eight datagrams.
        for (const quint16 port : gameProfile(game).lanPorts)
            m_socket->sendTo(qToBigEndian(address), qToBigEndian(port), request);
    }
    return true;
}

void LanSearch::take(QByteArrayView datagram, quint32 from, quint16 fromPort)
{
    if (!isLanAnswer(datagram, m_game))
        return;
    // This comes before add, because add may finish the search, and the answer takes m_answered at
    // that moment.
    markAnswered();
    add({{from, qFromBigEndian(fromPort)}});
}
