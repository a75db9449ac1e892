#pragma once

#include "run/serverlistmodel.h"
#include "widgets/progress.h"

#include <QObject>

#include <functional>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QTableView;
class QWidget;
class ServerProbe;
class WindowBoxes;
struct RunState;

// What the commands of the entry fields and the list view work on.
struct EntryParts {
    ServerListModel &servers;
    ServerProbe &probe; // for "ping when added"
    WindowBoxes &boxes;
    Progress progress;
    const RunState &run;
    QLineEdit *nameField;
    QLineEdit *addressField;
    QLineEdit *portField;
    QComboBox *gameSelector;
    QTableView *list;
    QWidget *clientArea;   // the list menu pops up at a fixed point of it
    QMenu *listMenu;       // the "list" menu, which pops up over the list
    QAction *rePing;       // its default item there
    const QAction *pingWhenAdded;
    std::function<void()> connectToServer; // Enter and a double click in the list
};

// The commands of the entry fields and the server list view. The list
// view's mouse and keys are its own: Enter and a double click connect, the
// right button, the menu key and Shift+F10 pop up the "list" menu.
class EntryCommands : public QObject
{
    Q_OBJECT
public:
    EntryCommands(EntryParts parts, QObject *parent);

    // Appends a server built from the entry fields, pinging it first when
    // "ping when added" is ticked.
    void addServer();
    // Removes the selected server.
    void removeServer();
    // Copies the selected server into the entry fields.
    void showEntryInFields();
    // Pops up the "list" menu at its fixed place over the list, "re-ping" as its default item.
    void popUpListMenu();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool hasServers() const;
    void finishAdd(ServerListModel::EntryKey entry, const QString &ping, quint64 measurement);

    EntryParts m_parts;
};
