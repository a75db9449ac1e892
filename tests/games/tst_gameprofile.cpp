#include "games/gameprofile.h"
#include "protocol/serverstatus.h"
#include "support/gamerows.h"

#include <QSet>
#include <QTest>

// The game table: one row per game, found by its tag and its selector's
// index, and the words of the stored files that other programs and earlier
// runs wrote.
class TestGameProfile : public QObject
{
    Q_OBJECT
private slots:
    void rowsStandInTheOrderOfTheGames();
    void lookUpsFindEachGameAndNothingElse();
    void storedWordsStayAsTheFilesHaveThem_data();
    void storedWordsStayAsTheFilesHaveThem();
    void everyGameCanBeAskedAndFound_data();
    void everyGameCanBeAskedAndFound();
};

void TestGameProfile::rowsStandInTheOrderOfTheGames()
{
    QSet<QString> tags, selectorTexts, keys;
    for (qsizetype index = 0; index < gameProfiles().size(); ++index) {
        const GameProfile &profile = gameProfiles().at(index);
        QCOMPARE(qsizetype(profile.game), index);
        QCOMPARE(&gameProfile(profile.game), &profile);
        tags.insert(profile.tag);
        selectorTexts.insert(profile.selectorText);
        for (const IniKey *key : {&profile.directoryKey, &profile.configFlagKey, &profile.configNameKey,
                                  &profile.masterKey})
            keys.insert(key->section + u'/' + key->key);
    }
    // No two games share a tag, a selector text or a settings key.
    QCOMPARE(tags.size(), gameProfiles().size());
    QCOMPARE(selectorTexts.size(), gameProfiles().size());
    QCOMPARE(keys.size(), 4 * gameProfiles().size());
}

void TestGameProfile::lookUpsFindEachGameAndNothingElse()
{
    for (const GameProfile &profile : gameProfiles()) {
        QCOMPARE(profileOfTag(profile.tag), &profile);
        QCOMPARE(profileAtIndex(int(profile.game)), &profile);
    }
    for (const char *other : {"", "quake", "Q2", "q2 ", "q4"})
        QVERIFY2(!profileOfTag(QString::fromLatin1(other)), other);
    QVERIFY(!profileAtIndex(-1));
    QVERIFY(!profileAtIndex(int(gameProfiles().size())));
}

// List files, settings files and the selectors' texts are read by earlier
// versions too: their words must not drift with the table.
void TestGameProfile::storedWordsStayAsTheFilesHaveThem_data()
{
    QTest::addColumn<Game>("game");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("quake 2") << Game::Quake2
                             << QStringList{"q2", "quake2", "dir/q2", "settings/quake2 config",
                                            "settings/q2 config name", "find servers/quake2 master"};
    QTest::newRow("q3test") << Game::Q3Test
                            << QStringList{"q3", "q3test", "dir/q3", "settings/quake3 config",
                                           "settings/q3 config name", "find servers/q3test master"};
}

void TestGameProfile::storedWordsStayAsTheFilesHaveThem()
{
    QFETCH(Game, game);
    QFETCH(QStringList, words);
    const GameProfile &profile = gameProfile(game);
    const auto path = [](const IniKey &key) { return key.section + u'/' + key.key; };
    QCOMPARE((QStringList{profile.tag, profile.selectorText, path(profile.directoryKey), path(profile.configFlagKey),
                          path(profile.configNameKey), path(profile.masterKey)}),
             words);
    QCOMPARE(profile.masterKey.text, IniText::Utf8Only); // only vexto wrote it
}

// What each game needs to be asked, found on the LAN and started.
void TestGameProfile::everyGameCanBeAskedAndFound_data()
{
    addGameRows();
}

void TestGameProfile::everyGameCanBeAskedAndFound()
{
    QFETCH(Game, game);
    const GameProfile &profile = gameProfile(game);
    QVERIFY(statusRequest(game).startsWith("\xff\xff\xff\xff"));
    QVERIFY(!profile.statusRequest.isEmpty() && !profile.lanRequest.isEmpty());
    QVERIFY(profile.defaultPort != 0 && profile.masterPort != 0);
    QVERIFY(profile.lanPorts.contains(profile.defaultPort));
    QVERIFY(!profile.knownMasters.isEmpty());
    for (const QString &master : profile.knownMasters)
        QVERIFY2(master.endsWith(u':' + QString::number(profile.masterPort)) || master.startsWith(QLatin1String("http://")),
                 qPrintable(master));
    QVERIFY(!profile.programNames.isEmpty());
    QVERIFY(!profile.hostNameRule.isEmpty() && !profile.maxPlayersRule.isEmpty());
}

QTEST_GUILESS_MAIN(TestGameProfile)
#include "tst_gameprofile.moc"
