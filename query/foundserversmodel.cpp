/*
 * Keeps the found servers in a list, a row each, beside a hash that leads from a server to its
 * row, so a later answer finds its row without a search. Rows are added at the end, rewritten in
 * place or cleared all at once, which is why the row numbers in the hash stay right. What a view
 * asks for is worked out from the kept facts at each request, and columns that sort as numbers
 * give a key apart from their text.
 */
#include "query/foundserversmodel.h"

#include "base/plaintext.h"

#include <QApplication>
#include <QBrush>
#include <QIcon>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

namespace {

constexpr int kPlayersShown = 16; // in a row's tool tip

// "2/6", "1/6 +3 bots": humans over public slots, then the bots.
QString playersText(int humans, int bots, int publicSlots)
{
    // With no maximum known the slash is left out: 5 humans and 2 bots read "5 +2 bots".
    QString text = publicSlots > 0 ? QStringLiteral("%1/%2").arg(humans).arg(publicSlots) : QString::number(humans);
    if (bots == 1)
        text += QStringLiteral(" +1 bot");
    else if (bots > 1)
        text += QStringLiteral(" +%1 bots").arg(bots);
    return text;
}

// The lock of a server that asks for a password, drawn: no icon theme need have one.
QIcon lockIcon()
{
    // Drawn at the first call and kept, since views ask for decorations at every repaint.
    static const QIcon icon = [] {
        QPixmap pixmap(12, 12);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 1.5));
        // Angles count in sixteenths of a degree, so this is the upper half of the ellipse. It
        // ends at height 4.25, where the two straight sides begin.
        painter.drawArc(QRectF(3, 0.75, 6, 7), 0, 180 * 16);
        painter.drawLine(QPointF(3, 4.25), QPointF(3, 6));
        painter.drawLine(QPointF(9, 4.25), QPointF(9, 6));
        painter.fillRect(QRectF(1.5, 5.5, 9, 6), Qt::black);
        return QIcon(pixmap);
    }();
    return icon;
}

} // namespace

// In the order of the Column enum, whose values index this list.
const QStringList FoundServersModel::kColumnTitles{"server name", "map",  "game type", "mod",
                                                   "players",     "ping", "password",  "address"};

void FoundServersModel::clear()
{
    beginResetModel();
    m_found.clear();
    m_rows.clear();
    endResetModel();
}

void FoundServersModel::append(const QList<FoundServer> &servers)
{
    if (servers.isEmpty())
        return;
    // The last row is inclusive: 3 servers after 10 rows are rows 10 to 12. An empty list would
    // put the last before the first, hence the return above.
    beginInsertRows({}, int(m_found.size()), int(m_found.size() + servers.size() - 1));
    for (const FoundServer &found : servers) {
        // The size before the append is the new row's number, so this must come first.
        m_rows.insert(found.server, int(m_found.size()));
        m_found.append(found);
    }
    endInsertRows();
}

void FoundServersModel::change(const FoundServer &server)
{
    const int row = rowOf(server.server);
    if (row < 0)
        return;
    m_found[row] = server;
    // The whole row is announced, as any fact may differ; a sorting or filtering proxy places the
    // row anew from this signal.
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

int FoundServersModel::rowOf(const ListedServer &server) const
{
    return m_rows.value(server, -1);
}

QString FoundServersModel::detailsOf(int row) const
{
    const FoundServer &found = m_found.at(row);
    QStringList lines;
    if (!found.waitNote.isEmpty())
        lines.append(found.waitNote);
    if (found.stale)
        lines.append(QStringLiteral("no answer to the refresh; as it last answered:"));
    const QList<QPair<QString, QString>> facts{
        {QStringLiteral("map: "), found.map}, {QStringLiteral("game type: "), found.gameType}, {QStringLiteral("mod: "), found.mod}};
    for (const auto &[caption, value] : facts) {
        if (!value.isEmpty())
            lines.append(caption + value);
    }
    if (found.password)
        lines.append(QStringLiteral("password"));
    if (!found.buddies.isEmpty())
        lines.append(QStringLiteral("buddies: ") + found.buddies.join(QStringLiteral(", ")));
    if (found.playerCount == 0) {
        lines.append(QStringLiteral("no players"));
        return lines.join(u'\n');
    }
    // The list may hold fewer names than playerCount tells, so the rest is counted from the
    // latter: of 70 players, 16 are named, then "and 54 more".
    const qsizetype shown = qMin(found.players.size(), qsizetype(kPlayersShown));
    lines.append(found.players.first(shown));
    if (found.playerCount > shown)
        lines.append(QStringLiteral("and %1 more").arg(found.playerCount - shown));
    return lines.join(u'\n');
}

int FoundServersModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_found.size());
}

int FoundServersModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString FoundServersModel::textOf(const FoundServer &found, int column)
{
    switch (column) {
    case NameColumn: return found.entry.name;
    case MapColumn: return found.map;
    case GameTypeColumn: return found.gameType;
    case ModColumn: return found.mod;
    case PlayersColumn: return playersText(found.humans, found.bots, found.publicSlots);
    case PingColumn: return found.entry.ping;
    case AddressColumn: return found.entry.address + u':' + found.entry.port;
    default: return QString();
    }
}

std::optional<int> FoundServersModel::numberOf(const FoundServer &found, int column)
{
    switch (column) {
    // Humans decide and bots break ties, while bots stay below 65536: 2 humans alone give 131072,
    // 1 human with 30 bots 65566.
    case PlayersColumn: return found.humans * 65536 + found.bots;
    // A ping text that is no number counts as 0.
    case PingColumn: return found.entry.ping.toInt();
    case PasswordColumn: return found.password ? 1 : 0;
    // No number tells the caller to compare the column's text.
    default: return std::nullopt;
    }
}

QVariant FoundServersModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_found.size())
        return {};
    const FoundServer &found = m_found.at(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return textOf(found, column);
    case Qt::DecorationRole:
        return column == PasswordColumn && found.password ? QVariant(lockIcon()) : QVariant();
    case Qt::AccessibleTextRole:
        return column == PasswordColumn && found.password ? QVariant(QStringLiteral("password")) : QVariant();
    case Qt::ToolTipRole:
        return plainToolTip(detailsOf(index.row()));
    case Qt::AccessibleDescriptionRole:
        return detailsOf(index.row());
    case Qt::ForegroundRole:
        return found.stale ? QVariant(QApplication::palette().brush(QPalette::Disabled, QPalette::Text)) : QVariant();
    default:
        return {};
    }
}

QVariant FoundServersModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return kColumnTitles.at(section);
    return {};
}
