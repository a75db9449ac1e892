#include "launch/directorywindow.h"

#include "base/twips.h"
#include "launch/directorybrowser.h"
#include "launch/gameprograms.h"
#include "run/runstate.h"
#include "run/settingskeys.h"
#include "widgets/controls.h"
#include "widgets/sidewindow.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QTreeWidget>

namespace {

struct Design {
    const char *objectName;
    QString caption;
    QSize clientSize;
    IniKey key;
    QString AppState::*directory;
    QString driveError;
};

Design designOf(GameDirectory which)
{
    if (which == GameDirectory::Quake2) {
        return {"Form7", QStringLiteral("quake 2 path"), twipsSize(2535, 3870), Keys::quake2Dir,
                &AppState::quake2Dir, QStringLiteral("error: could not locate drive")};
    }
    return {"Form8", QStringLiteral("q3test path"), twipsSize(2550, 3885), Keys::q3testDir,
            &AppState::q3testDir, QStringLiteral("error: could not locate drive!")};
}

// Which folder to set: the one that holds the game's program. The hint
// leaves the window's layout alone: a tool tip of "set", Shift+F1 in the
// directory list, and the description a screen reader reads.
void showProgramHint(QTreeWidget *directories, QPushButton *set, GameDirectory which)
{
    const QString hint = QStringLiteral("the folder that holds the game: %1").arg(gameProgramNameList(which));
    set->setToolTip(hint);
    set->setAccessibleDescription(hint);
    directories->setWhatsThis(hint);
    directories->setAccessibleDescription(hint);
}

} // namespace

DirectoryWindow::DirectoryWindow(SideWindowPlace place, Desktop &desktop, RunState &run, GameDirectory which)
    : QWidget(place.owner), m_place(std::move(place)), m_run(run), m_which(which)
{
    const Design design = designOf(which);
    setUpSideWindow(this, design.objectName, design.caption, design.clientSize);
    m_browser = new DirectoryBrowser(this, desktop, design.driveError,
                                     twipsRect(120, 120, 2295, 330), twipsRect(120, 480, 2295, 2730));
    Drive1 = m_browser->Drive1;
    Dir1 = m_browser->Dir1;
    Command1 = button(this, QStringLiteral("Command1"), twipsRect(120, 3360, 1335, 375),
                      QStringLiteral("set"));
    Command2 = button(this, QStringLiteral("Command2"), twipsRect(1440, 3360, 975, 375),
                      QStringLiteral("cancel"));
    showProgramHint(Dir1, Command1, which);

    connect(Command1, &QPushButton::clicked, this, &DirectoryWindow::storeOpenDirectory);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
}

void DirectoryWindow::open()
{
    followAlwaysOnTop(this, m_place);
    m_place.owner->hide();
    // Nothing is preselected from the stored directory.
    m_browser->start();
    showCentred(this);
}

QString DirectoryWindow::openDirectory() const
{
    return m_browser->openDirectory();
}

void DirectoryWindow::showDirectory(const QString &path)
{
    m_browser->showDirectory(path);
}

void DirectoryWindow::storeOpenDirectory()
{
    const Design design = designOf(m_which);
    const QString directory = openDirectory();
    m_run.state.*design.directory = directory;
    // The one setting written during the run, at once.
    m_run.settings.write(design.key, directory);
    m_run.settings.save();
    close();
}

void DirectoryWindow::closeEvent(QCloseEvent *event)
{
    m_place.showOwner();
    event->accept();
}
