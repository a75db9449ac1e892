/*
 * Builds the window that searches for game servers, shows them in a sorted and filtered table, and
 * passes a chosen row on to be joined, added to the list, waited for or described. Answers from
 * m_finder become FoundServer records that wait in m_arrived, or in m_changed during a refresh,
 * until the m_showing timer moves them into m_found as one batch. The table sees m_found through
 * m_filter, so its row numbers must be mapped before m_found is read. The results belong to
 * m_searched, the game of the last search, whatever the selector shows by then.
 */
#include "query/findserverswindow.h"

#include "base/controlcharacters.h"
#include "base/plaintext.h"
#include "net/serverprobe.h"
#include "protocol/statusquery.h"
#include "query/foundserversfilter.h"
#include "query/foundserverstable.h"
#include "query/masterfield.h"
#include "query/serverfinder.h"
#include "query/sortingheader.h"
#include "run/entryserver.h"
#include "run/serverlistmodel.h"
#include "run/settingsfile.h"
#include "run/settingskeys.h"
#include "watch/buddies.h"
#include "watch/slotwaits.h"
#include "widgets/accessibility.h"
#include "widgets/sidewindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

const QString kFind = QStringLiteral("&find");
const QString kStop = QStringLiteral("&stop");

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
    // The buddy also lets the letter after & in the caption move the focus to the control, which a
    // field or table without a text of its own needs.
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

FindServersWindow::FindServersWindow(SideWindowPlace place, ServerProbe &probe, SettingsFile &settings,
                                     ServerListModel &list, SlotWaits &waits, const Buddies &buddies,
                                     int selectedGame, Join join, ShowInfo showInfo)
    : QWidget(place.owner), m_place(std::move(place)), m_settings(settings), m_list(list), m_probe(probe),
      m_waits(waits), m_buddies(buddies), m_join(std::move(join)), m_showInfo(std::move(showInfo)), m_masters(settings, probe), m_finder(new ServerFinder(probe, this)),
      m_filter(new FoundServersFilter(m_found, this))
{
    setUpSideWindow(this, "findServers", QStringLiteral("find servers"), QSize(640, 440));
    // Alone of the side windows it grows, from its designed size: its table takes the room.
    setMinimumSize(640, 440);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Its search goes on with the window closed, and its rows stay while vexto runs.
    setAttribute(Qt::WA_DeleteOnClose, false);

    game = named<QComboBox>(this, "game");
    for (const GameProfile &profile : gameProfiles())
        game->addItem(profile.selectorText);
    // The main window's game, or the last one where its selector shows none.
    game->setCurrentIndex(profileAtIndex(selectedGame) ? selectedGame : game->count() - 1);
    speakEntries(game);
    master = named<QComboBox>(this, "master");
    master->setEditable(true);
    // Enter in the field must not add the text to the entries by itself: a typed master joins them
    // through keepAnsweringMaster once it has answered.
    master->setInsertPolicy(QComboBox::NoInsert);
    master->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    nameByCaption(master->lineEdit(), QStringLiteral("master server")); // its text field is a control of its own too
    findButton = named<QPushButton>(this, "find");
    findButton->setText(kFind);
    refreshButton = named<QPushButton>(this, "refresh");
    refreshButton->setText(QStringLiteral("&refresh"));
    // There is nothing to refresh until a search has ended with rows in the table; the finished
    // handler below decides that.
    refreshButton->setEnabled(false);
    filter = named<QLineEdit>(this, "filter");
    hideEmpty = named<QCheckBox>(this, "hideEmpty");
    // The letters after & differ across the window's captions and buttons, so each leads to one
    // control. A new one needs a letter that is still free.
    hideEmpty->setText(QStringLiteral("hide &empty"));
    hideFull = named<QCheckBox>(this, "hideFull");
    hideFull->setText(QStringLiteral("hide f&ull"));
    hidePassworded = named<QCheckBox>(this, "hidePassworded");
    hidePassworded->setText(QStringLiteral("hide &passworded"));
    onlyBuddies = named<QCheckBox>(this, "onlyBuddies");
    onlyBuddies->setText(QStringLiteral("&buddies"));
    onlyBuddies->setToolTip(QStringLiteral("only servers where a buddy plays"));
    servers = foundServersTable(this, m_filter);
    servers->installEventFilter(this);
    state = named<QLabel>(this, "state");
    // The line can repeat what the user typed, such as the name of a forgotten master; as plain
    // text it is not read as markup.
    state->setTextFormat(Qt::PlainText);
    exposeAsStatusBar(state);
    addButton = named<QPushButton>(this, "addToList");
    addButton->setText(QStringLiteral("&add to list"));

    auto *source = new QHBoxLayout;
    source->addWidget(caption(this, QStringLiteral("&game"), game));
    source->addWidget(game);
    source->addWidget(caption(this, QStringLiteral("&master server"), master));
    source->addWidget(master, 1);
    source->addWidget(findButton);
    source->addWidget(refreshButton);
    auto *filters = new QHBoxLayout;
    filters->addWidget(caption(this, QStringLiteral("fil&ter"), filter));
    filters->addWidget(filter, 1);
    filters->addWidget(hideEmpty);
    filters->addWidget(hideFull);
    filters->addWidget(hidePassworded);
    filters->addWidget(onlyBuddies);
    auto *foot = new QHBoxLayout;
    foot->addWidget(state, 1);
    foot->addWidget(addButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(source);
    layout->addLayout(filters);
    layout->addWidget(caption(this, QStringLiteral("ser&vers"), servers));
    layout->addWidget(servers, 1);
    layout->addLayout(foot);
    // The header sorts from the keyboard, before the rows it sorts.
    const QList<QWidget *> tabOrder{game,     master,   findButton,     refreshButton, filter,
                                    hideEmpty, hideFull, hidePassworded, onlyBuddies,   servers->horizontalHeader(),
                                    servers,  addButton};
    // setTabOrder links two widgets at a time, so the chain is built pair by pair from the front.
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);

    // The index was set before the signal was connected, so the first filling of the master field
    // has to be called for here.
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
        announce(state); // the final line, once; the counts on the way are not announced
        findButton->setText(kFind);
        refreshButton->setEnabled(m_found.rowCount() > 0);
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
    connect(onlyBuddies, &QCheckBox::toggled, this, &FindServersWindow::applyFilter);
    connect(&m_waits, &SlotWaits::changed, this, &FindServersWindow::showWait);
    // The order is restored before keepOrder is connected; the other way round, opening the window
    // would write the setting it has just read.
    restoreOrder();
    connect(servers->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, &FindServersWindow::keepOrder);
    connect(addButton, &QPushButton::clicked, this, &FindServersWindow::addSelected);
    addButton->setEnabled(false);
    // Both signals are needed: enableAdding looks at the selection and at the current row, and the
    // keyboard can move one without the other.
    connect(servers->selectionModel(), &QItemSelectionModel::selectionChanged, this, &FindServersWindow::enableAdding);
    connect(servers->selectionModel(), &QItemSelectionModel::currentChanged, this, &FindServersWindow::enableAdding);
    servers->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(servers, &QTableView::customContextMenuRequested, this, &FindServersWindow::showRowMenu);
    connect(servers, &QTableView::doubleClicked, this, [this](const QModelIndex &index) { joinRow(index.row()); });
    connect(m_finder, &ServerFinder::stateChanged, state, &QLabel::setText);
    connect(m_finder, &ServerFinder::serverAnswered, this, &FindServersWindow::answered);
    // The first answer starts the timer and those of the next 50 ms join it, so a burst of replies
    // costs one update of the table instead of one for each.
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
    // The profile is used without a test, so the selector must always have a valid index. The
    // constructor chooses one after filling it, and nothing here empties it later.
    return profileAtIndex(game->currentIndex())->game;
}

// The game's masters and the LAN, the one chosen last in front.
void FindServersWindow::showMasters()
{
    const Game chosen = chosenGame();
    const QString last = m_settings.read(gameProfile(chosen).masterKey);
    master->clear();
    // The + binds before the <<, so LAN comes after all the masters. keepAnsweringMaster counts on
    // it being the last entry.
    master->addItems(QStringList{ServerFinder::kAllMasters} + m_masters.of(chosen) << ServerProbe::kLan);
    // The last source may be one that was typed but never answered, and so is not among the
    // masters. It is put in front so that findText below has an entry to find.
    if (!last.isEmpty() && master->findText(last) < 0)
        master->insertItem(0, last);
    master->setCurrentIndex(last.isEmpty() ? 0 : master->findText(last));
}

void FindServersWindow::find()
{
    const Game chosen = chosenGame();
    const QString source = master->currentText().trimmed();
    // The timer and both waiting batches are cleared with the table; otherwise answers of the
    // former search would appear among the new rows.
    m_showing.stop();
    m_found.clear();
    m_arrived.clear();
    m_changed.clear();
    m_refreshing = false;
    enableAdding();
    // The game is noted before the search starts, since foundOf reads each answer by it.
    m_searched = chosen;
    m_searchedSource = source;
    if (!m_finder->find(source, chosen, m_masters.of(chosen))) {
        state->setText(QStringLiteral("a master server is written host:port"));
        return;
    }
    // Only a source the finder accepted is remembered, so a mistyped one does not come back with
    // the next window.
    m_settings.write(gameProfile(chosen).masterKey, source);
    findButton->setText(kStop);
}

// A master typed into the field that answered joins its game's masters.
void FindServersWindow::keepAnsweringMaster()
{
    const QString &source = m_searchedSource;
    // A refresh asks the servers already found, so it says nothing about the master. LAN and "all
    // masters" are fixed entries and not addresses to keep.
    if (m_refreshing || !m_finder->sourceAnswered() || source == ServerProbe::kLan || source == ServerFinder::kAllMasters)
        return;
    // The master is stored under the game that was searched even when the selector has moved on;
    // only the visible entries depend on the selector. With "all masters", one master and LAN
    // there are 3 entries, and the new one goes in at 2.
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
    // The text is read before the entry is removed, because removing the current entry changes
    // what the field shows.
    const QString shown = master->currentText().trimmed();
    master->removeItem(master->findText(forgotten));
    // A text that is still an entry is selected again. The forgotten one gives way to the first
    // entry, and a half-typed text that is neither is put back as it was.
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

FoundServer FindServersWindow::foundOf(const ListedServer &server, const QueryResult &result) const
{
    // The selector may have been changed while the answers were coming in, so the rules are read
    // by the game that was asked.
    const Game chosen = m_searched;
    FoundServer found;
    found.server = server;
    found.entry = {withoutControlCharacters(result.status.hostName(chosen)), dottedAddress(server),
                   QString::number(server.port), QString::number(result.roundTripTime), gameProfile(chosen).tag};
    // Pointers are sorted instead of the players, which leaves the result itself untouched and
    // copies no names that are not kept.
    QList<const PlayerStatus *> byScore;
    byScore.reserve(result.status.players.size());
    for (const PlayerStatus &player : result.status.players)
        byScore.append(&player);
    // Only the best kMostPlayers are put in order, or all of them where there are fewer. Scores of
    // 3, 9 and 5 with room for two would keep 9 and 5; the order among equal scores is not fixed.
    const auto kept = byScore.begin() + qMin(byScore.size(), qsizetype(FoundServer::kMostPlayers));
    std::partial_sort(byScore.begin(), kept, byScore.end(),
                      [](const PlayerStatus *a, const PlayerStatus *b) { return a->score > b->score; });
    for (auto player = byScore.begin(); player != kept; ++player)
        found.players.append((*player)->name.left(FoundServer::kLongestName));
    const ServerStatus &status = result.status;
    found.map = status.map();
    found.gameType = withoutControlCharacters(status.gameTypeName(chosen)).left(FoundServer::kLongestName);
    found.mod = withoutControlCharacters(status.mod(chosen)).left(FoundServer::kLongestName);
    // The counts cover all the players in the status, including those whose names were not kept
    // above.
    found.playerCount = int(status.players.size());
    found.humans = status.humans(chosen);
    found.bots = status.bots(chosen);
    found.publicSlots = status.publicSlots(chosen);
    found.password = status.needsPassword(chosen);
    found.buddies = m_buddies.playingIn(status.players);
    // The note is looked up by the entry, so found.entry has to be filled in before this.
    found.waitNote = m_waits.noteOf(serverOf(found.entry));
    return found;
}

void FindServersWindow::answered(const ListedServer &server, const QueryResult &result)
{
    if (m_refreshing) {
        if (m_found.rowOf(server) >= 0) {
            // The batch is keyed by server, so a second answer before the timer fires replaces the
            // first. During a refresh a server without a row is ignored, and no rows are added.
            m_changed.insert(server, foundOf(server, result));
            showLater();
        }
        return;
    }
    m_arrived.append(foundOf(server, result));
    showLater();
}

void FindServersWindow::showLater()
{
    // A running timer is left alone: starting it again at each answer would put the update off for
    // as long as answers keep coming.
    if (!m_showing.isActive())
        m_showing.start();
}

// A server that did not answer the refresh keeps its last known facts, greyed, and "999".
void FindServersWindow::silent(const ListedServer &server)
{
    const int row = m_found.rowOf(server);
    if (!m_refreshing || row < 0)
        return;
    // The row is copied, marked and queued like an answer, so it changes together with the rest of
    // the batch.
    FoundServer found = m_found.at(row);
    found.stale = true;
    found.entry.ping = QStringLiteral("999");
    m_changed.insert(server, found);
    showLater();
}

void FindServersWindow::refresh()
{
    if (m_found.rowCount() == 0 || m_finder->isRunning())
        return;
    QList<ListedServer> kept;
    kept.reserve(m_found.rowCount());
    for (const FoundServer &found : m_found.servers())
        kept.append(found.server);
    // The flag is set before the finder starts, since answered and silent decide by it whether a
    // server changes a row or adds one.
    m_refreshing = true;
    m_finder->refresh(kept, m_searched);
    findButton->setText(kStop);
    refreshButton->setEnabled(false);
}

// The sorted view places the new rows as they go in, a batch at a time.
void FindServersWindow::showAnswers()
{
    for (const FoundServer &found : std::as_const(m_changed))
        m_found.change(found);
    m_changed.clear();
    // The exchange hands the batch over and leaves m_arrived empty for the next one.
    m_found.append(std::exchange(m_arrived, {}));
}

void FindServersWindow::applyFilter()
{
    m_filter->setRules({filter->text(), hideEmpty->isChecked(), hideFull->isChecked(), hidePassworded->isChecked(),
                        onlyBuddies->isChecked()});
    // A changed filter can take the current or selected rows out of view, so the button is judged
    // again.
    enableAdding();
}

// The order shown last is kept; the first order is by ping, lowest first.
void FindServersWindow::restoreOrder()
{
    const QStringList stored = m_settings.read(Keys::findServersOrder).split(u',');
    // The setting holds a column title, a comma and the direction. A missing part reads as empty,
    // and unless both parts are recognised the order falls back to ascending ping.
    const int column = int(FoundServersModel::kColumnTitles.indexOf(stored.value(0)));
    const bool known = column >= 0 && (stored.value(1) == QLatin1String("ascending") || stored.value(1) == QLatin1String("descending"));
    const Qt::SortOrder order = known && stored.value(1) == QLatin1String("descending") ? Qt::DescendingOrder : Qt::AscendingOrder;
    servers->sortByColumn(known ? column : PingColumn, order);
}

void FindServersWindow::keepOrder(int column, Qt::SortOrder order)
{
    // The header can report -1 when no column is sorted, and at() needs an index within the
    // titles.
    if (column < 0 || column >= ColumnCount)
        return;
    m_settings.write(Keys::findServersOrder, FoundServersModel::kColumnTitles.at(column) + u','
                                                 + (order == Qt::AscendingOrder ? QStringLiteral("ascending") : QStringLiteral("descending")));
}

const FoundServer &FindServersWindow::foundAt(int row) const
{
    // The row counts in the sorted and filtered view and must exist there; mapToSource turns it
    // into the row of m_found. With a row hidden or sorted elsewhere the two numbers differ.
    return m_found.at(m_filter->mapToSource(m_filter->index(row, 0)).row());
}

ServerEntry FindServersWindow::entryOf(int row) const
{
    return foundAt(row).entry;
}

// The list keeps one entry of a server: one with the same address, port and game is not added again.
void FindServersWindow::addSelected()
{
    QSet<QString> listed;
    for (const ServerEntry &entry : m_list.entries())
        listed.insert(serverOf(entry).key());
    QList<int> rows;
    for (const QModelIndex &selected : servers->selectionModel()->selectedRows())
        rows.append(selected.row());
    // Selected rows come in no promised order; sorted, the servers join the list in the order the
    // table shows them.
    std::sort(rows.begin(), rows.end());
    // The keyboard may stand on a row without selecting it: that row is the one meant.
    if (rows.isEmpty() && servers->currentIndex().isValid())
        rows.append(servers->currentIndex().row());
    QList<ServerEntry> adding;
    for (const int row : std::as_const(rows)) {
        const ServerEntry entry = entryOf(row);
        if (!listed.contains(serverOf(entry).key())) {
            // The key is noted at once, so two selected rows of the same server add it only once.
            listed.insert(serverOf(entry).key());
            adding.append(entry);
        }
    }
    m_list.append(adding);
    // With 3 rows of which 2 are new this says "2 servers added to the list, 1 was already in it".
    state->setText(addedText(adding.size(), rows.size() - adding.size()));
}

// The button adds the rows shown that are selected, or else the current one.
void FindServersWindow::enableAdding()
{
    addButton->setEnabled(servers->currentIndex().isValid() || servers->selectionModel()->hasSelection());
}

// The rows' own menu (Shift+F10, the menu key, a right click): the current row's commands, and the sort.
void FindServersWindow::showRowMenu(const QPoint &at)
{
    // popup below returns while the menu is still open, so the menu lives on the heap and deletes
    // itself when closed.
    auto *menu = new QMenu(servers);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QModelIndex current = servers->currentIndex();
    // current is taken by reference because the helper runs only within this method. The actions
    // run later, so what they need is captured by value.
    const auto item = [menu, &current](const char *name, const QString &text, auto run) {
        QAction *action = menu->addAction(text, run);
        action->setObjectName(QLatin1String(name));
        action->setEnabled(current.isValid());
    };
    // Without a current row this is -1. The row's commands are then disabled, which keeps entryOf
    // from being asked for it.
    const int row = current.row();
    item("connectToFound", QStringLiteral("connect!"), [this, row] { joinRow(row); });
    item("serverInfoOfFound", QStringLiteral("server info"), [this, row] { m_showInfo(entryOf(row)); });
    item("addFoundToList", QStringLiteral("add to list"), [this] { addSelected(); });
    // An empty entry stands in where no row is current, so that the wait state can be asked for
    // either way.
    const ServerEntry found = current.isValid() ? entryOf(row) : ServerEntry();
    if (m_waits.isWaiting(serverOf(found)))
        item("stopWaitingForFound", QStringLiteral("stop waiting"), [this, found] { m_waits.stop(serverOf(found)); });
    else
        item("waitForFound", QStringLiteral("wait for a slot"), [this, found] {
            // A wait that could not be started is told in the state line; one that starts shows
            // itself through showWait.
            if (!m_waits.start(found))
                state->setText(ServerProbe::kUnaskable);
        });
    QMenu *sortBy = menu->addMenu(QStringLiteral("sort by"));
    sortBy->menuAction()->setObjectName(QStringLiteral("sortFoundBy"));
    QHeaderView *header = servers->horizontalHeader();
    for (int column = 0; column < ColumnCount; ++column) {
        QAction *by = sortBy->addAction(FoundServersModel::kColumnTitles.at(column),
                                        [header, column] { sortByOrToggle(header, column); });
        by->setCheckable(true);
        by->setChecked(header->sortIndicatorSection() == column);
    }
    // The point is in the viewport's coordinates, both from the table's own request and from
    // eventFilter, so it is mapped from the viewport and not from the table.
    menu->popup(servers->viewport()->mapToGlobal(at));
}

// A row's details say whether its server is waited for.
void FindServersWindow::showWait(const Server &server)
{
    for (const FoundServer &found : m_found.servers()) {
        if (serverOf(found.entry) != server)
            continue;
        FoundServer waited = found;
        waited.waitNote = m_waits.noteOf(server);
        // The method returns right after the change, so the loop does not go on over rows that
        // have just been altered.
        m_found.change(waited);
        return;
    }
}

void FindServersWindow::joinRow(int row)
{
    // Callers may pass a row that does not exist, such as -1 when no row is current; it is
    // ignored.
    if (row >= 0 && row < m_filter->rowCount())
        m_join(entryOf(row));
}

bool FindServersWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == servers && event->type() == QEvent::KeyPress) {
        const auto *press = static_cast<QKeyEvent *>(event);
        const int key = press->key();
        // Enter joins the current row even when it is not selected. Returning true keeps the table
        // from handling the key as well.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && servers->currentIndex().isValid()) {
            joinRow(servers->currentIndex().row());
            return true;
        }
        // The menu key comes as a context menu event; Shift+F10 is the other way desktops open it.
        if (key == Qt::Key_F10 && press->modifiers() == Qt::ShiftModifier) {
            // Without a current row the rectangle is not valid, and the menu opens in the middle
            // of the table instead.
            const QRect current = servers->visualRect(servers->currentIndex());
            showRowMenu(current.isValid() ? current.center() : servers->viewport()->rect().center());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
