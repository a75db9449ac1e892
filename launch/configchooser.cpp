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

struct Design {
    const char *objectName;
    QString caption;
    QSize clientSize;
    int buttonTop;
    QString AppState::*config;
};

Design designOf(GameConfig which)
{
    if (which == GameConfig::Quake2)
        return {"Form4", QStringLiteral("configuration to use (must be in baseq2)"),
                twipsSize(4095, 2940), 2600, &AppState::quake2Config};
    return {"Form5", QStringLiteral("configuration select (must be in demoq3)"), twipsSize(4095, 2925),
            2595, &AppState::q3testConfig};
}

} // namespace

ConfigChooser::ConfigChooser(SideWindowPlace place, Desktop &desktop, AppState &state, GameConfig which)
    : QWidget(place.owner), m_place(std::move(place)), m_state(state), m_which(which)
{
    const Design design = designOf(which);
    setUpSideWindow(this, design.objectName, design.caption, design.clientSize, false);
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

    connect(m_browser, &DirectoryBrowser::directoryOpened, this, &ConfigChooser::listConfigFiles);
    connect(Command1, &QPushButton::clicked, this, &ConfigChooser::choose);
    if (which == GameConfig::Quake2) {
        // A double click on a file (or Enter) chooses it.
        connect(File1, &QListWidget::itemActivated, this, &ConfigChooser::choose);
    } else {
        File1->setCursor(Qt::UpArrowCursor);
    }
}

void ConfigChooser::open()
{
    followAlwaysOnTop(this, m_place);
    // Nothing is preselected from the stored name.
    m_browser->start();
    if (m_which == GameConfig::Quake2) {
        showCentred(this);
    } else {
        move(twips(3375), twips(4695));
        show();
    }
}

void ConfigChooser::showDirectory(const QString &path)
{
    m_browser->showDirectory(path);
}

void ConfigChooser::listConfigFiles(const QString &directory)
{
    File1->clear();
    File1->addItems(QDir(directory).entryList({QStringLiteral("*.cfg")}, QDir::Files,
                                              QDir::Name | QDir::IgnoreCase));
}

void ConfigChooser::choose()
{
    const QListWidgetItem *selected = File1->currentItem();
    m_state.*designOf(m_which).config =
        selected && selected->isSelected() ? selected->text() : QString();
    close();
}
