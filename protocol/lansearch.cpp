#include "protocol/lansearch.h"

#include "protocol/serverstatus.h"

#include <QtEndian>

#include <utility>

QByteArray lanRequest(QueryGame game)
{
    return game == QueryGame::Quake3 ? QByteArray("\xff\xff\xff\xffgetinfo xxx") : statusRequest(QueryGame::Quake2);
}

QList<quint16> lanPorts(QueryGame game)
{
    return game == QueryGame::Quake3 ? QList<quint16>{27960, 27961, 27962, 27963} : QList<quint16>{27910};
}

bool isLanAnswer(QByteArrayView datagram, QueryGame game)
{
    datagram = datagram.first(qMin(datagram.size(), kLargestMasterReply));
    if (game == QueryGame::Quake3)
        return datagram.startsWith(QByteArrayView("\xff\xff\xff\xffinfoResponse"));
    return parseStatusReply(datagram, QueryGame::Quake2).has_value();
}

LanSearch::LanSearch(QObject *parent) : DatagramSearch(UdpSocket::Broadcasts::Allowed, parent)
{
}

bool LanSearch::search(const QList<quint32> &addresses, QueryGame game, Done done)
{
    if (!start(std::move(done), kListening, true)) // the search asks this machine too
        return false;
    m_game = game;
    const QByteArray request = lanRequest(game);
    for (const quint32 address : addresses) {
        for (const quint16 port : lanPorts(game))
            m_socket->sendTo(qToBigEndian(address), qToBigEndian(port), request);
    }
    return true;
}

void LanSearch::take(QByteArrayView datagram, quint32 from, quint16 fromPort)
{
    if (!isLanAnswer(datagram, m_game))
        return;
    markAnswered();
    add({{from, qFromBigEndian(fromPort)}});
}
