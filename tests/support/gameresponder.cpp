/*
 * Plays a game server over UDP on loopback, driven by the event loop. Arriving datagrams are
 * counted, matched against the game's info and status requests, and answered from a timer. The
 * behaviour is read anew for each datagram, so a test can change it between requests, while a
 * reply already waiting on its timer keeps its text.
 */
#include "support/gameresponder.h"

#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>

namespace {

QByteArray statusReplyOf(Game game)
{
    const QByteArray prefix("\xff\xff\xff\xff", 4);
    if (game == Game::Quake2)
        return prefix + "print\n\\hostname\\our q2\\mapname\\q2dm1\\maxclients\\16\n3 24 \"grunt\"\n";
    return prefix + "statusResponse\n\\sv_hostname\\^1our ^7q3\\mapname\\oa_dm1\\sv_maxclients\\8\\g_gametype\\0\n"
                    "5 40 \"^2bot\"\n";
}

// Its six public slots of eight: the info has taken the two private ones off.
QByteArray infoReplyOf()
{
    return QByteArray("\xff\xff\xff\xffinfoResponse\n\\hostname\\our q3\\sv_maxclients\\6\\g_humanplayers\\0"
                      "\\clients\\1\\challenge\\xxx");
}

} // namespace

GameResponder::GameResponder(Game game, Behaviour behaviour, QObject *parent)
    : QObject(parent), behaviour(std::move(behaviour)), m_game(game), m_socket(new QUdpSocket(this)),
      m_stranger(new QUdpSocket(this))
{
    // Port 0 lets the system pick a free port, so port() means something only after this bind.
    m_socket->bind(QHostAddress::LocalHost, 0);
    m_stranger->bind(QHostAddress::LocalHost, 0);
    connect(m_socket, &QUdpSocket::readyRead, this, &GameResponder::answer);
}

quint16 GameResponder::port() const
{
    return m_socket->localPort();
}

void GameResponder::answer()
{
    while (m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram request = m_socket->receiveDatagram();
        // Counted before the filter, so requests() includes dropped and unknown datagrams. With
        // ignoreFirst 2, requests 1 and 2 are dropped and the third is answered.
        ++m_requests;
        // A real server takes the request with words after it too (qstat sends "status 23").
        const QByteArray infoRequest = gameProfile(m_game).infoRequest;
        // Without the isEmpty() test, a game with no info request would match on the four 0xFF
        // bytes alone.
        const bool info = !infoRequest.isEmpty() && request.data().startsWith("\xff\xff\xff\xff" + infoRequest.split(' ').first());
        if (behaviour.silent || m_requests <= behaviour.ignoreFirst
            || (!info && !request.data().startsWith(statusRequest(m_game).trimmed())))
            continue;
        const QHostAddress client = request.senderAddress();
        const quint16 clientPort = quint16(request.senderPort());
        const QByteArray reply = info ? (behaviour.infoReply.isEmpty() ? infoReplyOf() : behaviour.infoReply)
                                      : (behaviour.reply.isEmpty() ? statusReplyOf(m_game) : behaviour.reply);
        if (behaviour.strangersFirst) {
            // The stranger sends the right text from the wrong port, the real socket wrong text
            // from the right port: 100 datagrams ahead of the answer.
            for (int i = 0; i < 50; ++i) {
                m_stranger->writeDatagram(reply, client, clientPort);
                m_socket->writeDatagram(QByteArray("\xff\xff\xff\xffjunk ") + QByteArray::number(i), client, clientPort);
            }
        }
        // With this as the context, a waiting answer is dropped when the responder is destroyed.
        QTimer::singleShot(behaviour.delayMs, Qt::PreciseTimer, this, [this, reply, client, clientPort] {
            m_socket->writeDatagram(reply, client, clientPort);
        });
    }
}
