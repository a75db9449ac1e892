/*
 * Turns the raw reply of a game server into a ServerStatus and answers questions about it.
 * parseStatusReply strips the prefix and header, gives the first line to parseRules and the others
 * to parsePlayer, and the texts pass through displayText on the way. The ServerStatus methods keep
 * no results: they look up rule texts afresh, mostly under keys the game's profile names, and some
 * fall back to info, which parseStatusReply leaves empty and the caller fills from parseInfoReply.
 */
#include "protocol/serverstatus.h"

#include <algorithm>
#include <iterator>

namespace {

const QByteArray kPrefix("\xff\xff\xff\xff", 4);

QByteArrayView header(Dialect dialect)
{
    return dialect == Dialect::Quake2 ? QByteArrayView("print\n") : QByteArrayView("statusResponse\n");
}

// The rules line: \key\value pairs.
QList<QPair<QString, QString>> parseRules(QByteArrayView line, Game game)
{
    QList<QPair<QString, QString>> rules;
    QList<QByteArrayView> parts;
    // A leading backslash is dropped so that keys land on even places: \mapname\q2dm1 splits into
    // mapname and q2dm1. Kept, it would put an empty part first and shift the pairs by one.
    for (QByteArrayView rest = line.startsWith('\\') ? line.sliced(1) : line;;) {
        const qsizetype slash = rest.indexOf('\\');
        parts.append(slash < 0 ? rest : rest.first(slash));
        if (slash < 0)
            break;
        rest = rest.sliced(slash + 1);
    }
    // A last key without a value makes no pair: \a\1\b has the parts a, 1 and b and yields only a
    // = 1.
    for (qsizetype i = 0; i + 1 < parts.size() && rules.size() < kMostRules; i += 2) {
        const QString key = displayText(parts[i].first(qMin(parts[i].size(), kLongestText)), game);
        if (!key.isEmpty())
            rules.append({key, displayText(parts[i + 1].first(qMin(parts[i + 1].size(), kLongestText)), game)});
    }
    return rules;
}

QString ruleOf(const QList<QPair<QString, QString>> &rules, const QString &key)
{
    // The first of duplicate keys wins. A missing rule and an empty one both give an empty string,
    // which callers test with isEmpty or read as 0.
    for (const auto &[name, value] : rules) {
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// <score> <ping> "<name>"; nothing for a line of another shape.
std::optional<PlayerStatus> parsePlayer(QByteArrayView line, Game game)
{
    const QList<QByteArray> fields = line.toByteArray().split(' ');
    if (fields.size() < 3)
        return std::nullopt;
    bool scoreOk = false, pingOk = false;
    PlayerStatus player;
    player.score = fields[0].toInt(&scoreOk);
    player.ping = fields[1].toInt(&pingOk);
    const qsizetype open = line.indexOf('"');
    // The last quote ends the name, so quotes inside it are kept. A line with a single quote has
    // close equal to open and is refused, while "" is an empty name of length 0.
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
    return ruleOf(rules, key);
}

QString ServerStatus::hostName(Game game) const
{
    return rule(gameProfile(game).hostNameRule);
}

QString ServerStatus::map() const
{
    return rule(QStringLiteral("mapname"));
}

QString ServerStatus::maxPlayers(Game game) const
{
    return rule(gameProfile(game).maxPlayersRule);
}

QString ServerStatus::gameType() const
{
    return rule(QStringLiteral("g_gametype"));
}

QString ServerStatus::gameTypeName(Game game) const
{
    // Quake 2 says deathmatch or cooperative in flags of its own.
    if (gameProfile(game).dialect == Dialect::Quake2) {
        // A missing rule reads as 0, and deathmatch wins where both flags are set.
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
    // Unsigned parsing turns away "-1" as well as words; those, and numbers past the table such as
    // 13, come back as the rule's own text, while "4" gives "capture the flag".
    const uint number = type.toUInt(&isNumber);
    if (isNumber && number < std::size(kQuake3Types))
        return QLatin1String(kQuake3Types[number]);
    return type;
}

QByteArray statusRequest(Game game)
{
    return kPrefix + gameProfile(game).statusRequest;
}

QByteArray infoRequest(Game game)
{
    const QByteArray &request = gameProfile(game).infoRequest;
    return request.isEmpty() ? QByteArray() : kPrefix + request;
}

namespace {

// A count the server gives, first in its status, else in its info.
std::optional<int> countOf(const ServerStatus &status, const QString &key)
{
    for (const QList<QPair<QString, QString>> *rules : {&status.rules, &status.info}) {
        bool given = false;
        const int counted = ruleOf(*rules, key).toInt(&given);
        if (given && counted >= 0)
            return counted;
    }
    return std::nullopt;
}

} // namespace

int ServerStatus::humans(Game game) const
{
    const GameProfile &profile = gameProfile(game);
    // The count is capped by the players listed, so bots() cannot go below 0: a count of 5 with 3
    // players gives 3 humans.
    if (const std::optional<int> counted = profile.humansRule.isEmpty() ? std::nullopt : countOf(*this, profile.humansRule))
        return qMin(*counted, int(players.size()));
    if (!profile.botsPingZero)
        return int(players.size());
    return int(std::count_if(players.cbegin(), players.cend(), [](const PlayerStatus &player) { return player.ping != 0; }));
}

int ServerStatus::bots(Game game) const
{
    return int(players.size()) - humans(game);
}

int ServerStatus::publicSlots(Game game) const
{
    const GameProfile &profile = gameProfile(game);
    if (rule(profile.maxPlayersRule).isEmpty())
        return qMax(0, ruleOf(info, profile.maxPlayersRule).toInt());
    // With a maximum of 16 and 2 private slots, 14 are left. Lifting the maximum to at least 0
    // first keeps the bounds for qBound in order, and private slots beyond the maximum leave 0.
    const int maximum = qMax(0, maxPlayers(game).toInt());
    const int kept = profile.privateSlotsRule.isEmpty() ? 0 : rule(profile.privateSlotsRule).toInt();
    return maximum - qBound(0, kept, maximum);
}

bool ServerStatus::hasFreePublicSlot(Game game) const
{
    return players.size() < publicSlots(game);
}

bool ServerStatus::wantsInfo(Game game) const
{
    const GameProfile &profile = gameProfile(game);
    return !profile.infoRequest.isEmpty()
           && ((!profile.humansRule.isEmpty() && rule(profile.humansRule).isEmpty()) || rule(profile.maxPlayersRule).isEmpty());
}

bool ServerStatus::needsPassword(Game game) const
{
    return rule(gameProfile(game).passwordRule).toInt() != 0;
}

QString ServerStatus::mod(Game game) const
{
    const GameProfile &profile = gameProfile(game);
    for (const QString &key : profile.modRules) {
        const QString value = rule(key);
        if (value.isEmpty())
            continue;
        // The first rule with a value decides, even when it names a base game; later keys are then
        // not looked at.
        return profile.baseGames.contains(value, Qt::CaseInsensitive) ? QString() : value;
    }
    return {};
}

std::optional<ServerStatus> parseStatusReply(QByteArrayView reply, Game game)
{
    reply = reply.first(qMin(reply.size(), kLargestReply));
    const QByteArrayView expected = header(gameProfile(game).dialect);
    // The prefix is tested first: only when it is there is the reply long enough to be sliced past
    // it.
    if (!reply.startsWith(kPrefix) || !reply.sliced(kPrefix.size()).startsWith(expected))
        return std::nullopt;
    QByteArrayView rest = reply.sliced(kPrefix.size() + expected.size());
    ServerStatus status;
    bool rulesRead = false;
    while (!rest.isEmpty()) {
        const qsizetype end = rest.indexOf('\n');
        const QByteArrayView line = end < 0 ? rest : rest.first(end);
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
        if (!rulesRead) {
            // The first line after the header is taken as the rules even when it is empty, so the
            // player lines start at the second.
            status.rules = parseRules(line, game);
            rulesRead = true;
        } else if (status.players.size() < kMostPlayers) {
            if (const std::optional<PlayerStatus> player = parsePlayer(line, game))
                status.players.append(*player);
        }
    }
    return status;
}

std::optional<QList<QPair<QString, QString>>> parseInfoReply(QByteArrayView reply, Game game)
{
    static const QByteArray kInfoHeader = kPrefix + "infoResponse\n";
    reply = reply.first(qMin(reply.size(), kLargestReply));
    if (gameProfile(game).infoRequest.isEmpty() || !reply.startsWith(kInfoHeader))
        return std::nullopt;
    reply = reply.sliced(kInfoHeader.size());
    const qsizetype end = reply.indexOf('\n');
    return parseRules(end < 0 ? reply : reply.first(end), game);
}

namespace {

bool isAsciiLetterOrDigit(char16_t unit)
{
    return (unit >= '0' && unit <= '9') || (unit >= 'a' && unit <= 'z') || (unit >= 'A' && unit <= 'Z');
}

char16_t unitAt(QByteArrayView raw, qsizetype i)
{
    // char may be signed; without the cast a byte such as 0xE9 could widen to 0xFFE9 instead of
    // 0x00E9.
    return uchar(raw[i]);
}

char16_t unitAt(const QString &text, qsizetype i)
{
    return text[i].unicode();
}

// Whether a colour code begins at i: "^" and a letter or digit; any other "^" is drawn.
template<typename Text>
bool colourCodeAt(const Text &text, qsizetype i)
{
    // The size is tested before the next character is read, so a "^" at the very end is drawn. In
    // "^^1" the first "^" is drawn and "^1" is the code.
    return unitAt(text, i) == u'^' && i + 1 < text.size() && isAsciiLetterOrDigit(unitAt(text, i + 1));
}

} // namespace

QString displayText(QByteArrayView raw, Game game)
{
    const Dialect dialect = gameProfile(game).dialect;
    QString text;
    text.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        auto byte = uchar(raw[i]);
        if (dialect == Dialect::Quake2) {
            byte &= 0x7F; // Quake 2 draws a letter with its high bit set in another colour
        } else if (colourCodeAt(raw, i)) {
            ++i; // a Quake 3 colour code
            continue;
        }
        // Control characters and DEL are dropped after the mask, so 0x8D in a Quake 2 text, which
        // becomes 0x0D, goes too. Other bytes become the Latin-1 character of the same number.
        if (byte >= 0x20 && byte != 0x7F)
            text += QChar(char16_t(byte));
    }
    return text;
}

QString withoutColourCodes(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (colourCodeAt(text, i))
            ++i;
        else
            kept += text[i];
    }
    return kept;
}
