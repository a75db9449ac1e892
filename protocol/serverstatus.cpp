#include "protocol/serverstatus.h"

#include "run/serverentry.h"

#include <iterator>

namespace {

const QByteArray kPrefix("\xff\xff\xff\xff", 4);

QByteArrayView header(QueryGame game)
{
    return game == QueryGame::Quake2 ? QByteArrayView("print\n") : QByteArrayView("statusResponse\n");
}

// The rules line: \key\value pairs.
QList<QPair<QString, QString>> parseRules(QByteArrayView line, QueryGame game)
{
    QList<QPair<QString, QString>> rules;
    QList<QByteArrayView> parts;
    for (QByteArrayView rest = line.startsWith('\\') ? line.sliced(1) : line;;) {
        const qsizetype slash = rest.indexOf('\\');
        parts.append(slash < 0 ? rest : rest.first(slash));
        if (slash < 0)
            break;
        rest = rest.sliced(slash + 1);
    }
    for (qsizetype i = 0; i + 1 < parts.size() && rules.size() < kMostRules; i += 2) {
        const QString key = displayText(parts[i].first(qMin(parts[i].size(), kLongestText)), game);
        if (!key.isEmpty())
            rules.append({key, displayText(parts[i + 1].first(qMin(parts[i + 1].size(), kLongestText)), game)});
    }
    return rules;
}

// <score> <ping> "<name>"; nothing for a line of another shape.
std::optional<PlayerStatus> parsePlayer(QByteArrayView line, QueryGame game)
{
    const QList<QByteArray> fields = line.toByteArray().split(' ');
    if (fields.size() < 3)
        return std::nullopt;
    bool scoreOk = false, pingOk = false;
    PlayerStatus player;
    player.score = fields[0].toInt(&scoreOk);
    player.ping = fields[1].toInt(&pingOk);
    const qsizetype open = line.indexOf('"');
    const qsizetype close = line.lastIndexOf('"');
    if (!scoreOk || !pingOk || open < 0 || close <= open)
        return std::nullopt;
    const QByteArrayView name = line.sliced(open + 1, close - open - 1);
    player.name = displayText(name.first(qMin(name.size(), kLongestText)), game);
    return player;
}

} // namespace

QString ServerStatus::rule(const QString &key) const
{
    for (const auto &[name, value] : rules) {
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QString ServerStatus::hostName(QueryGame game) const
{
    return rule(game == QueryGame::Quake2 ? QStringLiteral("hostname") : QStringLiteral("sv_hostname"));
}

QString ServerStatus::map() const
{
    return rule(QStringLiteral("mapname"));
}

QString ServerStatus::maxPlayers(QueryGame game) const
{
    return rule(game == QueryGame::Quake2 ? QStringLiteral("maxclients") : QStringLiteral("sv_maxclients"));
}

QString ServerStatus::gameType() const
{
    return rule(QStringLiteral("g_gametype"));
}

QString ServerStatus::gameTypeName(QueryGame game) const
{
    // Quake 2 says deathmatch or cooperative in flags of its own.
    if (game == QueryGame::Quake2) {
        if (rule(QStringLiteral("deathmatch")).toInt() != 0)
            return QStringLiteral("deathmatch");
        if (rule(QStringLiteral("coop")).toInt() != 0)
            return QStringLiteral("cooperative");
        return gameType();
    }
    // Quake 3's g_gametype, with Team Arena's and OpenArena's further types.
    static const char *const kQuake3Types[] = {
        "free for all", "tournament", "single player", "team deathmatch", "capture the flag",
        "one flag capture the flag", "overload", "harvester", "elimination", "capture the flag elimination",
        "last man standing", "double domination", "domination"};
    const QString type = gameType();
    bool isNumber = false;
    const uint number = type.toUInt(&isNumber);
    if (isNumber && number < std::size(kQuake3Types))
        return QLatin1String(kQuake3Types[number]);
    return type;
}

std::optional<QueryGame> queryGameOf(const QString &tag)
{
    if (tag == kQuake2Tag)
        return QueryGame::Quake2;
    if (tag == kQ3testTag)
        return QueryGame::Quake3;
    return std::nullopt;
}

QString gameTagOf(QueryGame game)
{
    return game == QueryGame::Quake2 ? kQuake2Tag : kQ3testTag;
}

quint16 defaultPort(QueryGame game)
{
    return game == QueryGame::Quake2 ? 27910 : 27960;
}

QByteArray statusRequest(QueryGame game)
{
    return kPrefix + (game == QueryGame::Quake2 ? QByteArray("status\n") : QByteArray("getstatus"));
}

std::optional<ServerStatus> parseStatusReply(QByteArrayView reply, QueryGame game)
{
    reply = reply.first(qMin(reply.size(), kLargestReply));
    if (!reply.startsWith(kPrefix) || !reply.sliced(kPrefix.size()).startsWith(header(game)))
        return std::nullopt;
    QByteArrayView rest = reply.sliced(kPrefix.size() + header(game).size());
    ServerStatus status;
    bool rulesRead = false;
    while (!rest.isEmpty()) {
        const qsizetype end = rest.indexOf('\n');
        const QByteArrayView line = end < 0 ? rest : rest.first(end);
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
        if (!rulesRead) {
            status.rules = parseRules(line, game);
            rulesRead = true;
        } else if (status.players.size() < kMostPlayers) {
            if (const std::optional<PlayerStatus> player = parsePlayer(line, game))
                status.players.append(*player);
        }
    }
    return status;
}

namespace {

bool isAsciiLetterOrDigit(uchar byte)
{
    return (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
}

} // namespace

QString displayText(QByteArrayView raw, QueryGame game)
{
    QString text;
    text.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        auto byte = uchar(raw[i]);
        if (game == QueryGame::Quake2) {
            byte &= 0x7F; // Quake 2 draws a letter with its high bit set in another colour
        } else if (byte == '^' && i + 1 < raw.size() && isAsciiLetterOrDigit(uchar(raw[i + 1]))) {
            ++i; // a Quake 3 colour code: "^" and a letter or digit; any other "^" is drawn
            continue;
        }
        if (byte >= 0x20 && byte != 0x7F)
            text += QChar(char16_t(byte));
    }
    return text;
}
