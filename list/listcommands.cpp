#include "list/listcommands.h"

#include "run/commondialog.h"
#include "run/listfile.h"
#include "run/runstate.h"
#include "run/serverlistmodel.h"
#include "run/settingskeys.h"
#include "widgets/windowboxes.h"

#include <QAction>

namespace {

const QString kSaveTitle = QStringLiteral("save quake server list");
const QString kOpenTitle = QStringLiteral("open quake server list");
// A file name that names no file: what a file dialog holds when nothing was chosen.
const QString kBarePattern = QStringLiteral("*.vxt");

} // namespace

ListCommands::ListCommands(const ListParts &parts, QObject *parent) : QObject(parent), m_parts(parts) {}

// The list file that "save" and the exit write to, "" for none; a file the
// user chose is replaced without the dialog from now on.
void ListCommands::useListFile(const QString &path)
{
    m_parts.run.state.lastListPath = path;
    m_parts.run.state.listFileNeedsDialog = false;
}

void ListCommands::tellSaveFailed(const QString &target, const QString &why)
{
    m_parts.boxes.message({QStringLiteral("an error occurred while saving the list, please try again."),
                           QStringLiteral("error"), BoxIcon::Error, BoxButtons::Ok, target + QStringLiteral(": ") + why});
}

bool ListCommands::hasListFile() const
{
    return !m_parts.run.state.lastListPath.isEmpty() && m_parts.run.state.lastListPath != kBarePattern;
}

// Whether the current list file is the one the settings file remembers; when
// it is not, the save dialog asks.
bool ListCommands::isRememberedList() const
{
    return hasListFile() && m_parts.run.state.lastListPath == m_parts.run.settings.read(Keys::lastList);
}

QString ListCommands::askSavePath()
{
    if (!m_parts.run.canAsk)
        return {};
    m_parts.dialog.title = kSaveTitle;
    return m_parts.dialog.showSave();
}

// Writes the list; the bar moves as the file is prepared, created and written.
bool ListCommands::writeList(const QString &target, QString &why)
{
    m_parts.progress.raise(10);
    m_parts.progress.raise(10);
    const bool written = WriteListFile(target, m_parts.servers.entries(), &why);
    if (written)
        m_parts.progress.raise(20);
    return written;
}

// The save of "save", of "new" and of the exit; true when the list was
// written. A failed or cancelled save keeps the list and the current list path.
bool ListCommands::save()
{
    m_parts.progress.raise(5);
    m_parts.progress.raise(5);
    QString target = m_parts.run.state.lastListPath;
    if (!isRememberedList() || m_parts.run.state.listFileNeedsDialog) {
        m_parts.progress.raise(5);
        target = askSavePath();
        if (target.isEmpty()) {
            m_parts.progress.set(0);
            return false;
        }
        m_parts.progress.raise(20);
    }
    QString why;
    if (!writeList(target, why)) {
        m_parts.progress.set(0);
        tellSaveFailed(target, why);
        return false;
    }
    useListFile(target);
    m_parts.progress.raise(5);
    return true;
}


void ListCommands::newList()
{
    if (m_parts.servers.rowCount() == 0) {
        useListFile(QString());
        return;
    }
    const BoxAnswer answer = m_parts.boxes.messageUnderRule(
        {QStringLiteral("save current list?"), QStringLiteral("save current list?"), BoxIcon::None,
         BoxButtons::YesNoCancel});
    if (answer == BoxAnswer::Yes) {
        if (save())
            m_parts.servers.clear();
        m_parts.progress.set(0);
    } else if (answer == BoxAnswer::No) {
        m_parts.servers.clear();
        useListFile(QString());
    }
}

void ListCommands::openList()
{
    m_parts.dialog.title = kOpenTitle;
    const QString path = m_parts.dialog.showOpen();
    if (path.isEmpty() || path == kBarePattern)
        return;
    const ListFileContents contents = ReadListFile(path);
    m_parts.servers.append(contents.entries);
    if (!contents.complete) {
        m_parts.progress.set(0);
        m_parts.boxes.message({QStringLiteral("an error occurred while reading the list file, some servers "
                                              "may be missing."),
                               QStringLiteral("error"), BoxIcon::Error});
        return;
    }
    useListFile(path);
    m_parts.progress.raise(60);
    m_parts.progress.set(0);
}

void ListCommands::saveList()
{
    if (m_parts.servers.rowCount() == 0) {
        m_parts.boxes.messageUnderRule(
            {QStringLiteral("no servers to save!"), QStringLiteral("error"), BoxIcon::Error});
        return;
    }
    save();
    m_parts.progress.set(0);
}

void ListCommands::copyIp()
{
    if (m_parts.servers.rowCount() == 0) {
        m_parts.boxes.messageUnderRule({QStringLiteral("no ip to copy!"), QStringLiteral("error"), BoxIcon::Error});
        return;
    }
    const int row = selectedRow(m_parts.list);
    if (row < 0)
        return;
    m_parts.progress.set(100);
    const ServerEntry &entry = m_parts.servers.entries().at(row);
    m_parts.desktop.setClipboardText(entry.address + u':' + entry.port);
    m_parts.progress.set(0);
}

void ListCommands::clearList()
{
    if (m_parts.servers.rowCount() == 0)
        return;
    if (m_parts.confirmClear->isChecked()
        && m_parts.boxes.message({QStringLiteral("do you really want to clear the whole list?"),
                                  QStringLiteral("list clear confirmation"), BoxIcon::None, BoxButtons::YesNo})
               != BoxAnswer::Yes)
        return;
    m_parts.servers.clear();
}

void ListCommands::autoLoadLastList()
{
    if (!m_parts.autoLoad->isChecked() || m_parts.run.state.lastListPath.isEmpty())
        return;
    // Silent, without the bar, and the current list path stays as it is.
    const ListFileContents contents = ReadListFile(m_parts.run.state.lastListPath);
    m_parts.servers.append(contents.entries);
    if (!contents.complete)
        m_parts.run.state.listFileNeedsDialog = true;
}

void ListCommands::saveListAtExit()
{
    if (m_parts.servers.rowCount() == 0 || !m_parts.autoSave->isChecked())
        return;
    // A list that never had a file goes on to the save dialog too, rather than being lost.
    m_parts.progress.raise(5);
    m_parts.dialog.fileName = hasListFile() ? m_parts.run.state.lastListPath : QString();
    m_parts.progress.set(0);
    save();
    m_parts.progress.set(0);
}
