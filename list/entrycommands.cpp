#include "list/entrycommands.h"

#include "base/twips.h"
#include "games/gameprofile.h"
#include "run/rowmeasurement.h"
#include "run/runstate.h"
#include "widgets/typinglimit.h"
#include "widgets/windowboxes.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTableView>

namespace {

// The ping column's text for a ping when added: "?" stands for no answer.
QString addedPingText(const Measurement &measured)
{
    const std::optional<qint32> time = measured.roundTripTime();
    return time ? QString::number(*time) : QStringLiteral("?");
}

} // namespace

EntryCommands::EntryCommands(EntryParts parts, QObject *parent) : QObject(parent), m_parts(std::move(parts))
{
    m_parts.list->viewport()->installEventFilter(this);
    m_parts.list->installEventFilter(this);
}

bool EntryCommands::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Enter connects; the key goes on to the list all the same.
        const auto *press = static_cast<QKeyEvent *>(event);
        const int key = press->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && hasServers())
            m_parts.connectToServer();
        // Shift+F10 is the keyboard's other way to the pop-up menu; Qt gives it no context menu event.
        if (key == Qt::Key_F10 && press->modifiers() == Qt::ShiftModifier) {
            if (hasServers())
                popUpListMenu();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        // Anywhere in the list, its empty part too: without a selection the
        // connect says so.
        if (watched == m_parts.list->viewport() && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_parts.connectToServer();
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::RightButton && hasServers())
            popUpListMenu();
        break;
    case QEvent::ContextMenu:
        // The keyboard's way to the same menu (the menu key, Shift+F10).
        if (static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard && hasServers())
            popUpListMenu();
        return true;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool EntryCommands::hasServers() const
{
    return m_parts.servers.rowCount() > 0;
}

// The last steps of the add, once the ping column's text is known.
void EntryCommands::finishAdd(ServerListModel::EntryKey entry, const QString &ping, quint64 measurement)
{
    m_parts.progress.raise(10);
    m_parts.servers.writeMeasuredPingOf(entry, ping, measurement);
    m_parts.progress.raise(20);
    m_parts.progress.raise(10);
    m_parts.progress.set(0);
}

void EntryCommands::addServer()
{
    ServerListModel &servers = m_parts.servers;
    if (m_parts.addressField->text().isEmpty()) {
        m_parts.boxes.message({QStringLiteral("no ip address was given!"), QStringLiteral("error"), BoxIcon::Error});
        return;
    }
    m_parts.progress.raise(20);
    const GameProfile *selected = profileAtIndex(m_parts.gameSelector->currentIndex());
    const QString game = selected ? selected->tag : QString();
    servers.append(
        {m_parts.nameField->text(), m_parts.addressField->text(), m_parts.portField->text(), QString(), game});
    const int row = servers.rowCount() - 1;
    m_parts.progress.raise(20);

    const auto unmeasured = [this, &servers, row] {
        finishAdd(servers.keyOfRow(row), QStringLiteral("?"), servers.startMeasurement());
    };
    if (!m_parts.pingWhenAdded->isChecked())
        return unmeasured();
    // The add runs on while its echo is out, and ends when the answer comes.
    const QPointer<EntryCommands> commands(this);
    const bool pinging = measureRow(m_parts.probe, servers, row,
                                    [commands](const RowMeasurement &measuring, const Measurement &measured) {
        if (!commands || commands->m_parts.run.closing)
            return;
        commands->m_parts.progress.raise(20);
        commands->finishAdd(measuring.entry, addedPingText(measured), measuring.number);
    }).has_value();
    if (!pinging) {
        m_parts.progress.raise(20); // an address the engine rejects is no reply
        unmeasured();
    }
}

void EntryCommands::removeServer()
{
    if (m_parts.servers.rowCount() == 0) {
        m_parts.boxes.messageUnderRule(
            {QStringLiteral("no server to remove!"), QStringLiteral("error"), BoxIcon::Error});
        return;
    }
    m_parts.servers.removeEntry(selectedRow(m_parts.list));
    m_parts.progress.set(0);
}

void EntryCommands::showEntryInFields()
{
    const int row = selectedRow(m_parts.list);
    if (row < 0)
        return;
    const ServerEntry &entry = m_parts.servers.entries().at(row);
    // Text put there by the program is taken whole, past the typing limits.
    setFieldText(m_parts.nameField, entry.name);
    setFieldText(m_parts.addressField, entry.address);
    setFieldText(m_parts.portField, entry.port);
    if (const GameProfile *game = profileOfTag(entry.game))
        m_parts.gameSelector->setCurrentIndex(int(game->game));
}

void EntryCommands::popUpListMenu()
{
    const QTableView *list = m_parts.list;
    // A fixed point of the client area; it does not follow the mouse.
    const QPoint point(list->width() - twips(555), list->height() - twips(555));
    QMenu *menu = m_parts.listMenu;
    menu->setDefaultAction(m_parts.rePing);
    QObject::connect(menu, &QMenu::aboutToHide, menu, [menu] { menu->setDefaultAction(nullptr); },
                     Qt::SingleShotConnection);
    menu->popup(m_parts.clientArea->mapToGlobal(point));
}
