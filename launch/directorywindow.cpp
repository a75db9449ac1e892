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

// Each game's window, in the order of the game table.
struct Design {
    const char *objectName;
    const char *caption;
    QSize clientSize;
    const char *driveError;
};

Design designOf(Game which)
{
    static const Design designs[] = {
        {"Form7", "quake 2 path", twipsSize(2535, 3870), "error: could not locate drive"},
        {"Form8", "q3test path", twipsSize(2550, 3885), "error: could not locate drive!"},
    };
    return designs[int(which)];
}

// Which folder to set: the one that holds the game's program. The hint
// leaves the window's layout alone: a tool tip of "set", Shift+F1 in the
// directory list, and the description a screen reader reads.
void showProgramHint(QTreeWidget *directories, QPushButton *set, Game which)
{
    const QString hint = QStringLiteral("the folder that holds the game: %1").arg(gameProgramNameList(which));
    set->setToolTip(hint);
    set->setAccessibleDescription(hint);
    directories->setWhatsThis(hint);
    directories->setAccessibleDescription(hint);
}

} // namespace

DirectoryWindow::DirectoryWindow(SideWindowPlace place, Desktop &desktop, RunState &run, Game which)
    : QWidget(place.owner), m_place(std::move(place)), m_run(run), m_which(which)
{
    const Design design = designOf(which);
    setUpSideWindow(this, design.objectName, QString::fromLatin1(design.caption), design.clientSize);
    m_browser = new DirectoryBrowser(this, desktop, QString::fromLatin1(design.driveError),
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
    const QString directory = openDirectory();
    directoryOf(m_run.state, m_which) = directory;
    // The one setting written during the run, at once.
    m_run.settings.write(gameProfile(m_which).directoryKey, directory);
    m_run.settings.save();
    close();
}

void DirectoryWindow::closeEvent(QCloseEvent *event)
{
    m_place.showOwner();
    event->accept();
}
