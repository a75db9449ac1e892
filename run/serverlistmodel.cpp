/*
 * Holds the server list as a flat table of text, one row per entry. Beside the entries run three
 * lists of the same length, with each row's status note, the number of the measurement it shows
 * and its key; an insert or removal must change all four between the begin and end calls. Late
 * answers find their row by key, and older measurements give way to newer ones. Watch notes are
 * kept apart, by server, and joined to the status note only when read.
 */
#include "run/serverlistmodel.h"

#include "base/plaintext.h"
#include "run/entryserver.h"

#include <algorithm>

namespace {

const QString &field(const ServerEntry &entry, int column)
{
    switch (column) {
    case ServerListModel::AddressColumn: return entry.address;
    case ServerListModel::PortColumn: return entry.port;
    case ServerListModel::PingColumn: return entry.ping;
    case ServerListModel::GameColumn: return entry.game;
    default: return entry.name;
    }
}

} // namespace

int ServerListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

int ServerListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ServerListModel::data(const QModelIndex &index, int role) const
{
    // at() below needs a row in range, so a stale or foreign index gets an empty value.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ServerEntry &entry = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return field(entry, index.column());
    case Qt::ToolTipRole: {
        const QString note = noteOf(index.row());
        return plainToolTip(note.isEmpty() ? field(entry, index.column()) : note);
    }
    case Qt::AccessibleDescriptionRole: // the tool tip's note for the keyboard and screen readers
        return noteOf(index.row());
    default:
        return {};
    }
}

QString ServerListModel::noteOf(int row) const
{
    QString note = QString::fromUtf8(m_notes.at(row));
    if (m_watchNotes.isEmpty())
        return note;
    const QString watched = m_watchNotes.value(serverOf(m_entries.at(row)).key());
    if (watched.isEmpty())
        return note;
    return note.isEmpty() ? watched : note + u'\n' + watched;
}

void ServerListModel::setWatchNote(const QString &server, const QString &note)
{
    // value() gives an empty text for an unknown server, so clearing a note that is not there
    // signals nothing.
    if (m_watchNotes.value(server) == note)
        return;
    if (note.isEmpty())
        m_watchNotes.remove(server);
    else
        m_watchNotes.insert(server, note);
    // Several rows may name the same server, so the search goes on after a match.
    for (int row = 0; row < m_entries.size(); ++row) {
        if (serverOf(m_entries.at(row)).key() == server)
            emit dataChanged(index(row, 0), index(row, ColumnCount - 1), {Qt::ToolTipRole, Qt::AccessibleDescriptionRole});
    }
}

QVariant ServerListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case NameColumn: return QStringLiteral("server name");
    case AddressColumn: return QStringLiteral("ip address");
    case PortColumn: return QStringLiteral("port");
    case PingColumn: return QStringLiteral("ping");
    case GameColumn: return QStringLiteral("game");
    default: return {};
    }
}

void ServerListModel::append(const ServerEntry &entry)
{
    const int row = int(m_entries.size());
    beginInsertRows({}, row, row);
    m_entries.append(entry);
    m_notes.append(QByteArray());
    m_measured.append(0);
    // The counter only goes up, even across clear(), so the key of a removed row cannot name a
    // newer one.
    m_keys.append(m_nextKey++);
    endInsertRows();
}

void ServerListModel::append(const QList<ServerEntry> &entries)
{
    if (entries.isEmpty())
        return;
    const int first = int(m_entries.size());
    // With 3 rows present and 2 to add, the new rows are 3 to 4. An empty list would put the last
    // row before the first, hence the return above.
    beginInsertRows({}, first, first + int(entries.size()) - 1);
    if (m_entries.isEmpty())
        m_entries = entries; // a list file's entries, shared rather than copied
    else
        m_entries.append(entries);
    m_notes.resize(m_entries.size());
    m_measured.resize(m_entries.size());
    m_keys.reserve(m_entries.size());
    while (m_keys.size() < m_entries.size())
        m_keys.append(m_nextKey++);
    endInsertRows();
}

int ServerListModel::rowOfKey(EntryKey key) const
{
    // The keys ascend, as rows are added at the end and removals keep the order, so a binary
    // search works. With keys 1, 2 and 5, key 3 lands on 5, which differs, and gives -1.
    const auto found = std::lower_bound(m_keys.cbegin(), m_keys.cend(), key);
    return found != m_keys.cend() && *found == key ? int(found - m_keys.cbegin()) : -1;
}

void ServerListModel::setPing(int row, const QString &ping)
{
    if (row < 0 || row >= m_entries.size())
        return;
    m_entries[row].ping = ping;
    const QModelIndex changed = index(row, PingColumn);
    emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::ToolTipRole});
}

void ServerListModel::writeMeasuredPingOf(EntryKey entry, const QString &ping, quint64 measurement)
{
    if (const int row = rowOfKey(entry); row >= 0) // else gone
        writeMeasuredPing(row, ping, measurement);
}

void ServerListModel::writeMeasuredPing(int row, const QString &ping, quint64 measurement)
{
    // The row must exist, as at() needs it. With 7 shown, a late 5 is dropped, while 8 is written,
    // and so is 7 again: one measurement may update its own text.
    if (m_measured.at(row) > measurement)
        return; // a later measurement is shown already
    m_measured[row] = measurement;
    setPing(row, ping);
}

void ServerListModel::setStatusNote(int row, const QString &note)
{
    if (row < 0 || row >= m_entries.size())
        return;
    // Rows in a row often say the same ("the game did not answer"): they share it.
    if (note != m_lastNote) {
        m_lastNote = note;
        m_lastNoteUtf8 = note.toUtf8();
        m_lastNoteUtf8.squeeze(); // the conversion leaves room for three bytes a character
    }
    // Byte arrays share their data until one is changed, so equal notes in a run hold one text.
    m_notes[row] = m_lastNoteUtf8;
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1), {Qt::ToolTipRole, Qt::AccessibleDescriptionRole});
}

void ServerListModel::removeEntry(int row)
{
    if (row < 0 || row >= m_entries.size())
        return;
    beginRemoveRows({}, row, row);
    m_entries.removeAt(row);
    m_notes.removeAt(row);
    m_measured.removeAt(row);
    m_keys.removeAt(row);
    endRemoveRows();
}

void ServerListModel::clear()
{
    if (m_entries.isEmpty())
        return;
    beginResetModel();
    // Watch notes stay, being kept by server: a server listed again shows its note at once.
    m_entries.clear();
    m_notes.clear();
    m_measured.clear();
    m_keys.clear();
    endResetModel();
}
