#include "query/serverinfowindow.h"

#include "history/history.h"
#include "history/historygraph.h"
#include "net/serverprobe.h"
#include "protocol/statusnote.h"
#include "protocol/statusquery.h"
#include "run/entryserver.h"
#include "run/serverlistmodel.h"
#include "run/sidewindows.h"
#include "watch/buddies.h"
#include "watch/slotwaits.h"
#include "widgets/accessibility.h"
#include "widgets/elidedlabel.h"
#include "widgets/progress.h"
#include "widgets/sidewindow.h"
#include "widgets/texttable.h"
#include "widgets/windowboxes.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// A value with its caption beside it: the caption is its label to a screen
// reader, which reads the value's own text.
template<typename Label = QLabel>
Label *valueLabel(QWidget *window, QFormLayout *form, const QString &caption, const char *name)
{
    auto *value = new Label(window);
    value->setObjectName(QLatin1String(name));
    value->setTextFormat(Qt::PlainText); // a server's words are never markup
    auto *label = new QLabel(caption, window);
    label->setBuddy(value);
    form->addRow(label, value);
    return value;
}

void fill(QTableWidget *view, const QList<QStringList> &rows)
{
    view->setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < rows[row].size(); ++column)
            view->setItem(row, column, new QTableWidgetItem(rows[row][column]));
    }
}

} // namespace

const QString ServerInfoWindow::kWaiting = QStringLiteral("waiting for the game server...");
const QString ServerInfoWindow::kNoAnswer = QStringLiteral("no answer from the game server");

ServerInfoWindow::ServerInfoWindow(SideWindowPlace place, ServerProbe &probe, SlotWaits &waits,
                                   const Buddies &buddies, History &history)
    : QWidget(place.owner), m_place(std::move(place)), m_probe(probe), m_waits(waits), m_buddies(buddies),
      m_history(history)
{
    setUpSideWindow(this, "serverInfo", QStringLiteral("server info"), QSize(420, 600));

    auto *form = m_values = new QFormLayout;
    hostName = valueLabel<ElidedLabel>(this, form, QStringLiteral("host name"), "hostName");
    map = valueLabel(this, form, QStringLiteral("map"), "map");
    players = valueLabel(this, form, QStringLiteral("players"), "players");
    gameType = valueLabel(this, form, QStringLiteral("game type"), "gameType");
    roundTrip = valueLabel(this, form, QStringLiteral("round trip"), "roundTrip");
    for (QLabel *value : {map, players, gameType, roundTrip})
        value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The values take the focus with Tab: Orca reads each with its caption ("map oa_dm1 label").
    for (QLabel *value : {static_cast<QLabel *>(hostName), map, players, gameType, roundTrip})
        value->setFocusPolicy(Qt::TabFocus);
    state = new QLabel(this);
    state->setObjectName(QStringLiteral("state"));
    state->setTextFormat(Qt::PlainText);
    state->setWordWrap(true); // what the refresh said and why there is no history, together
    exposeAsStatusBar(state);
    playerTable = textTable(this, "playerTable", QStringLiteral("players"), {"name", "score", "ping"}, 0);
    ruleTable = textTable(this, "ruleTable", QStringLiteral("rules"), {"key", "value"}, 1);
    refreshButton = new QPushButton(QStringLiteral("refresh"), this);
    refreshButton->setObjectName(QStringLiteral("refresh"));
    waitButton = new QPushButton(QStringLiteral("wait for a slot"), this);
    waitButton->setObjectName(QStringLiteral("waitForSlot"));
    historyGraph = new HistoryGraph(this);
    auto *historyCaption = new QLabel(QStringLiteral("history"), this);
    historyCaption->setBuddy(historyGraph);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(state);
    layout->addWidget(historyCaption);
    layout->addWidget(historyGraph);
    layout->addWidget(playerTable, 3);
    layout->addWidget(ruleTable, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(waitButton);
    buttons->addWidget(refreshButton);
    layout->addLayout(buttons);
    connect(refreshButton, &QPushButton::clicked, this, &ServerInfoWindow::refresh);
    connect(waitButton, &QPushButton::clicked, this, &ServerInfoWindow::waitOrStop);
    connect(&m_waits, &SlotWaits::changed, this, [this](const Server &server) {
        if (server == serverOf(m_server))
            showLine();
    });
    connect(&m_history, &History::written, this, [this] {
        if (isVisible())
            loadHistory(); // the round just kept may hold this server's point
    });
    connect(&m_history, &History::troubled, this, [this] {
        historyGraph->showTrouble(m_history.trouble());
        showLine();
    });
    const QList<QWidget *> tabOrder{hostName,    map,       players,      gameType,   roundTrip,
                                    historyGraph, playerTable, ruleTable, waitButton, refreshButton};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

void ServerInfoWindow::open()
{
    openSideWindow(this, m_place, refreshButton);
}

void ServerInfoWindow::showServer(const ServerEntry &server)
{
    if (serverOf(server) != serverOf(m_server))
        clear(); // another server's answer is not this one's
    m_server = server;
    m_readValues = true;
    setWindowTitle(QStringLiteral("server info - ") + (server.name.isEmpty() ? server.address : server.name));
    refresh();
    showLine();
    loadHistory();
}

// Without a history, the load gives nothing, and the graph says why.
void ServerInfoWindow::loadHistory()
{
    const qint64 now = m_history.now();
    const Server shown = serverOf(m_server);
    m_history.load(shown, now - HistoryGraph::kSpanSeconds, this, [this, shown, now](const HistoryPoints &points) {
        if (shown != serverOf(m_server))
            return;
        if (m_history.trouble().isEmpty())
            historyGraph->showPoints(points, now);
        else
            historyGraph->showTrouble(m_history.trouble()); // known before, or found as it was read
    });
}

// A buddy's name is bold, and says "buddy" in its tool tip and to a screen reader.
void ServerInfoWindow::markBuddies()
{
    for (int row = 0; row < playerTable->rowCount(); ++row) {
        QTableWidgetItem *name = playerTable->item(row, 0);
        if (!m_buddies.isBuddy(name->text()))
            continue;
        QFont bold = name->font();
        bold.setBold(true);
        name->setFont(bold);
        name->setToolTip(QStringLiteral("buddy"));
        name->setData(Qt::AccessibleDescriptionRole, QStringLiteral("buddy"));
    }
}

void ServerInfoWindow::waitOrStop()
{
    const Server server = serverOf(m_server);
    if (m_waits.isWaiting(server))
        m_waits.stop(server);
    else if (!m_waits.start(m_server))
        say(ServerProbe::kUnaskable);
}

// The line says what the last refresh said ("waiting for the game
// server..." while one is out); while the server is waited for, the wait's
// note instead ("no answer since" is the wait's own), but while a refresh is
// out, and once the wait ends, nothing; and why there is no history, where
// there is none.
void ServerInfoWindow::showLine()
{
    const QString wait = m_waits.noteOf(serverOf(m_server));
    waitButton->setText(wait.isEmpty() ? QStringLiteral("wait for a slot") : QStringLiteral("stop waiting"));
    if (!wait.isEmpty() && m_said != kWaiting)
        m_said.clear(); // the wait's note stands for it from now on
    QStringList parts{m_said.isEmpty() ? wait : m_said, m_history.trouble()};
    parts.removeAll(QString());
    state->setText(parts.join(QStringLiteral("; ")));
}

void ServerInfoWindow::say(const QString &said)
{
    m_said = said;
    showLine();
}

void ServerInfoWindow::clear()
{
    hostName->setWholeText({});
    for (QLabel *value : {map, players, gameType, roundTrip})
        value->clear();
    playerTable->setRowCount(0);
    ruleTable->setRowCount(0);
}

// The last answer stays up, marked as waiting, until the next one or the time-out.
void ServerInfoWindow::refresh()
{
    const quint64 asked = ++m_asked;
    const QPointer<ServerInfoWindow> window(this);
    if (!m_probe.askStatus(serverOf(m_server), [window, asked](const QueryResult &result) {
            if (window && window->m_asked == asked)
                window->showResult(result);
        })) {
        clear();
        return say(ServerProbe::kUnaskable);
    }
    say(kWaiting);
}

void ServerInfoWindow::showResult(const QueryResult &result)
{
    if (!result.answered) {
        clear();
        state->setAccessibleName(QString());
        say(result.unasked.isEmpty() ? kNoAnswer : result.unasked);
        announce(state); // once, as the refresh ends
        return;
    }
    const Game game = profileOfTag(m_server.game)->game;
    const ServerStatus &status = result.status;
    hostName->setWholeText(status.hostName(game));
    map->setText(status.map());
    players->setText(playerCount(result, game));
    gameType->setText(status.gameTypeName(game));
    roundTrip->setText(QStringLiteral("%1 ms").arg(result.roundTripTime));
    // The line clears, but for a wait's note; a screen reader hears that the
    // server answered, and, the first time, what it said of itself.
    QString told = QStringLiteral("answered in %1 ms").arg(result.roundTripTime);
    if (std::exchange(m_readValues, false))
        told += QStringLiteral("; ") + valuesRead();
    state->setAccessibleName(told);
    say(QString());
    announce(state);
    QList<PlayerStatus> byScore = status.players;
    std::stable_sort(byScore.begin(), byScore.end(),
                     [](const PlayerStatus &a, const PlayerStatus &b) { return a.score > b.score; });
    QList<QStringList> playerRows, ruleRows;
    for (const PlayerStatus &player : std::as_const(byScore))
        playerRows.append({player.name, QString::number(player.score), QString::number(player.ping)});
    for (const auto &[key, value] : status.rules)
        ruleRows.append({key, value});
    fill(playerTable, playerRows);
    fill(ruleTable, ruleRows);
    markBuddies();
}

// "host name: red arena; map: q3dm17; …", each value after its caption.
QString ServerInfoWindow::valuesRead() const
{
    QStringList read;
    for (QLabel *value : {static_cast<QLabel *>(hostName), map, players, gameType}) {
        const auto *caption = qobject_cast<QLabel *>(m_values->labelForField(value));
        read.append(caption->text() + QStringLiteral(": ") + value->text());
    }
    return read.join(QStringLiteral("; "));
}

void ShowServerInfo(const QTableView *list, const ServerListModel &servers, WindowBoxes &boxes,
                    SideWindows &windows)
{
    const int row = selectedRow(list);
    if (row < 0) {
        boxes.messageUnderRule({QStringLiteral("no server selected!")});
        return;
    }
    windows.openServerInfo()->showServer(servers.entries().at(row));
}
