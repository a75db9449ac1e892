// HTTP lists through the real probe and its plugin, against an HTTP server
// of the test's own on 127.0.0.1: what a list gives, and every way a fetch
// fails, each named in what the search says.

#include "net/networkprobe.h"

#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {

// "a.b.c.d:port" as the 6 bytes of a list's entry.
QByteArray entry(int a, int b, int c, int d, int port)
{
    const char bytes[] = {char(a), char(b), char(c), char(d), char(port >> 8), char(port & 0xFF)};
    return QByteArray(bytes, sizeof bytes);
}

QByteArray response(const QByteArray &status, const QByteArray &headers, const QByteArray &body)
{
    return "HTTP/1.1 " + status + "\r\n" + headers + "Content-Length: " + QByteArray::number(body.size())
           + "\r\nConnection: close\r\n\r\n" + body;
}

// Answers each request by its path with the bytes given, then closes; a path
// it has nothing for gets no answer at all.
class HttpServer : public QTcpServer
{
public:
    QHash<QByteArray, QByteArray> answers;
    bool closesAtOnce = false; // at the first bytes of a request, as a server speaking no TLS may
    int connections = 0;

    HttpServer()
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                ++connections;
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray request = socket->peek(8192);
                    if (closesAtOnce)
                        return socket->disconnectFromHost();
                    if (!request.contains("\r\n\r\n"))
                        return;
                    const QByteArray path = request.split(' ').value(1);
                    if (!answers.contains(path))
                        return; // silent
                    socket->write(answers.value(path));
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString url(const QString &path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path); }
};

} // namespace

class TestHttpLists : public QObject
{
    Q_OBJECT
private slots:
    void thePluginIsLoadedAtTheFirstFetch();
    void theListsServersAreFound();
    void whatIsNoList_data();
    void whatIsNoList();
    void aRedirectToHttpsOnTheSameHostIsFollowed();
    void aSilentServerTimesOut();

private:
    FoundServers find(const QString &source, int timeout = 5000);
    NetworkProbe m_probe{QStringLiteral(VEXTO_HTTP_PLUGIN)};
    HttpServer m_http;
};

FoundServers TestHttpLists::find(const QString &source, int timeout)
{
    // An answer after the wait must not write where the wait was.
    const auto found = std::make_shared<std::optional<FoundServers>>();
    if (!m_probe.findServers(source, Game::Quake2, [found](const FoundServers &answer) { *found = answer; }))
        return {};
    if (!QTest::qWaitFor([found] { return found->has_value(); }, timeout))
        return {};
    return **found;
}

bool pluginIsLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/vexto-http.so");
}

// Checked first, while no fetch has been made.
void TestHttpLists::thePluginIsLoadedAtTheFirstFetch()
{
    QVERIFY(!pluginIsLoaded());
    m_http.answers.insert("/empty", response("200 OK", "", ""));
    const FoundServers found = find(m_http.url("/empty"));
    QVERIFY(found.answered);
    QVERIFY(found.servers.isEmpty());
    QVERIFY(pluginIsLoaded());
}

void TestHttpLists::theListsServersAreFound()
{
    m_http.answers.insert("/?raw=2", response("200 OK", "Content-Type: application/octet-stream\r\n",
                                              entry(10, 0, 0, 5, 27910) + entry(10, 0, 0, 6, 27911)
                                                  + entry(10, 0, 0, 5, 27910)));
    const FoundServers found = find(m_http.url("/?raw=2"));
    QCOMPARE(found.unasked, QString());
    QVERIFY(found.answered);
    QVERIFY(found.fromLoopback); // the list is on this machine: its loopback entries would count
    QCOMPARE(found.servers.size(), 2); // each once
    QCOMPARE(dottedAddress(found.servers.at(0)) + u':' + QString::number(found.servers.at(0).port),
             QStringLiteral("10.0.0.5:27910"));
    QCOMPARE(found.servers.at(1).port, 27911);
}

void TestHttpLists::whatIsNoList_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("why");
    QTest::newRow("not found") << response("404 Not Found", "", "gone") << "the server answered 404 Not Found";
    QTest::newRow("a web page") << response("200 OK", "Content-Type: text/html; charset=utf-8\r\n", "<p>hello</p>")
                                << "the answer is no list of servers";
    QTest::newRow("no whole entries") << response("200 OK", "", "1234567") << "the answer is no list of servers";
    QTest::newRow("said to be over 1 MiB")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 2000000\r\n\r\n") + entry(10, 0, 0, 5, 27910)
        << "the list is over 1024 KiB";
    QTest::newRow("over 1 MiB, its length unsaid")
        << QByteArray("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n") + entry(10, 0, 0, 5, 27910).repeated(200000)
        << "the list is over 1024 KiB";
    QTest::newRow("redirected to another scheme")
        << response("302 Found", "Location: ftp://127.0.0.1/list\r\n", "")
        << "redirected to ftp://127.0.0.1/list; only a move to https on the same host is followed";
    QTest::newRow("redirected to another host")
        << response("301 Moved Permanently", "Location: https://127.0.0.2/list\r\n", "")
        << "redirected to https://127.0.0.2/list; only a move to https on the same host is followed";
    QTest::newRow("redirected to http") << response("302 Found", "Location: /elsewhere\r\n", "")
                                        << "redirected to http://127.0.0.1:%1/elsewhere; only a move to https on the same host is followed";
}

void TestHttpLists::whatIsNoList()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, why);
    m_http.answers.insert("/list", answer);
    const FoundServers found = find(m_http.url("/list"));
    QVERIFY(!found.answered);
    QVERIFY(found.servers.isEmpty());
    const QString port = QString::number(m_http.serverPort());
    QCOMPARE(found.unasked, "127.0.0.1:" + port + "/list: " + QString(why).replace("%1", port));
}

// Followed: the fetch goes on to the https address, where this server speaks no TLS.
void TestHttpLists::aRedirectToHttpsOnTheSameHostIsFollowed()
{
    HttpServer secure;
    m_http.answers.insert("/moved", response("301 Moved Permanently",
                                             QStringLiteral("Location: https://127.0.0.1:%1/list\r\n").arg(secure.serverPort()).toLatin1(), ""));
    secure.closesAtOnce = true;
    const FoundServers found = find(m_http.url("/moved"));
    QCOMPARE(secure.connections, 1);
    QVERIFY(!found.answered);
    QVERIFY2(!found.unasked.contains(QStringLiteral("redirected")), qPrintable(found.unasked));
    QVERIFY(!found.unasked.isEmpty());
}

// As quiet as a master may be, and no more.
void TestHttpLists::aSilentServerTimesOut()
{
    QElapsedTimer waited;
    waited.start();
    const FoundServers found = find(m_http.url("/silent"), 10000);
    QCOMPARE(found.unasked, QStringLiteral("127.0.0.1:%1/silent: no answer in time").arg(m_http.serverPort()));
    QVERIFY2(waited.elapsed() >= 1900 && waited.elapsed() < 6000, qPrintable(QString::number(waited.elapsed())));
}

QTEST_GUILESS_MAIN(TestHttpLists)
#include "tst_httplists.moc"
