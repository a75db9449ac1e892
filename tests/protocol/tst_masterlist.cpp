#include "protocol/lansearch.h"
#include "protocol/masterlist.h"
#include "protocol/serverstatus.h"

#include <QFile>
#include <cstring>
#include <QTest>

namespace {

const QByteArray kPrefix("\xff\xff\xff\xff", 4);

QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(VEXTO_FIXTURES "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// "a.b.c.d:port" as the 6 bytes of a master's entry.
QByteArray entry(int a, int b, int c, int d, int port)
{
    const char bytes[] = {char(a), char(b), char(c), char(d), char(port >> 8), char(port & 0xFF)};
    return QByteArray(bytes, sizeof bytes);
}

ListedServer listedServer(const QString &dotted)
{
    const QStringList parts = dotted.split(u'.');
    const char bytes[] = {char(parts[0].toInt()), char(parts[1].toInt()), char(parts[2].toInt()), char(parts[3].toInt())};
    ListedServer server;
    std::memcpy(&server.address, bytes, 4);
    server.port = 27960;
    return server;
}

QStringList shown(const QList<ListedServer> &servers)
{
    QStringList texts;
    for (const ListedServer &server : servers)
        texts.append(dottedAddress(server) + u':' + QString::number(server.port));
    return texts;
}

} // namespace

class TestMasterList : public QObject
{
    Q_OBJECT
private slots:
    void requestsAsQstatSendsThem();
    void quake3Replies_data();
    void quake3Replies();
    void quake2Replies_data();
    void quake2Replies();
    void httpListUrls_data();
    void httpListUrls();
    void httpLists_data();
    void httpLists();
    void aSearchListsEachServerOnceAndStops();
    void lanAnswers_data();
    void lanAnswers();
    void masterAddresses_data();
    void masterAddresses();
    void whatASearchAsks_data();
    void whatASearchAsks();
    void atMost64PortsOfOneAddress();
};

void TestMasterList::requestsAsQstatSendsThem()
{
    // qstat's own request ends its line; the games' clients send none.
    QCOMPARE(quake3MasterRequest(68) + '\n', fixture("quakestat-getservers-request.bin"));
    QCOMPARE(quake3MasterRequest(71), kPrefix + "getservers 71 empty full");
    QCOMPARE(quake2MasterRequest(), QByteArray("query\n\0", 7));
}

void TestMasterList::quake3Replies_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<bool>("isReply");
    QTest::addColumn<QStringList>("servers");
    QTest::addColumn<bool>("marked");
    const QByteArray header = kPrefix + "getserversResponse";
    const QByteArray eot("\\EOT\0\0\0", 7);
    // What the listener of the captured exchange answered qstat.
    QTest::newRow("one server and the end") << header + '\\' + entry(10, 1, 0, 10, 27960) + eot << true
                                            << QStringList{"10.1.0.10:27960"} << true;
    QTest::newRow("more to come") << header + '\\' + entry(1, 2, 3, 4, 27960) + '\\' + entry(5, 6, 7, 8, 27961)
                                  << true << QStringList{"1.2.3.4:27960", "5.6.7.8:27961"} << false;
    QTest::newRow("address or port 0 dropped")
        << header + '\\' + entry(0, 0, 0, 0, 27960) + '\\' + entry(1, 2, 3, 4, 0) + '\\' + entry(1, 2, 3, 4, 5) + eot
        << true << QStringList{"1.2.3.4:5"} << true;
    QTest::newRow("a malformed entry ends the datagram")
        << header + '\\' + entry(1, 2, 3, 4, 5) + '/' + entry(6, 6, 6, 6, 6) + eot << true << QStringList{"1.2.3.4:5"}
        << false;
    QTest::newRow("a short entry at the end") << header + '\\' + entry(1, 2, 3, 4, 5) + "\\ab" << true
                                              << QStringList{"1.2.3.4:5"} << false;
    QTest::newRow("empty list") << header + eot << true << QStringList{} << true;
    QTest::newRow("a bare mark at the end") << header + '\\' + entry(1, 2, 3, 4, 5) + "\\EOT" << true
                                            << QStringList{"1.2.3.4:5"} << true;
    QTest::newRow("bytes before the first entry") << header + "\0\n\xff" + '\\' + entry(1, 2, 3, 4, 5) + eot << true
                                                  << QStringList{"1.2.3.4:5"} << true;
    QTest::newRow("only bytes after the header") << header + "xyz" << true << QStringList{} << false;
    // A mark's bytes are an entry's when more follow: 69.79.84.0, port 0, dropped.
    QTest::newRow("a mark inside the list is the list's end") << header + eot + '\\' + entry(1, 2, 3, 4, 5) << true
                                                               << QStringList{} << true;
    QTest::newRow("a status reply") << kPrefix + "statusResponse\n\\a\\b" << false << QStringList{} << false;
    QTest::newRow("no prefix") << QByteArray("getserversResponse\\") + entry(1, 2, 3, 4, 5) << false << QStringList{}
                               << false;
}

void TestMasterList::quake3Replies()
{
    QFETCH(QByteArray, datagram);
    QFETCH(bool, isReply);
    QFETCH(QStringList, servers);
    QFETCH(bool, marked);
    const std::optional<MasterReply> reply = parseQuake3MasterReply(datagram);
    QCOMPARE(reply.has_value(), isReply);
    if (!reply)
        return;
    QCOMPARE(shown(reply->servers), servers);
    QCOMPARE(reply->marked, marked);
}

void TestMasterList::quake2Replies_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<bool>("isReply");
    QTest::addColumn<QStringList>("servers");
    const QByteArray header = kPrefix + "servers ";
    QTest::newRow("two servers") << header + entry(1, 2, 3, 4, 27910) + entry(5, 6, 7, 8, 27911) << true
                                 << QStringList{"1.2.3.4:27910", "5.6.7.8:27911"};
    QTest::newRow("a cut last entry is dropped") << header + entry(1, 2, 3, 4, 27910) + "abc" << true
                                                 << QStringList{"1.2.3.4:27910"};
    QTest::newRow("none") << header << true << QStringList{};
    QTest::newRow("another reply") << kPrefix + "print\n" << false << QStringList{};
}

void TestMasterList::quake2Replies()
{
    QFETCH(QByteArray, datagram);
    QFETCH(bool, isReply);
    QFETCH(QStringList, servers);
    const std::optional<QList<ListedServer>> reply = parseQuake2MasterReply(datagram);
    QCOMPARE(reply.has_value(), isReply);
    if (reply)
        QCOMPARE(shown(*reply), servers);
}

void TestMasterList::httpListUrls_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("host"); // "" for no list's URL
    QTest::newRow("a list as q2servers serves it") << "http://list.quake2.test/?raw=2" << "list.quake2.test";
    QTest::newRow("https, any case") << "HTTPS://List.Arena.test:8080/servers.bin" << "list.arena.test";
    QTest::newRow("dotted") << "http://10.0.0.4/servers" << "10.0.0.4";
    QTest::newRow("another scheme") << "ftp://list.quake2.test/list" << "";
    QTest::newRow("no host") << "http:///list" << "";
    QTest::newRow("a user") << "http://me:secret@list.quake2.test/" << "";
    QTest::newRow("a master") << "master.quake2.test:27900" << "";
    QTest::newRow("a blank inside") << "http://list quake2.test/" << "";
}

void TestMasterList::httpListUrls()
{
    QFETCH(QString, text);
    QFETCH(QString, host);
    const std::optional<QUrl> url = httpListUrl(text);
    QCOMPARE(url ? url->host() : QString(), host);
}

void TestMasterList::httpLists_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("isList");
    QTest::addColumn<QStringList>("firstServers");
    QTest::addColumn<int>("count");
    QTest::newRow("two servers, in network order") << entry(1, 2, 3, 4, 27910) + entry(200, 6, 7, 8, 0x6D39) << true
                                                   << QStringList{"1.2.3.4:27910", "200.6.7.8:27961"} << 2;
    QTest::newRow("an empty list") << QByteArray() << true << QStringList{} << 0;
    QTest::newRow("address or port 0 is dropped") << entry(0, 0, 0, 0, 27910) + entry(1, 2, 3, 4, 0) + entry(9, 9, 9, 9, 27910)
                                                  << true << QStringList{"9.9.9.9:27910"} << 1;
    QTest::newRow("no whole number of entries") << entry(1, 2, 3, 4, 27910) + '\n' << false << QStringList{} << 0;
    QTest::newRow("a page of text") << QByteArray("<html><body>down for maintenance</body></html>\n") << false
                                    << QStringList{} << 0;
    QTest::newRow("1 MiB is the most") << entry(1, 2, 3, 4, 27910).repeated(174762) << true
                                       << QStringList{"1.2.3.4:27910"} << 174762;
    QTest::newRow("over 1 MiB") << entry(1, 2, 3, 4, 27910).repeated(174763) << false << QStringList{} << 0;
}

void TestMasterList::httpLists()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, isList);
    QFETCH(QStringList, firstServers);
    QFETCH(int, count);
    const std::optional<QList<ListedServer>> list = parseHttpServerList(body);
    QCOMPARE(list.has_value(), isList);
    if (list) {
        QCOMPARE(list->size(), count);
        QCOMPARE(shown(list->first(firstServers.size())), firstServers);
    }
}

void TestMasterList::aSearchListsEachServerOnceAndStops()
{
    ServerListing listing;
    const ListedServer a{0x04030201, 27960}, b{0x08070605, 27960};
    QVERIFY(listing.add({a, b, a}));
    QVERIFY(listing.add({b}));
    QCOMPARE(listing.servers(), (QList<ListedServer>{a, b}));
    // A hostile master's 70,000 servers: the listing stops at 65,536.
    QList<ListedServer> many;
    for (quint32 i = 1; i <= 70000; ++i)
        many.append({i, 27960});
    QVERIFY(!listing.add(many));
    QCOMPARE(listing.servers().size(), kMostListedServers);
    // A datagram beyond 64 KiB is read no further.
    QByteArray huge = kPrefix + "getserversResponse";
    while (huge.size() < 70 * 1024)
        huge += '\\' + entry(1, 1, 1, 1, 1);
    QVERIFY(parseQuake3MasterReply(huge)->servers.size() < 64 * 1024 / 7 + 1);
}

void TestMasterList::lanAnswers_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<bool>("quake3");
    QTest::addColumn<bool>("quake2");
    QTest::newRow("openarena's infoResponse") << fixture("openarena-getinfo-reply.bin") << true << false;
    QTest::newRow("openarena's statusResponse") << fixture("openarena-getstatus-reply.bin") << false << false;
    QTest::newRow("openarena's heartbeat") << fixture("openarena-heartbeat.bin") << false << false;
    QTest::newRow("a quake 2 status") << QByteArray("\xff\xff\xff\xffprint\n\\hostname\\q2\n3 40 \"grunt\"\n") << false << true;
    QTest::newRow("any print is a quake 2 server's") << QByteArray("\xff\xff\xff\xffprint\nbad command\n") << false << true;
    QTest::newRow("nothing") << QByteArray() << false << false;
}

void TestMasterList::lanAnswers()
{
    QFETCH(QByteArray, datagram);
    QFETCH(bool, quake3);
    QFETCH(bool, quake2);
    QCOMPARE(isLanAnswer(datagram, Game::Q3Test), quake3);
    QCOMPARE(isLanAnswer(datagram, Game::Quake2), quake2);
}

void TestMasterList::masterAddresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("quake2");
    QTest::addColumn<QString>("host"); // "": no master's address
    QTest::addColumn<int>("port");
    QTest::newRow("name and port") << "master.example.test:27951" << false << "master.example.test" << 27951;
    QTest::newRow("quake 3's port by default") << "10.0.0.1" << false << "10.0.0.1" << 27950;
    QTest::newRow("quake 2's port by default") << " 10.0.0.1 " << true << "10.0.0.1" << 27900;
    QTest::newRow("no host") << ":27950" << false << "" << 0;
    QTest::newRow("empty") << "" << false << "" << 0;
    QTest::newRow("port 0") << "10.0.0.1:0" << false << "" << 0;
    QTest::newRow("port past 65535") << "10.0.0.1:65536" << false << "" << 0;
    QTest::newRow("a port that is no number") << "10.0.0.1:http" << false << "" << 0;
    QTest::newRow("a blank inside") << "a b:27950" << false << "" << 0;
}

void TestMasterList::masterAddresses()
{
    QFETCH(QString, text);
    QFETCH(bool, quake2);
    QFETCH(QString, host);
    QFETCH(int, port);
    const std::optional<MasterAddress> master = parseMasterAddress(text, quake2 ? Game::Quake2 : Game::Q3Test);
    QCOMPARE(master.has_value(), !host.isEmpty());
    if (master) {
        QCOMPARE(master->host, host);
        QCOMPARE(int(master->port), port);
    }
}

void TestMasterList::whatASearchAsks_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("fromAMaster");   // asked when a master elsewhere lists it
    QTest::addColumn<bool>("fromLoopback");  // asked when a master on loopback lists it
    QTest::newRow("a public address") << "1.2.3.4" << true << true;
    QTest::newRow("a private address") << "192.168.1.20" << true << true;
    QTest::newRow("this network") << "0.0.0.0" << false << false;
    QTest::newRow("this network's block") << "0.255.1.1" << false << false;
    QTest::newRow("loopback") << "127.0.0.1" << false << true;
    QTest::newRow("loopback's block") << "127.200.0.1" << false << true;
    QTest::newRow("link-local") << "169.254.10.1" << false << false;
    QTest::newRow("next to link-local") << "169.253.10.1" << true << true;
    QTest::newRow("multicast") << "224.0.0.1" << false << false;
    QTest::newRow("multicast's last") << "239.255.255.255" << false << false;
    QTest::newRow("reserved") << "240.0.0.1" << false << false;
    QTest::newRow("the limited broadcast") << "255.255.255.255" << false << false;
    QTest::newRow("the last unicast") << "223.255.255.254" << true << true;
}

void TestMasterList::whatASearchAsks()
{
    QFETCH(QString, address);
    QFETCH(bool, fromAMaster);
    QFETCH(bool, fromLoopback);
    const ListedServer server = listedServer(address);
    QCOMPARE(AskableServers(false).admit(server), fromAMaster);
    QCOMPARE(AskableServers(true).admit(server), fromLoopback);
}

void TestMasterList::atMost64PortsOfOneAddress()
{
    AskableServers askable(false);
    int admitted = 0;
    for (int port = 1; port <= 1000; ++port)
        admitted += askable.admit({listedServer("10.0.0.1").address, quint16(port)}) ? 1 : 0;
    QCOMPARE(admitted, 64);
    QVERIFY(askable.admit({listedServer("10.0.0.2").address, 27960})); // another address counts on its own
    QVERIFY(!askable.admit({listedServer("224.0.0.1").address, 27960}));
    QCOMPARE(askable.refused(), 1000 - 64 + 1);
}

QTEST_GUILESS_MAIN(TestMasterList)
#include "tst_masterlist.moc"
