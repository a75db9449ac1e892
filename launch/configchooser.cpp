/*
 * Stores the bare name of a picked "*.cfg" file as a game's extra config. open() starts the
 * DirectoryBrowser, each directory it opens refills File1 through listConfigFiles(), and choose()
 * writes the name into the shared AppState and closes the window.
 */
#include "launch/configchooser.h"

#include "base/twips.h"
#include "launch/directorybrowser.h"
#include "run/appstate.h"
#include "widgets/fonts.h"
#include "widgets/sidewindow.h"

#include <QDir>
#include <QListWidget>
#include <QPushButton>

namespace {

// Each game's chooser, in the order of the game table.
struct Design {
    const char *objectName;
    const char *caption;
    QSize clientSize;
    int buttonTop;
    bool activatingChooses; // a double click on a file (or Enter) chooses it
    QPoint place;           // where the chooser opens; centred when null
};

Design designOf(Game which)
{
    static const Design designs[] = {
        {"Form4", "configuration to use (must be in baseq2)", twipsSize(4095, 2940), 2600, true, {}},
        {"Form5", "configuration select (must be in demoq3)", twipsSize(4095, 2925), 2595, false,
         {twips(3375), twips(4695)}},
    };
    // The enum value is the row index, so a new Game value needs its row at the same position.
    return designs[int(which)];
}

} // namespace

// The base class is initialised before the members, so place.owner is read before place is moved
// from.
ConfigChooser::ConfigChooser(SideWindowPlace place, Desktop &desktop, AppState &state, Game which)
    : QWidget(place.owner), m_place(std::move(place)), m_state(state), m_which(which)
{
    const Design design = designOf(which);
    setUpSideWindow(this, design.objectName, QString::fromLatin1(design.caption), design.clientSize, false);
    m_browser = new DirectoryBrowser(this, desktop, QStringLiteral("error: could not locate drive"),
                                     twipsRect(120, 120, 1935, 330), twipsRect(120, 480, 1935, 2400));
    Drive1 = m_browser->Drive1;
    Dir1 = m_browser->Dir1;

    File1 = new QListWidget(this);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setGeometry(twipsRect(2040, 120, 1935, 2400));
    File1->setFont(arialFont(8.25));
    File1->setAccessibleName(QStringLiteral("config files"));

    Command1 = new QPushButton(QStringLiteral("choose"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twipsRect(2160, design.buttonTop, 1695, 255));
    Command1->setFont(arialFont(8.25));

    // Connected before open() calls start(), whose directoryOpened signal fills the list for the
    // first time.
    connect(m_browser, &DirectoryBrowser::directoryOpened, this, &ConfigChooser::listConfigFiles);
    connect(Command1, &QPushButton::clicked, this, &ConfigChooser::choose);
    if (design.activatingChooses)
        connect(File1, &QListWidget::itemActivated, this, &ConfigChooser::choose);
    else
        File1->setCursor(Qt::UpArrowCursor);
}

void ConfigChooser::open()
{
    followAlwaysOnTop(this, m_place);
    // Nothing is preselected from the stored name.
    m_browser->start();
    const QPoint place = designOf(m_which).place;
    // A null point is (0, 0), so a design without a place falls through to centring.
    if (place.isNull()) {
        showCentred(this);
    } else {
        move(place);
        show();
    }
}

void ConfigChooser::showDirectory(const QString &path)
{
    m_browser->showDirectory(path);
}

void ConfigChooser::listConfigFiles(const QString &directory)
{
    // addItems() appends, so files of the previous directory would stay without this.
    File1->clear();
    File1->addItems(QDir(directory).entryList({QStringLiteral("*.cfg")}, QDir::Files,
                                              QDir::Name | QDir::IgnoreCase));
}

void ConfigChooser::choose()
{
    // An item can be current without being selected, and there is none in an empty list. Both
    // cases store an empty name, which drops an earlier choice, and joinByConfigFile() then adds
    // no second +exec.
    const QListWidgetItem *selected = File1->currentItem();
    extraConfigOf(m_state, m_which) =
        selected && selected->isSelected() ? selected->text() : QString();
    close();
}
