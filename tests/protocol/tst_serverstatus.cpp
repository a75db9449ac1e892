#include "protocol/serverstatus.h"

#include <QFile>
#include <QTest>

namespace {

QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(VEXTO_FIXTURES "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QByteArray kPrefix("\xff\xff\xff\xff", 4);

QByteArray quake2Reply(const QByteArray &rules, const QByteArray &players)
{
    return kPrefix + "print\n" + rules + "\n" + players;
}

} // namespace

Q_DECLARE_METATYPE(QueryGame)

class TestServerStatus : public QObject
{
    Q_OBJECT
private slots:
    void realServerAsQstatSawIt();
    void replies_data();
    void replies();
    void hostileRepliesStaySmall();
    void gameTypeNames_data();
    void gameTypeNames();
    void requestsAndDefaults();
    void colourCodes_data();
    void colourCodes();
};

// The bytes of a real openarena-server, against what qstat reported for it.
void TestServerStatus::realServerAsQstatSawIt()
{
    const std::optional<ServerStatus> status = parseStatusReply(fixture("openarena-getstatus-reply.bin"), QueryGame::Quake3);
    QVERIFY(status);
    // Q3S,address,host name,map,max players,players,...; then name,score,ping per player.
    const QList<QByteArray> lines = fixture("openarena-quakestat.txt").trimmed().split('\n');
    const QList<QByteArray> server = lines.first().split(',');
    QCOMPARE(status->hostName(QueryGame::Quake3), QString::fromLatin1(server[2]));
    QCOMPARE(status->map(), QString::fromLatin1(server[3]));
    QCOMPARE(status->maxPlayers(QueryGame::Quake3), QString::fromLatin1(server[4]));
    QCOMPARE(status->players.size(), server[5].toInt());
    for (int i = 0; i < status->players.size(); ++i) {
        const QList<QByteArray> player = lines[i + 1].split(',');
        QCOMPARE(status->players[i].name, QString::fromLatin1(player[0]));
        QCOMPARE(status->players[i].score, player[1].toInt());
        QCOMPARE(status->players[i].ping, player[2].toInt());
    }
    QCOMPARE(status->gameType(), QStringLiteral("0"));
    QCOMPARE(status->rule("version").left(10), QStringLiteral("ioq3 1.36+"));
    // The server's other answer is no status reply.
    QVERIFY(!parseStatusReply(fixture("openarena-getinfo-reply.bin"), QueryGame::Quake3));
}

void TestServerStatus::replies_data()
{
    QTest::addColumn<QueryGame>("game");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("isStatus");
    QTest::addColumn<QString>("hostName");
    QTest::addColumn<QStringList>("players"); // name:score:ping
    const QByteArray rules = "\\hostname\\Fr\xe1gf\xe5st\\mapname\\q2dm1\\maxclients\\16";
    QTest::newRow("quake 2, coloured letters") << QueryGame::Quake2
        << quake2Reply(rules, "12 45 \"pl\xe1yer\"\n-3 999 \"with \\\"quotes\\\"\"\n")
        << true << "Fragfest" << QStringList{"player:12:45", "with \\\"quotes\\\":-3:999"};
    QTest::newRow("quake 2, no players, no line break at the end") << QueryGame::Quake2
        << quake2Reply(rules, "") << true << "Fragfest" << QStringList{};
    QTest::newRow("quake 3 colour codes") << QueryGame::Quake3
        << kPrefix + "statusResponse\n\\sv_hostname\\^1red^7 ^^zone\\mapname\\q3dm17\n7 50 \"^4blue^7 bot\"\n"
        << true << "red ^one" << QStringList{"blue bot:7:50"};
    QTest::newRow("malformed player lines are skipped") << QueryGame::Quake2
        << quake2Reply(rules, "12 45\nx 1 \"a\"\n1 2 \"b\"\n3 4 \"unclosed\n\n5 6 \"c\"\n")
        << true << "Fragfest" << QStringList{"b:1:2", "c:5:6"};
    QTest::newRow("a reply cut short") << QueryGame::Quake3
        << kPrefix + "statusResponse\n\\sv_hostname\\half\\mapn" << true << "half" << QStringList{};
    QTest::newRow("the other game's reply") << QueryGame::Quake3 << quake2Reply(rules, "") << false << "" << QStringList{};
    QTest::newRow("no connectionless prefix") << QueryGame::Quake2 << QByteArray("print\n\\hostname\\x\n") << false << ""
                                              << QStringList{};
    QTest::newRow("empty") << QueryGame::Quake2 << QByteArray() << false << "" << QStringList{};
}

void TestServerStatus::replies()
{
    QFETCH(QueryGame, game);
    QFETCH(QByteArray, reply);
    QFETCH(bool, isStatus);
    QFETCH(QString, hostName);
    QFETCH(QStringList, players);
    const std::optional<ServerStatus> status = parseStatusReply(reply, game);
    QCOMPARE(status.has_value(), isStatus);
    if (!status)
        return;
    QCOMPARE(status->hostName(game), hostName);
    QStringList seen;
    for (const PlayerStatus &player : status->players)
        seen.append(QStringLiteral("%1:%2:%3").arg(player.name).arg(player.score).arg(player.ping));
    QCOMPARE(seen, players);
}

void TestServerStatus::hostileRepliesStaySmall()
{
    QByteArray players;
    for (int i = 0; i < 300; ++i)
        players += "1 2 \"p" + QByteArray::number(i) + "\"\n";
    const QByteArray longText(5000, 'k');
    const QByteArray reply = quake2Reply("\\" + longText + "\\" + longText + "\\mapname\\q2dm1", players);
    const std::optional<ServerStatus> status = parseStatusReply(reply, QueryGame::Quake2);
    QVERIFY(status);
    QCOMPARE(status->players.size(), 256);
    QCOMPARE(status->rules.first().first.size(), 1024);
    QCOMPARE(status->rules.first().second.size(), 1024);
    QCOMPARE(status->map(), QStringLiteral("q2dm1"));
    // 100,000 tiny rules: the first 1,024 are kept.
    QByteArray manyRules;
    for (int i = 0; i < 100000; ++i)
        manyRules += "\\k\\v";
    const std::optional<ServerStatus> crowded = parseStatusReply(quake2Reply(manyRules, ""), QueryGame::Quake2);
    QVERIFY(crowded);
    QCOMPARE(crowded->rules.size(), kMostRules);
    QCOMPARE(kMostRules, 1024);
    // Beyond 64 KiB nothing is read.
    const QByteArray huge = quake2Reply("\\mapname\\q2dm1", QByteArray(70 * 1024, 'x') + "\n1 2 \"late\"\n");
    QVERIFY(parseStatusReply(huge, QueryGame::Quake2)->players.isEmpty());
}

void TestServerStatus::gameTypeNames_data()
{
    QTest::addColumn<QueryGame>("game");
    QTest::addColumn<QStringList>("rules"); // key, value, key, value...
    QTest::addColumn<QString>("name");
    QTest::newRow("quake 3 free for all") << QueryGame::Quake3 << QStringList{"g_gametype", "0"} << "free for all";
    QTest::newRow("quake 3 capture the flag") << QueryGame::Quake3 << QStringList{"g_gametype", "4"} << "capture the flag";
    QTest::newRow("openarena domination") << QueryGame::Quake3 << QStringList{"g_gametype", "12"} << "domination";
    QTest::newRow("an unknown number stays a number") << QueryGame::Quake3 << QStringList{"g_gametype", "13"} << "13";
    QTest::newRow("not a number stays as sent") << QueryGame::Quake3 << QStringList{"g_gametype", "-1"} << "-1";
    QTest::newRow("no game type") << QueryGame::Quake3 << QStringList{} << "";
    QTest::newRow("quake 2 deathmatch") << QueryGame::Quake2 << QStringList{"deathmatch", "1", "coop", "0"} << "deathmatch";
    QTest::newRow("quake 2 cooperative") << QueryGame::Quake2 << QStringList{"deathmatch", "0", "coop", "1"} << "cooperative";
    QTest::newRow("quake 2 without flags") << QueryGame::Quake2 << QStringList{"mapname", "base1"} << "";
}

void TestServerStatus::gameTypeNames()
{
    QFETCH(QueryGame, game);
    QFETCH(QStringList, rules);
    QFETCH(QString, name);
    ServerStatus status;
    for (int i = 0; i + 1 < rules.size(); i += 2)
        status.rules.append({rules[i], rules[i + 1]});
    QCOMPARE(status.gameTypeName(game), name);
}

void TestServerStatus::requestsAndDefaults()
{
    QCOMPARE(statusRequest(QueryGame::Quake2), QByteArray("\xff\xff\xff\xffstatus\n"));
    QCOMPARE(statusRequest(QueryGame::Quake3), QByteArray("\xff\xff\xff\xffgetstatus"));
    QCOMPARE(defaultPort(QueryGame::Quake2), quint16(27910));
    QCOMPARE(defaultPort(QueryGame::Quake3), quint16(27960));
    QCOMPARE(queryGameOf("q2"), std::optional(QueryGame::Quake2));
    QCOMPARE(queryGameOf("q3"), std::optional(QueryGame::Quake3));
    QCOMPARE(queryGameOf("quake"), std::nullopt);
}

void TestServerStatus::colourCodes_data()
{
    QTest::addColumn<QueryGame>("game");
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<QString>("shown");
    QTest::newRow("codes go with their digit") << QueryGame::Quake3 << QByteArray("^1red^7white") << "redwhite";
    QTest::newRow("and with their letter") << QueryGame::Quake3 << QByteArray("^xa^Zb") << "ab";
    QTest::newRow("a caret before anything else stays")
        << QueryGame::Quake3 << QByteArray("^^1Tricky^7^ name^") << "^Tricky^ name^";
    QTest::newRow("a caret before punctuation stays") << QueryGame::Quake3 << QByteArray("a^!b^.c") << "a^!b^.c";
    QTest::newRow("a caret before a high byte stays") << QueryGame::Quake3 << QByteArray("^\xe9x") << "^\u00e9x";
    QTest::newRow("a last caret stays") << QueryGame::Quake3 << QByteArray("\x01tab\there^") << "tabhere^";
    QTest::newRow("quake 2 has no codes") << QueryGame::Quake2 << QByteArray("^1a^^b") << "^1a^^b";
    QTest::newRow("quake 2 drops the high bit") << QueryGame::Quake2 << QByteArray("\xc1\xe2") << "Ab";
}

void TestServerStatus::colourCodes()
{
    QFETCH(QueryGame, game);
    QFETCH(QByteArray, raw);
    QFETCH(QString, shown);
    QCOMPARE(displayText(raw, game), shown);
}

QTEST_GUILESS_MAIN(TestServerStatus)
#include "tst_serverstatus.moc"
