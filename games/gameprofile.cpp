/*
 * Builds one table with a row of constants for each game, and finds rows in it by enum value, by
 * tag or by selector index. The table is made on the first lookup and never changes afterwards.
 * The lookups hand out references and pointers into it, not copies, so they stay good until the
 * program's statics are destroyed. Rows must stand in the order of Game, since the enum's value
 * serves as the row number.
 */
#include "games/gameprofile.h"

namespace {

// Made on first use: other files' keys refer to the table while they are made.
QList<GameProfile> makeProfiles()
{
    const QString settings = QStringLiteral("settings");
    const QString directories = QStringLiteral("dir");
    // vexto's own section: only vexto ever wrote its keys, in UTF-8.
    const QString findServers = QStringLiteral("find servers");
    // Each row fills GameProfile by position, so its values must follow the order of the struct's
    // members. Swapping two neighbouring strings, such as the host name and slot rules, would
    // still compile and give a wrong profile.
    return {
        {Game::Quake2,
         QStringLiteral("q2"),
         QStringLiteral("quake2"),
         QStringLiteral("quake 2"),
         Dialect::Quake2,
         QByteArray("status\n"),
         QByteArray(),
         QStringLiteral("hostname"),
         QStringLiteral("maxclients"),
         QString(),
         QString(),
         false, // Quake 2 has no standard mark for its bots: all its players count as human
         QStringLiteral("needpass"),
         {QStringLiteral("gamedir")},
         {},
         27910,
         27900,
         {QStringLiteral("master.q2servers.com:27900"), QStringLiteral("http://q2servers.com/?raw=2")},
         QByteArray("status\n"),
         {27910},
         {QStringLiteral("quake2"), QStringLiteral("yquake2"), QStringLiteral("q2pro"), QStringLiteral("quake2.exe")},
         JoinBy::ConfigFile,
         QStringLiteral("baseq2"),
         {directories, QStringLiteral("q2")},
         {settings, QStringLiteral("quake2 config")},
         {settings, QStringLiteral("q2 config name")},
         {findServers, QStringLiteral("quake2 master"), IniText::Utf8Only},
         {findServers, QStringLiteral("quake2 masters"), IniText::Utf8Only}},
        {Game::Q3Test,
         QStringLiteral("q3"),
         QStringLiteral("q3test"),
         QStringLiteral("q3test"),
         Dialect::Quake3,
         QByteArray("getstatus"),
         QByteArray("getinfo xxx"),
         QStringLiteral("sv_hostname"),
         QStringLiteral("sv_maxclients"),
         QStringLiteral("sv_privateClients"),
         QStringLiteral("g_humanplayers"),
         true, // as ioquake3 itself counts them
         QStringLiteral("g_needpass"),
         {QStringLiteral("fs_game"), QStringLiteral("gamename")},
         {QStringLiteral("baseq3"), QStringLiteral("baseoa")},
         27960,
         27950,
         {QStringLiteral("directory.ioquake3.org:27950"), QStringLiteral("dpmaster.deathmask.net:27950"),
          QStringLiteral("master.quake3arena.com:27950")},
         QByteArray("getinfo xxx"),
         {27960, 27961, 27962, 27963},
         {QStringLiteral("quake3"), QStringLiteral("ioquake3"), QStringLiteral("ioquake3.x86_64"),
          QStringLiteral("openarena"), QStringLiteral("openarena.x86_64"), QStringLiteral("quake3.exe")},
         JoinBy::CommandLine,
         QStringLiteral("demoq3"),
         {directories, QStringLiteral("q3")},
         {settings, QStringLiteral("quake3 config")},
         {settings, QStringLiteral("q3 config name")},
         {findServers, QStringLiteral("q3test master"), IniText::Utf8Only},
         {findServers, QStringLiteral("q3test masters"), IniText::Utf8Only}},
    };
}

} // namespace

const QList<GameProfile> &gameProfiles()
{
    // A local static is initialised once even when several threads make the first call together.
    static const QList<GameProfile> profiles = makeProfiles();
    return profiles;
}

const GameProfile &gameProfile(Game game)
{
    // Game::Q3Test has the value 1 and so takes the second row. A value without a row would read
    // past the list.
    return gameProfiles().at(qsizetype(game));
}

// The match is exact, case included: "q2" finds a row, "Q2" gives null, which callers must expect.
const GameProfile *profileOfTag(const QString &tag)
{
    for (const GameProfile &profile : gameProfiles()) {
        if (profile.tag == tag)
            return &profile;
    }
    return nullptr;
}

const GameProfile *profileAtIndex(int index)
{
    // The range is tested before at() is reached; with two rows, -1 and 2 both give null.
    return index >= 0 && index < gameProfiles().size() ? &gameProfiles().at(index) : nullptr;
}
