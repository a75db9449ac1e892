#include "protocol/serverstatus.h"

#include <QFile>
#include <QTest>

namespace {

// A status of these rules, given as key, value, key, value…
ServerStatus withRules(const QStringList &rules)
{
    ServerStatus status;
    for (int i = 0; i + 1 < rules.size(); i += 2)
        status.rules.append({rules[i], rules[i + 1]});
    return status;
}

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

Q_DECLARE_METATYPE(Game)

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
    void whoPlaysAndWhat_data();
    void whoPlaysAndWhat();
    void freePublicSlot_data();
    void freePublicSlot();
    void colourCodes_data();
    void colourCodes();
};

// The bytes of a real openarena-server, against what qstat reported for it.
void TestServerStatus::realServerAsQstatSawIt()
{
    const std::optional<ServerStatus> status = parseStatusReply(fixture("openarena-getstatus-reply.bin"), Game::Q3Test);
    QVERIFY(status);
    // Q3S,address,host name,map,max players,players,...; then name,score,ping per player.
    const QList<QByteArray> lines = fixture("openarena-quakestat.txt").trimmed().split('\n');
    const QList<QByteArray> server = lines.first().split(',');
    QCOMPARE(status->hostName(Game::Q3Test), QString::fromLatin1(server[2]));
    QCOMPARE(status->map(), QString::fromLatin1(server[3]));
    QCOMPARE(status->maxPlayers(Game::Q3Test), QString::fromLatin1(server[4]));
    QCOMPARE(status->players.size(), server[5].toInt());
    for (int i = 0; i < status->players.size(); ++i) {
        const QList<QByteArray> player = lines[i + 1].split(',');
        QCOMPARE(status->players[i].name, QString::fromLatin1(player[0]));
        QCOMPARE(status->players[i].score, player[1].toInt());
        QCOMPARE(status->players[i].ping, player[2].toInt());
    }
    QCOMPARE(status->gameType(), QStringLiteral("0"));
    QCOMPARE(status->rule("version").left(10), QStringLiteral("ioq3 1.36+"));
    // The server's other answer is no status reply, but completes it: four
    // bots (ping 0) and no human, in eight public slots.
    QVERIFY(!parseStatusReply(fixture("openarena-getinfo-reply.bin"), Game::Q3Test));
    QVERIFY(status->wantsInfo(Game::Q3Test));
    const std::optional<QList<QPair<QString, QString>>> info = parseInfoReply(fixture("openarena-getinfo-reply.bin"), Game::Q3Test);
    QVERIFY(info);
    QVERIFY(info->contains(QPair<QString, QString>("g_humanplayers", "0")));
    QVERIFY(info->contains(QPair<QString, QString>("hostname", "red vexto test")));
    ServerStatus completed = *status;
    completed.info = *info;
    QCOMPARE(completed.humans(Game::Q3Test), 0);
    QCOMPARE(completed.bots(Game::Q3Test), 4);
    QVERIFY(!parseInfoReply(fixture("openarena-getstatus-reply.bin"), Game::Q3Test));
    QVERIFY(!parseInfoReply(fixture("openarena-getinfo-reply.bin"), Game::Quake2)); // Quake 2 has no info request
}

void TestServerStatus::replies_data()
{
    QTest::addColumn<Game>("game");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("isStatus");
    QTest::addColumn<QString>("hostName");
    QTest::addColumn<QStringList>("players"); // name:score:ping
    const QByteArray rules = "\\hostname\\Fr\xe1gf\xe5st\\mapname\\q2dm1\\maxclients\\16";
    QTest::newRow("quake 2, coloured letters") << Game::Quake2
        << quake2Reply(rules, "12 45 \"pl\xe1yer\"\n-3 999 \"with \\\"quotes\\\"\"\n")
        << true << "Fragfest" << QStringList{"player:12:45", "with \\\"quotes\\\":-3:999"};
    QTest::newRow("quake 2, no players, no line break at the end") << Game::Quake2
        << quake2Reply(rules, "") << true << "Fragfest" << QStringList{};
    QTest::newRow("quake 3 colour codes") << Game::Q3Test
        << kPrefix + "statusResponse\n\\sv_hostname\\^1red^7 ^^zone\\mapname\\q3dm17\n7 50 \"^4blue^7 bot\"\n"
        << true << "red ^one" << QStringList{"blue bot:7:50"};
    QTest::newRow("malformed player lines are skipped") << Game::Quake2
        << quake2Reply(rules, "12 45\nx 1 \"a\"\n1 2 \"b\"\n3 4 \"unclosed\n\n5 6 \"c\"\n")
        << true << "Fragfest" << QStringList{"b:1:2", "c:5:6"};
    QTest::newRow("a reply cut short") << Game::Q3Test
        << kPrefix + "statusResponse\n\\sv_hostname\\half\\mapn" << true << "half" << QStringList{};
    QTest::newRow("the other game's reply") << Game::Q3Test << quake2Reply(rules, "") << false << "" << QStringList{};
    QTest::newRow("no connectionless prefix") << Game::Quake2 << QByteArray("print\n\\hostname\\x\n") << false << ""
                                              << QStringList{};
    QTest::newRow("empty") << Game::Quake2 << QByteArray() << false << "" << QStringList{};
}

void TestServerStatus::replies()
{
    QFETCH(Game, game);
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
    const std::optional<ServerStatus> status = parseStatusReply(reply, Game::Quake2);
    QVERIFY(status);
    QCOMPARE(status->players.size(), 256);
    QCOMPARE(status->rules.first().first.size(), 1024);
    QCOMPARE(status->rules.first().second.size(), 1024);
    QCOMPARE(status->map(), QStringLiteral("q2dm1"));
    // 100,000 tiny rules: the first 1,024 are kept.
    QByteArray manyRules;
    for (int i = 0; i < 100000; ++i)
        manyRules += "\\k\\v";
    const std::optional<ServerStatus> crowded = parseStatusReply(quake2Reply(manyRules, ""), Game::Quake2);
    QVERIFY(crowded);
    QCOMPARE(crowded->rules.size(), kMostRules);
    QCOMPARE(kMostRules, 1024);
    // Beyond 64 KiB nothing is read.
    const QByteArray huge = quake2Reply("\\mapname\\q2dm1", QByteArray(70 * 1024, 'x') + "\n1 2 \"late\"\n");
    QVERIFY(parseStatusReply(huge, Game::Quake2)->players.isEmpty());
}

void TestServerStatus::gameTypeNames_data()
{
    QTest::addColumn<Game>("game");
    QTest::addColumn<QStringList>("rules"); // key, value, key, value...
    QTest::addColumn<QString>("name");
    QTest::newRow("quake 3 free for all") << Game::Q3Test << QStringList{"g_gametype", "0"} << "free for all";
    QTest::newRow("quake 3 capture the flag") << Game::Q3Test << QStringList{"g_gametype", "4"} << "capture the flag";
    QTest::newRow("openarena domination") << Game::Q3Test << QStringList{"g_gametype", "12"} << "domination";
    QTest::newRow("an unknown number stays a number") << Game::Q3Test << QStringList{"g_gametype", "13"} << "13";
    QTest::newRow("not a number stays as sent") << Game::Q3Test << QStringList{"g_gametype", "-1"} << "-1";
    QTest::newRow("no game type") << Game::Q3Test << QStringList{} << "";
    QTest::newRow("quake 2 deathmatch") << Game::Quake2 << QStringList{"deathmatch", "1", "coop", "0"} << "deathmatch";
    QTest::newRow("quake 2 cooperative") << Game::Quake2 << QStringList{"deathmatch", "0", "coop", "1"} << "cooperative";
    QTest::newRow("quake 2 without flags") << Game::Quake2 << QStringList{"mapname", "base1"} << "";
}

void TestServerStatus::gameTypeNames()
{
    QFETCH(Game, game);
    QFETCH(QStringList, rules);
    QFETCH(QString, name);
    QCOMPARE(withRules(rules).gameTypeName(game), name);
}

void TestServerStatus::requestsAndDefaults()
{
    QCOMPARE(statusRequest(Game::Quake2), QByteArray("\xff\xff\xff\xffstatus\n"));
    QCOMPARE(statusRequest(Game::Q3Test), QByteArray("\xff\xff\xff\xffgetstatus"));
    QCOMPARE(gameProfile(Game::Quake2).defaultPort, quint16(27910));
    QCOMPARE(gameProfile(Game::Q3Test).defaultPort, quint16(27960));
}

// Rules as key, value pairs; players by their pings.
void TestServerStatus::whoPlaysAndWhat_data()
{
    QTest::addColumn<Game>("game");
    QTest::addColumn<QStringList>("rules");
    QTest::addColumn<QList<int>>("pings");
    QTest::addColumn<int>("humans");
    QTest::addColumn<int>("bots");
    QTest::addColumn<int>("publicSlots");
    QTest::addColumn<bool>("password");
    QTest::addColumn<QString>("mod");
    QTest::addColumn<QStringList>("info"); // the answer to the info request
    QTest::addColumn<bool>("wantsInfo");
    QTest::newRow("the server counts its humans")
        << Game::Q3Test << QStringList{"g_humanplayers", "1", "sv_maxclients", "8", "sv_privateClients", "2"}
        << QList<int>{40, 0, 0, 0} << 1 << 3 << 6 << false << "" << QStringList{} << false;
    QTest::newRow("the info counts the humans, whatever the bots' pings")
        << Game::Q3Test << QStringList{"sv_maxclients", "8", "sv_privateClients", "2"} << QList<int>{40, 35, 50, 60} << 1
        << 3 << 6 << false << "" << QStringList{"g_humanplayers", "1", "sv_maxclients", "6"} << true;
    QTest::newRow("the info's slots are public ones already")
        << Game::Q3Test << QStringList{"g_humanplayers", "0"} << QList<int>{0} << 0 << 1 << 6 << false << ""
        << QStringList{"sv_maxclients", "6", "sv_privateClients", "2"} << true;
    QTest::newRow("the status's count comes first")
        << Game::Q3Test << QStringList{"g_humanplayers", "2", "sv_maxclients", "4"} << QList<int>{10, 20, 0} << 2 << 1 << 4
        << false << "" << QStringList{"g_humanplayers", "1"} << false;
    QTest::newRow("a ping of 0 is a bot's") << Game::Q3Test << QStringList{"sv_maxclients", "4"} << QList<int>{0, 0, 50}
                                            << 1 << 2 << 4 << false << "" << QStringList{} << true;
    QTest::newRow("a count past the players is cut") << Game::Q3Test << QStringList{"g_humanplayers", "9"}
                                                     << QList<int>{0} << 1 << 0 << 0 << false << "" << QStringList{} << true;
    QTest::newRow("more private slots than slots") << Game::Q3Test
                                                   << QStringList{"sv_maxclients", "4", "sv_privateClients", "6"}
                                                   << QList<int>{} << 0 << 0 << 0 << false << "" << QStringList{} << true;
    QTest::newRow("a password and a mod") << Game::Q3Test << QStringList{"g_needpass", "1", "fs_game", "cpma"}
                                          << QList<int>{} << 0 << 0 << 0 << true << "cpma" << QStringList{} << true;
    QTest::newRow("the game's own base is no mod") << Game::Q3Test << QStringList{"gamename", "baseoa"} << QList<int>{}
                                                   << 0 << 0 << 0 << false << "" << QStringList{} << true;
    QTest::newRow("a mod by its game name") << Game::Q3Test << QStringList{"gamename", "osp", "g_needpass", "0"}
                                            << QList<int>{} << 0 << 0 << 0 << false << "osp" << QStringList{} << true;
    QTest::newRow("quake 2: everyone is human, and there is no info to ask")
        << Game::Quake2 << QStringList{"gamedir", "ctf", "needpass", "1"} << QList<int>{0, 0} << 2 << 0 << 0 << true
        << "ctf" << QStringList{} << false;
    QTest::newRow("quake 2's slots") << Game::Quake2 << QStringList{"maxclients", "16"} << QList<int>{} << 0 << 0 << 16
                                     << false << "" << QStringList{} << false;
}

void TestServerStatus::whoPlaysAndWhat()
{
    QFETCH(Game, game);
    QFETCH(QStringList, rules);
    QFETCH(QList<int>, pings);
    ServerStatus status = withRules(rules);
    for (const int ping : pings)
        status.players.append({QStringLiteral("p"), 0, ping});
    QTEST(status.wantsInfo(game), "wantsInfo");
    QFETCH(QStringList, info);
    for (int i = 0; i + 1 < info.size(); i += 2)
        status.info.append({info[i], info[i + 1]});
    QTEST(status.humans(game), "humans");
    QTEST(status.bots(game), "bots");
    QTEST(status.publicSlots(game), "publicSlots");
    QTEST(status.needsPassword(game), "password");
    QTEST(status.mod(game), "mod");
}

// A slot a player may take: bots take slots too, private ones are no one's,
// and a server that names no maximum has none to give.
void TestServerStatus::freePublicSlot_data()
{
    QTest::addColumn<Game>("game");
    QTest::addColumn<QStringList>("rules");
    QTest::addColumn<int>("players");
    QTest::addColumn<bool>("free");
    QTest::newRow("full of bots") << Game::Q3Test << QStringList{"sv_maxclients", "2"} << 2 << false;
    QTest::newRow("one left") << Game::Q3Test << QStringList{"sv_maxclients", "2"} << 1 << true;
    QTest::newRow("the rest are private") << Game::Q3Test << QStringList{"sv_maxclients", "4", "sv_privateClients", "2"}
                                          << 2 << false;
    QTest::newRow("a public one beside the private ones")
        << Game::Q3Test << QStringList{"sv_maxclients", "4", "sv_privateClients", "2"} << 1 << true;
    QTest::newRow("no maximum named") << Game::Q3Test << QStringList{} << 0 << false;
    QTest::newRow("quake 2, full") << Game::Quake2 << QStringList{"maxclients", "2"} << 2 << false;
    QTest::newRow("quake 2, one left") << Game::Quake2 << QStringList{"maxclients", "2"} << 1 << true;
}

void TestServerStatus::freePublicSlot()
{
    QFETCH(Game, game);
    QFETCH(QStringList, rules);
    QFETCH(int, players);
    ServerStatus status = withRules(rules);
    for (int i = 0; i < players; ++i)
        status.players.append({QStringLiteral("p"), 0, 0});
    QTEST(status.hasFreePublicSlot(game), "free");
}

void TestServerStatus::colourCodes_data()
{
    QTest::addColumn<Game>("game");
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<QString>("shown");
    QTest::newRow("codes go with their digit") << Game::Q3Test << QByteArray("^1red^7white") << "redwhite";
    QTest::newRow("and with their letter") << Game::Q3Test << QByteArray("^xa^Zb") << "ab";
    QTest::newRow("a caret before anything else stays")
        << Game::Q3Test << QByteArray("^^1Tricky^7^ name^") << "^Tricky^ name^";
    QTest::newRow("a caret before punctuation stays") << Game::Q3Test << QByteArray("a^!b^.c") << "a^!b^.c";
    QTest::newRow("a caret before a high byte stays") << Game::Q3Test << QByteArray("^\xe9x") << "^\u00e9x";
    QTest::newRow("a last caret stays") << Game::Q3Test << QByteArray("\x01tab\there^") << "tabhere^";
    QTest::newRow("quake 2 has no codes") << Game::Quake2 << QByteArray("^1a^^b") << "^1a^^b";
    QTest::newRow("quake 2 drops the high bit") << Game::Quake2 << QByteArray("\xc1\xe2") << "Ab";
}

void TestServerStatus::colourCodes()
{
    QFETCH(Game, game);
    QFETCH(QByteArray, raw);
    QFETCH(QString, shown);
    QCOMPARE(displayText(raw, game), shown);
}

QTEST_GUILESS_MAIN(TestServerStatus)
#include "tst_serverstatus.moc"
