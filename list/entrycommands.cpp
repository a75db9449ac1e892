#include "list/entrycommands.h"

#include "app/mainwindow.h"
#include "base/twips.h"
#include "widgets/typinglimit.h"
#include "run/serverlistmodel.h"
#include "run/rowmeasurement.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

#include <functional>

namespace {

// The mouse and keys of the list view.
class ListViewEvents : public QObject
{
public:
    ListViewEvents(Main &main, std::function<void()> connectToServer)
        : QObject(&main), m_main(main), m_connect(std::move(connectToServer))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: {
            // Enter connects; the key goes on to the list all the same.
            const auto *press = static_cast<QKeyEvent *>(event);
            const int key = press->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && hasServers())
                m_connect();
            // Shift+F10 is the keyboard's other way to the pop-up menu; Qt gives it no context menu event.
            if (key == Qt::Key_F10 && press->modifiers() == Qt::ShiftModifier) {
                if (hasServers())
                    PopUpListMenu(m_main);
                return true;
            }
            break;
        }
        case QEvent::MouseButtonDblClick:
            // Anywhere in the list, its empty part too: without a selection the
            // connect says so.
            if (watched == m_main.ui.ListView1->viewport()
                && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                m_connect();
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::RightButton && hasServers())
                PopUpListMenu(m_main);
            break;
        case QEvent::ContextMenu:
            // The keyboard's way to the same menu (the menu key, Shift+F10).
            if (static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard
                && hasServers())
                PopUpListMenu(m_main);
            return true;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool hasServers() const { return m_main.servers()->rowCount() > 0; }

    Main &m_main;
    const std::function<void()> m_connect;
};

// The ping column's text for a ping when added: "?" stands for no answer.
QString addedPingText(const Measurement &measured)
{
    const std::optional<qint32> time = measured.roundTripTime();
    return time ? QString::number(*time) : QStringLiteral("?");
}

// The last steps of the add, once the ping column's text is known.
void finishAdd(Main &main, ServerListModel::EntryKey entry, const QString &ping, quint64 measurement)
{
    main.raiseProgress(10);
    main.servers()->writeMeasuredPingOf(entry, ping, measurement);
    main.raiseProgress(20);
    main.raiseProgress(10);
    main.setProgress(0);
}

} // namespace

void AddServer(Main &main, ServerProbe &probe)
{
    const MainUi &ui = main.ui;
    if (ui.Text1->text().isEmpty()) {
        main.message({QStringLiteral("no ip address was given!"), QStringLiteral("error"), BoxIcon::Error});
        return;
    }
    main.raiseProgress(20);
    const int index = ui.Combo1->currentIndex();
    const QString game = index == 0 ? kQuake2Tag : index == 1 ? kQ3testTag : QString();
    main.servers()->append({ui.Text2->text(), ui.Text1->text(), ui.Text3->text(), QString(), game});
    const int row = main.servers()->rowCount() - 1;
    main.raiseProgress(20);

    const auto unmeasured = [&main, row] {
        finishAdd(main, main.servers()->keyOfRow(row), QStringLiteral("?"), main.servers()->startMeasurement());
    };
    if (!ui.mnupingadd->isChecked())
        return unmeasured();
    // The add runs on while its echo is out, and ends when the answer comes.
    const QPointer<Main> window(&main);
    const bool pinging = measureRow(probe, *main.servers(), row,
                                    [window](const RowMeasurement &measuring, const Measurement &measured) {
        if (!window || window->isClosing())
            return;
        window->raiseProgress(20);
        finishAdd(*window, measuring.entry, addedPingText(measured), measuring.number);
    }).has_value();
    if (!pinging) {
        main.raiseProgress(20); // an address the engine rejects is no reply
        unmeasured();
    }
}

void RemoveServer(Main &main)
{
    if (main.servers()->rowCount() == 0) {
        main.messageUnderRule(
            {QStringLiteral("no server to remove!"), QStringLiteral("error"), BoxIcon::Error});
        return;
    }
    main.servers()->removeEntry(main.selectedRow());
    main.setProgress(0);
}

void ShowEntryInFields(Main &main)
{
    const int row = main.selectedRow();
    if (row < 0)
        return;
    const ServerEntry &entry = main.servers()->entries().at(row);
    // Text put there by the program is taken whole, past the typing limits.
    setFieldText(main.ui.Text2, entry.name);
    setFieldText(main.ui.Text1, entry.address);
    setFieldText(main.ui.Text3, entry.port);
    if (entry.game == kQuake2Tag)
        main.ui.Combo1->setCurrentIndex(0);
    else if (entry.game == kQ3testTag)
        main.ui.Combo1->setCurrentIndex(1);
}

void PopUpListMenu(Main &main)
{
    const QTableView *list = main.ui.ListView1;
    // A fixed point of the client area; it does not follow the mouse.
    const QPoint point(list->width() - twips(555), list->height() - twips(555));
    QMenu *menu = main.ui.mnufile;
    menu->setDefaultAction(main.ui.mnureping);
    QObject::connect(menu, &QMenu::aboutToHide, menu, [menu] { menu->setDefaultAction(nullptr); },
                     Qt::SingleShotConnection);
    menu->popup(main.centralWidget()->mapToGlobal(point));
}

void ConnectEntryCommands(Main &main, ServerProbe &probe, const std::function<void()> &connectToServer)
{
    const MainUi &ui = main.ui;
    const auto add = [&main, &probe] { AddServer(main, probe); };
    QObject::connect(ui.Command1, &QPushButton::clicked, &main, add);
    for (QLineEdit *field : {ui.Text1, ui.Text2, ui.Text3})
        QObject::connect(field, &QLineEdit::returnPressed, &main, add);
    const auto remove = [&main] { RemoveServer(main); };
    QObject::connect(ui.Command2, &QPushButton::clicked, &main, remove);
    QObject::connect(ui.mnudelete, &QAction::triggered, &main, remove);
    QObject::connect(ui.ListView1, &QTableView::clicked, &main, [&main] { ShowEntryInFields(main); });
    auto *events = new ListViewEvents(main, connectToServer);
    ui.ListView1->viewport()->installEventFilter(events);
    ui.ListView1->installEventFilter(events);
}
