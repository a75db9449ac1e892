#include "query/findserverswindow.h"

#include "base/controlcharacters.h"
#include "base/plaintext.h"
#include "net/serverprobe.h"
#include "protocol/statusquery.h"
#include "query/masterfield.h"
#include "query/serverfinder.h"
#include "run/entryserver.h"
#include "run/serverlistmodel.h"
#include "run/settingsfile.h"
#include "run/settingskeys.h"
#include "widgets/accessibility.h"
#include "widgets/sidewindow.h"
#include "widgets/texttable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QHeaderView>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

constexpr int kFoundRole = Qt::UserRole;   // the row's number in m_found, in its first cell
constexpr int kSortRole = Qt::UserRole + 1; // players, ping and the lock sort as numbers
constexpr int kTieRole = Qt::UserRole + 2;  // equal numbers sort by the server's name, case-blind
const QStringList kColumnTitles{"server name", "map", "game type", "mod", "players", "ping", "password", "address"};

// "2/6", "1/6 +3 bots": humans over public slots, then the bots.
QString playersText(int humans, int bots, int publicSlots)
{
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
    static const QIcon icon = [] {
        QPixmap pixmap(12, 12);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 1.5));
        painter.drawArc(QRectF(3, 0.75, 6, 7), 0, 180 * 16);
        painter.drawLine(QPointF(3, 4.25), QPointF(3, 6));
        painter.drawLine(QPointF(9, 4.25), QPointF(9, 6));
        painter.fillRect(QRectF(1.5, 5.5, 9, 6), Qt::black);
        return QIcon(pixmap);
    }();
    return icon;
}
constexpr int kPlayersShown = 16; // in a row's tool tip

template<typename Control>
Control *named(QWidget *window, const char *name)
{
    auto *control = new Control(window);
    control->setObjectName(QLatin1String(name));
    return control;
}

// A control with its caption beside it: the caption is its name to a screen reader.
QLabel *caption(QWidget *window, const QString &text, QWidget *control)
{
    auto *label = new QLabel(text, window);
    label->setBuddy(control);
    return label;
}

// "2 servers added to the list, 1 was already in it"
QString addedText(qsizetype added, qsizetype alreadyListed)
{
    QString text = added == 1 ? QStringLiteral("1 server added to the list")
                              : QStringLiteral("%1 servers added to the list").arg(added);
    if (alreadyListed == 1)
        text += QStringLiteral(", 1 was already in it");
    else if (alreadyListed > 1)
        text += QStringLiteral(", %1 were already in it").arg(alreadyListed);
    return text;
}

} // namespace

// A cell of the servers table. Its tool tip and accessible description are
// made when asked, from what the window keeps of its server, rather than
// stored in each of a row's five cells. Players and ping sort by number.
class FindServersWindow::Cell : public QTableWidgetItem
{
public:
    Cell(const FindServersWindow &window, const QString &text, std::optional<int> number = std::nullopt,
         const QString &name = {})
        : QTableWidgetItem(text), m_window(window)
    {
        if (number) {
            setData(kSortRole, *number);
            setData(kTieRole, name);
        }
    }
    QVariant data(int role) const override
    {
        if (role == Qt::ToolTipRole)
            return plainToolTip(m_window.playersOf(row()));
        if (role == Qt::AccessibleDescriptionRole)
            return m_window.playersOf(row());
        return QTableWidgetItem::data(role);
    }
    bool operator<(const QTableWidgetItem &other) const override
    {
        const QVariant mine = QTableWidgetItem::data(kSortRole), theirs = other.data(kSortRole);
        if (mine.isValid() && theirs.isValid() && mine.toInt() != theirs.toInt())
            return mine.toInt() < theirs.toInt();
        if (mine.isValid() && theirs.isValid())
            return QTableWidgetItem::data(kTieRole).toString().compare(other.data(kTieRole).toString(), Qt::CaseInsensitive) < 0;
        return text().compare(other.text(), Qt::CaseInsensitive) < 0;
    }

private:
    const FindServersWindow &m_window;
};

FindServersWindow::FindServersWindow(SideWindowPlace place, ServerProbe &probe, SettingsFile &settings,
                                     ServerListModel &list, int selectedGame, Join join)
    : QWidget(place.owner), m_place(std::move(place)), m_settings(settings), m_list(list), m_probe(probe),
      m_join(std::move(join)), m_masters(settings, probe), m_finder(new ServerFinder(probe, this))
{
    setUpSideWindow(this, "findServers", QStringLiteral("find servers"), QSize(640, 440));
    // Its search goes on with the window closed, and its rows stay while vexto runs.
    setAttribute(Qt::WA_DeleteOnClose, false);

    game = named<QComboBox>(this, "game");
    for (const GameProfile &profile : gameProfiles())
        game->addItem(profile.selectorText);
    // The main window's game, or the last one where its selector shows none.
    game->setCurrentIndex(profileAtIndex(selectedGame) ? selectedGame : game->count() - 1);
    master = named<QComboBox>(this, "master");
    master->setEditable(true);
    master->setInsertPolicy(QComboBox::NoInsert);
    master->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    nameByCaption(master->lineEdit(), QStringLiteral("master server")); // its text field is a control of its own too
    findButton = named<QPushButton>(this, "find");
    findButton->setText(QStringLiteral("find"));
    refreshButton = named<QPushButton>(this, "refresh");
    refreshButton->setText(QStringLiteral("refresh"));
    refreshButton->setEnabled(false);
    filter = named<QLineEdit>(this, "filter");
    hideEmpty = named<QCheckBox>(this, "hideEmpty");
    hideEmpty->setText(QStringLiteral("hide empty"));
    hideFull = named<QCheckBox>(this, "hideFull");
    hideFull->setText(QStringLiteral("hide full"));
    hidePassworded = named<QCheckBox>(this, "hidePassworded");
    hidePassworded->setText(QStringLiteral("hide passworded"));
    servers = textTable(this, "servers", QStringLiteral("servers"), kColumnTitles, NameColumn);
    servers->setSelectionMode(QAbstractItemView::ExtendedSelection);
    servers->setSortingEnabled(true);
    servers->installEventFilter(this);
    state = named<QLabel>(this, "state");
    state->setTextFormat(Qt::PlainText);
    addButton = named<QPushButton>(this, "addToList");
    addButton->setText(QStringLiteral("add to list"));

    auto *source = new QHBoxLayout;
    source->addWidget(caption(this, QStringLiteral("game"), game));
    source->addWidget(game);
    source->addWidget(caption(this, QStringLiteral("master server"), master));
    source->addWidget(master, 1);
    source->addWidget(findButton);
    source->addWidget(refreshButton);
    auto *filters = new QHBoxLayout;
    filters->addWidget(caption(this, QStringLiteral("filter"), filter));
    filters->addWidget(filter, 1);
    filters->addWidget(hideEmpty);
    filters->addWidget(hideFull);
    filters->addWidget(hidePassworded);
    auto *foot = new QHBoxLayout;
    foot->addWidget(state, 1);
    foot->addWidget(addButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(source);
    layout->addLayout(filters);
    layout->addWidget(caption(this, QStringLiteral("servers"), servers));
    layout->addWidget(servers, 1);
    layout->addLayout(foot);
    const QList<QWidget *> tabOrder{game, master, findButton, refreshButton, filter, hideEmpty, hideFull, hidePassworded, servers, addButton};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);

    showMasters();
    connect(game, &QComboBox::currentIndexChanged, this, &FindServersWindow::showMasters);
    connect(findButton, &QPushButton::clicked, this, &FindServersWindow::findOrStop);
    connect(m_finder, &ServerFinder::finished, this, [this] {
        // The table shows what the final line counts.
        if (m_showing.isActive()) {
            m_showing.stop();
            showAnswers();
        }
        keepAnsweringMaster();
        findButton->setText(QStringLiteral("find"));
        refreshButton->setEnabled(!m_found.isEmpty());
    });
    connect(refreshButton, &QPushButton::clicked, this, &FindServersWindow::refresh);
    connect(m_finder, &ServerFinder::serverSilent, this, &FindServersWindow::silent);
    connect(master->lineEdit(), &QLineEdit::returnPressed, this, &FindServersWindow::find);
    const auto *forgetting = new MasterField(master, [this](const QString &entry) {
        return m_masters.of(chosenGame()).contains(entry);
    });
    connect(forgetting, &MasterField::forget, this, &FindServersWindow::forgetMaster);
    connect(filter, &QLineEdit::textChanged, this, &FindServersWindow::applyFilter);
    connect(hideEmpty, &QCheckBox::toggled, this, &FindServersWindow::applyFilter);
    connect(hideFull, &QCheckBox::toggled, this, &FindServersWindow::applyFilter);
    connect(hidePassworded, &QCheckBox::toggled, this, &FindServersWindow::applyFilter);
    restoreOrder();
    connect(servers->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, &FindServersWindow::keepOrder);
    connect(addButton, &QPushButton::clicked, this, &FindServersWindow::addSelected);
    addButton->setEnabled(false);
    connect(servers->selectionModel(), &QItemSelectionModel::selectionChanged, this, &FindServersWindow::enableAdding);
    connect(servers->selectionModel(), &QItemSelectionModel::currentChanged, this, &FindServersWindow::enableAdding);
    connect(servers, &QTableWidget::cellDoubleClicked, this, &FindServersWindow::joinRow);
    connect(m_finder, &ServerFinder::stateChanged, state, &QLabel::setText);
    connect(m_finder, &ServerFinder::serverAnswered, this, &FindServersWindow::answered);
    m_showing.setSingleShot(true);
    m_showing.setInterval(50);
    connect(&m_showing, &QTimer::timeout, this, &FindServersWindow::showAnswers);
}

void FindServersWindow::open()
{
    openSideWindow(this, m_place, master);
}

Game FindServersWindow::chosenGame() const
{
    return profileAtIndex(game->currentIndex())->game;
}

// The game's masters and the LAN, the one chosen last in front.
void FindServersWindow::showMasters()
{
    const Game chosen = chosenGame();
    const QString last = m_settings.read(gameProfile(chosen).masterKey);
    master->clear();
    master->addItems(QStringList{ServerFinder::kAllMasters} + m_masters.of(chosen) << ServerProbe::kLan);
    if (!last.isEmpty() && master->findText(last) < 0)
        master->insertItem(0, last);
    master->setCurrentIndex(last.isEmpty() ? 0 : master->findText(last));
}

void FindServersWindow::find()
{
    const Game chosen = chosenGame();
    const QString source = master->currentText().trimmed();
    m_showing.stop();
    m_found.clear();
    m_foundIndex.clear();
    m_changed.clear();
    m_refreshing = false;
    m_shown = 0;
    servers->setRowCount(0);
    enableAdding();
    m_searched = chosen;
    m_searchedSource = source;
    if (!m_finder->find(source, chosen, m_masters.of(chosen))) {
        state->setText(QStringLiteral("a master server is written host:port"));
        return;
    }
    m_settings.write(gameProfile(chosen).masterKey, source);
    findButton->setText(QStringLiteral("stop"));
}

// A master typed into the field that answered joins its game's masters.
void FindServersWindow::keepAnsweringMaster()
{
    const QString &source = m_searchedSource;
    if (m_refreshing || !m_finder->sourceAnswered() || source == ServerProbe::kLan || source == ServerFinder::kAllMasters)
        return;
    if (m_masters.add(m_searched, source) && chosenGame() == m_searched)
        master->insertItem(master->count() - 1, source); // before "LAN"
}

// The field keeps what it shows unless that was the master forgotten; then it
// shows "all masters", and so does the next window.
void FindServersWindow::forgetMaster(const QString &forgotten)
{
    const Game chosen = chosenGame();
    if (!m_masters.forget(chosen, forgotten))
        return;
    const QString shown = master->currentText().trimmed();
    master->removeItem(master->findText(forgotten));
    if (const int kept = master->findText(shown); kept >= 0)
        master->setCurrentIndex(kept);
    else if (shown == forgotten)
        master->setCurrentIndex(0);
    else
        master->setEditText(shown);
    const IniKey &last = gameProfile(chosen).masterKey;
    if (m_settings.read(last) == forgotten)
        m_settings.write(last, ServerFinder::kAllMasters);
    state->setText(QStringLiteral("%1 forgotten").arg(forgotten));
}

void FindServersWindow::findOrStop()
{
    if (m_finder->isRunning())
        m_finder->stop();
    else
        find();
}

FindServersWindow::Found FindServersWindow::foundOf(const ListedServer &server, const QueryResult &result) const
{
    const Game chosen = m_searched;
    Found found;
    found.server = server;
    found.entry = {withoutControlCharacters(result.status.hostName(chosen)), dottedAddress(server),
                   QString::number(server.port), QString::number(result.roundTripTime), gameProfile(chosen).tag};
    QList<const PlayerStatus *> byScore;
    byScore.reserve(result.status.players.size());
    for (const PlayerStatus &player : result.status.players)
        byScore.append(&player);
    const auto kept = byScore.begin() + qMin(byScore.size(), qsizetype(Found::kMostPlayers));
    std::partial_sort(byScore.begin(), kept, byScore.end(),
                      [](const PlayerStatus *a, const PlayerStatus *b) { return a->score > b->score; });
    for (auto player = byScore.begin(); player != kept; ++player)
        found.players.append((*player)->name.left(Found::kLongestName));
    const ServerStatus &status = result.status;
    found.map = status.map();
    found.gameType = withoutControlCharacters(status.gameTypeName(chosen)).left(Found::kLongestName);
    found.mod = withoutControlCharacters(status.mod(chosen)).left(Found::kLongestName);
    found.playerCount = int(status.players.size());
    found.humans = status.humans(chosen);
    found.bots = status.bots(chosen);
    found.publicSlots = status.publicSlots(chosen);
    found.password = status.needsPassword(chosen);
    return found;
}

void FindServersWindow::answered(const ListedServer &server, const QueryResult &result)
{
    if (m_refreshing) {
        if (const auto kept = m_foundIndex.constFind(server); kept != m_foundIndex.cend()) {
            m_found[*kept] = foundOf(server, result);
            showLater(*kept);
        }
        return;
    }
    m_foundIndex.insert(server, m_found.size());
    m_found.append(foundOf(server, result));
    showLater();
}

void FindServersWindow::showLater(std::optional<qsizetype> changed)
{
    if (changed)
        m_changed.insert(*changed);
    if (!m_showing.isActive())
        m_showing.start();
}

// A server that did not answer the refresh keeps its last known facts, greyed, and "999".
void FindServersWindow::silent(const ListedServer &server)
{
    const auto kept = m_foundIndex.constFind(server);
    if (!m_refreshing || kept == m_foundIndex.cend())
        return;
    Found &found = m_found[*kept];
    found.stale = true;
    found.entry.ping = QStringLiteral("999");
    showLater(*kept);
}

void FindServersWindow::refresh()
{
    if (m_found.isEmpty() || m_finder->isRunning())
        return;
    QList<ListedServer> kept;
    kept.reserve(m_found.size());
    for (const Found &found : std::as_const(m_found))
        kept.append(found.server);
    m_refreshing = true;
    m_finder->refresh(kept, m_searched);
    findButton->setText(QStringLiteral("stop"));
    refreshButton->setEnabled(false);
}

// Sorting is off while rows go in or change, and sorts them all once when it is back on.
void FindServersWindow::showAnswers()
{
    servers->setSortingEnabled(false);
    if (!m_changed.isEmpty()) {
        for (int row = 0; row < servers->rowCount(); ++row) {
            const qsizetype index = servers->item(row, NameColumn)->data(kFoundRole).toInt();
            if (m_changed.contains(index))
                fillRow(row, index);
        }
        m_changed.clear();
    }
    int row = servers->rowCount();
    servers->setRowCount(row + int(m_found.size() - m_shown));
    for (; m_shown < m_found.size(); ++m_shown, ++row)
        fillRow(row, m_shown);
    servers->setSortingEnabled(true);
}

void FindServersWindow::fillRow(int row, qsizetype index)
{
    const Found &found = m_found.at(index);
    const QString &name = found.entry.name;
    auto *lock = new Cell(*this, QString(), found.password ? 1 : 0, name);
    if (found.password) {
        lock->setIcon(lockIcon());
        lock->setData(Qt::AccessibleTextRole, QStringLiteral("password"));
    }
    const QList<QTableWidgetItem *> cells{
        new Cell(*this, name),
        new Cell(*this, found.map),
        new Cell(*this, found.gameType),
        new Cell(*this, found.mod),
        new Cell(*this, playersText(found.humans, found.bots, found.publicSlots), found.humans * 65536 + found.bots,
                 name),
        new Cell(*this, found.entry.ping, found.entry.ping.toInt(), name),
        lock,
        new Cell(*this, found.entry.address + u':' + found.entry.port)};
    cells.first()->setData(kFoundRole, int(index));
    for (int column = 0; column < ColumnCount; ++column) {
        if (found.stale)
            cells[column]->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
        servers->setItem(row, column, cells[column]);
    }
    servers->setRowHidden(row, !passes(found));
}

bool FindServersWindow::passes(const Found &found) const
{
    if (hideEmpty->isChecked() && found.humans == 0)
        return false;
    // Bots take slots too.
    if (hideFull->isChecked() && found.publicSlots > 0 && found.humans + found.bots >= found.publicSlots)
        return false;
    if (hidePassworded->isChecked() && found.password)
        return false;
    const QString text = filter->text();
    if (text.isEmpty())
        return true;
    for (const QString *shown : {&found.entry.name, &found.map, &found.gameType, &found.mod}) {
        if (shown->contains(text, Qt::CaseInsensitive))
            return true;
    }
    return std::any_of(found.players.cbegin(), found.players.cend(),
                       [&text](const QString &player) { return player.contains(text, Qt::CaseInsensitive); });
}

void FindServersWindow::applyFilter()
{
    for (int row = 0; row < servers->rowCount(); ++row)
        servers->setRowHidden(row, !passes(foundAt(row)));
    enableAdding();
}

// The order shown last is kept; the first order is by ping, lowest first.
void FindServersWindow::restoreOrder()
{
    const QStringList stored = m_settings.read(Keys::findServersOrder).split(u',');
    const int column = int(kColumnTitles.indexOf(stored.value(0)));
    const bool known = column >= 0 && (stored.value(1) == QLatin1String("ascending") || stored.value(1) == QLatin1String("descending"));
    servers->sortByColumn(known ? column : PingColumn,
                          known && stored.value(1) == QLatin1String("descending") ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void FindServersWindow::keepOrder(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= ColumnCount)
        return;
    m_settings.write(Keys::findServersOrder, kColumnTitles.at(column) + u','
                                                 + (order == Qt::AscendingOrder ? QStringLiteral("ascending") : QStringLiteral("descending")));
}

const FindServersWindow::Found &FindServersWindow::foundAt(int row) const
{
    return m_found.at(servers->item(row, NameColumn)->data(kFoundRole).toInt());
}

ServerEntry FindServersWindow::entryOf(int row) const
{
    return foundAt(row).entry;
}

QString FindServersWindow::playersOf(int row) const
{
    const Found &found = foundAt(row);
    const QString stale = found.stale ? QStringLiteral("no answer to the refresh; as it last answered:\n") : QString();
    if (found.playerCount == 0)
        return stale + QStringLiteral("no players");
    QStringList lines = found.players.first(qMin(found.players.size(), qsizetype(kPlayersShown)));
    if (found.playerCount > lines.size())
        lines.append(QStringLiteral("and %1 more").arg(found.playerCount - lines.size()));
    return stale + lines.join(u'\n');
}

// The list keeps one entry of a server: one with the same address, port and game is not added again.
void FindServersWindow::addSelected()
{
    QSet<QString> listed;
    for (const ServerEntry &entry : m_list.entries())
        listed.insert(serverOf(entry).key());
    QList<int> rows;
    for (int row = 0; row < servers->rowCount(); ++row) {
        if (!servers->isRowHidden(row) && servers->item(row, NameColumn)->isSelected())
            rows.append(row);
    }
    // The keyboard may stand on a row without selecting it: that row is the one meant.
    if (rows.isEmpty() && servers->currentRow() >= 0 && !servers->isRowHidden(servers->currentRow()))
        rows.append(servers->currentRow());
    QList<ServerEntry> adding;
    for (const int row : std::as_const(rows)) {
        const ServerEntry entry = entryOf(row);
        if (!listed.contains(serverOf(entry).key())) {
            listed.insert(serverOf(entry).key());
            adding.append(entry);
        }
    }
    m_list.append(adding);
    state->setText(addedText(adding.size(), rows.size() - adding.size()));
}

// The button adds the rows shown that are selected, or else the current one.
void FindServersWindow::enableAdding()
{
    const int current = servers->currentRow();
    bool any = current >= 0 && !servers->isRowHidden(current);
    const QModelIndexList selected = servers->selectionModel()->selectedRows();
    for (qsizetype i = 0; !any && i < selected.size(); ++i)
        any = !servers->isRowHidden(selected[i].row());
    addButton->setEnabled(any);
}

void FindServersWindow::joinRow(int row)
{
    if (row >= 0 && row < servers->rowCount())
        m_join(entryOf(row));
}

bool FindServersWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == servers && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && servers->currentRow() >= 0) {
            joinRow(servers->currentRow());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
