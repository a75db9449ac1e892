#include "list/listcommands.h"

#include "app/mainwindow.h"
#include "run/settingskeys.h"
#include "run/listfile.h"
#include "run/serverlistmodel.h"

#include <QAction>

namespace {

const QString kSaveTitle = QStringLiteral("save quake server list");
const QString kOpenTitle = QStringLiteral("open quake server list");
// A file name that names no file: what a file dialog holds when nothing was chosen.
const QString kBarePattern = QStringLiteral("*.vxt");

// The list file that "save" and the exit write to, "" for none; a file the
// user chose is replaced without the dialog from now on.
void useListFile(Main &main, const QString &path)
{
    main.state.lastListPath = path;
    main.state.listFileNeedsDialog = false;
}

void tellSaveFailed(Main &main, const QString &target, const QString &why)
{
    main.message({QStringLiteral("an error occurred while saving the list, please try again."),
                  QStringLiteral("error"), BoxIcon::Error, BoxButtons::Ok, target + QStringLiteral(": ") + why});
}

bool hasListFile(const Main &main)
{
    return !main.state.lastListPath.isEmpty() && main.state.lastListPath != kBarePattern;
}

// Whether the current list file is the one the settings file remembers; when
// it is not, the save dialog asks.
bool isRememberedList(Main &main)
{
    return hasListFile(main) && main.state.lastListPath == main.settings().read(Keys::lastList);
}

QString askSavePath(Main &main)
{
    if (!main.canAsk())
        return {};
    main.CommonDialog1.title = kSaveTitle;
    return main.CommonDialog1.showSave();
}

// Writes the list; the bar moves as the file is prepared, created and written.
bool writeList(Main &main, const QString &target, QString &why)
{
    main.raiseProgress(10);
    main.raiseProgress(10);
    const bool written = WriteListFile(target, main.servers()->entries(), &why);
    if (written)
        main.raiseProgress(20);
    return written;
}

// The save of "save", of "new" and of the exit; true when the list was
// written. A failed or cancelled save keeps the list and the current list path.
bool SaveList(Main &main)
{
    main.raiseProgress(5);
    main.raiseProgress(5);
    QString target = main.state.lastListPath;
    if (!isRememberedList(main) || main.state.listFileNeedsDialog) {
        main.raiseProgress(5);
        target = askSavePath(main);
        if (target.isEmpty()) {
            main.setProgress(0);
            return false;
        }
        main.raiseProgress(20);
    }
    QString why;
    if (!writeList(main, target, why)) {
        main.setProgress(0);
        tellSaveFailed(main, target, why);
        return false;
    }
    useListFile(main, target);
    main.raiseProgress(5);
    return true;
}

} // namespace

void NewList(Main &main)
{
    if (main.servers()->rowCount() == 0) {
        useListFile(main, QString());
        return;
    }
    const BoxAnswer answer = main.messageUnderRule({QStringLiteral("save current list?"),
                                                    QStringLiteral("save current list?"),
                                                    BoxIcon::None, BoxButtons::YesNoCancel});
    if (answer == BoxAnswer::Yes) {
        if (SaveList(main))
            main.servers()->clear();
        main.setProgress(0);
    } else if (answer == BoxAnswer::No) {
        main.servers()->clear();
        useListFile(main, QString());
    }
}

void OpenList(Main &main)
{
    main.CommonDialog1.title = kOpenTitle;
    const QString path = main.CommonDialog1.showOpen();
    if (path.isEmpty() || path == kBarePattern)
        return;
    const ListFileContents contents = ReadListFile(path);
    main.servers()->append(contents.entries);
    if (!contents.complete) {
        main.setProgress(0);
        main.message({QStringLiteral("an error occurred while reading the list file, some servers "
                                     "may be missing."),
                      QStringLiteral("error"), BoxIcon::Error});
        return;
    }
    useListFile(main, path);
    main.raiseProgress(60);
    main.setProgress(0);
}

void SaveListCommand(Main &main)
{
    if (main.servers()->rowCount() == 0) {
        main.messageUnderRule({QStringLiteral("no servers to save!"), QStringLiteral("error"), BoxIcon::Error});
        return;
    }
    SaveList(main);
    main.setProgress(0);
}

void CopyIp(Main &main)
{
    if (main.servers()->rowCount() == 0) {
        main.messageUnderRule({QStringLiteral("no ip to copy!"), QStringLiteral("error"), BoxIcon::Error});
        return;
    }
    const int row = main.selectedRow();
    if (row < 0)
        return;
    main.setProgress(100);
    const ServerEntry &entry = main.servers()->entries().at(row);
    main.desktop().setClipboardText(entry.address + u':' + entry.port);
    main.setProgress(0);
}

void ClearList(Main &main)
{
    if (main.servers()->rowCount() == 0)
        return;
    if (main.ui.mnuclearconfirm->isChecked()
        && main.message({QStringLiteral("do you really want to clear the whole list?"),
                         QStringLiteral("list clear confirmation"), BoxIcon::None, BoxButtons::YesNo})
               != BoxAnswer::Yes)
        return;
    main.servers()->clear();
}

void AutoLoadLastList(Main &main)
{
    if (!main.ui.mnuautoload->isChecked() || main.state.lastListPath.isEmpty())
        return;
    // Silent, without the bar, and the current list path stays as it is.
    const ListFileContents contents = ReadListFile(main.state.lastListPath);
    main.servers()->append(contents.entries);
    if (!contents.complete)
        main.state.listFileNeedsDialog = true;
}

void SaveListAtExit(Main &main)
{
    if (main.servers()->rowCount() == 0 || !main.ui.mnuautosave->isChecked())
        return;
    // A list that never had a file goes on to the save dialog too, rather than being lost.
    main.raiseProgress(5);
    main.CommonDialog1.fileName = hasListFile(main) ? main.state.lastListPath : QString();
    main.setProgress(0);
    SaveList(main);
    main.setProgress(0);
}

void ConnectListCommands(Main &main)
{
    const MainUi &ui = main.ui;
    const auto command = [&main](QAction *action, void (*run)(Main &)) {
        QObject::connect(action, &QAction::triggered, &main, [&main, run] { run(main); });
    };
    command(ui.mnunew, NewList);
    command(ui.mnuopen, OpenList);
    command(ui.mnuupdate, SaveListCommand);
    command(ui.mnnucopy, CopyIp);
    command(ui.mnuclear, ClearList);
}
