#pragma once

#include "widgets/progress.h"

#include <QObject>

class CommonDialog;
class Desktop;
class QAction;
class QTableView;
class ServerListModel;
class WindowBoxes;
struct RunState;

// What the commands on the list as a whole work on.
struct ListParts {
    ServerListModel &servers;
    QTableView *list;
    RunState &run; // the list file's path, and the settings file's remembered one
    WindowBoxes &boxes;
    CommonDialog &dialog;
    Desktop &desktop; // for the clipboard
    Progress progress;
    const QAction *confirmClear;
    const QAction *autoLoad;
    const QAction *autoSave;
};

// The commands of the "list" menu that work on the list as a whole, and the
// list's part of the start-up and the shut-down.
class ListCommands : public QObject
{
    Q_OBJECT
public:
    ListCommands(const ListParts &parts, QObject *parent);

    void newList();
    void openList();
    void saveList();
    void copyIp();
    void clearList();

    // With "auto-load last list" ticked, reads the last list file into the list.
    void autoLoadLastList();
    // With "auto-save on exit" ticked, writes the list back to its file.
    void saveListAtExit();

private:
    void useListFile(const QString &path);
    void tellSaveFailed(const QString &target, const QString &why);
    bool hasListFile() const;
    bool isRememberedList() const;
    QString askSavePath();
    bool writeList(const QString &target, QString &why);
    bool save();

    ListParts m_parts;
};
