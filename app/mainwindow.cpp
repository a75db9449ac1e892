#include "app/mainwindow.h"

#include "app/shutdown.h"
#include "app/startup.h"
#include "app/twips.h"
#include "launch/connect.h"
#include "list/entrycommands.h"
#include "list/listcommands.h"
#include "list/serverlistdelegate.h"
#include "list/serverlistmodel.h"
#include "ping/pingcommands.h"
#include "ping/pingerwindow.h"
#include "ui/aboutstats.h"
#include "ui/colourcommands.h"
#include "ui/helpwindow.h"
#include "ui/optiontoggles.h"
#include "ui/programicon.h"
#include "ui/sidewindow.h"
#include "ui/splashwindow.h"
#include "ui/traycommands.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableView>

namespace {

// A side window that is up; one that has closed may await its deletion.
template<typename Window>
Window *openWindow(const QPointer<Window> &window)
{
    return window && window->isVisible() ? window.data() : nullptr;
}

// Opens a side window, or brings it forward when it is up; its opening steps run once.
template<typename Window, typename... Arguments>
Window *openOrBringForward(QPointer<Window> &window, Main &main, Arguments... arguments)
{
    if (openWindow(window)) {
        bringForward(window);
    } else {
        window = new Window(main, arguments...);
        window->open();
    }
    return window;
}

} // namespace

Main::Main(Desktop &desktop, SettingsPaths paths, QWidget *parent)
    : QMainWindow(parent), CommonDialog1(desktop, this), m_desktop(desktop),
      m_paths(std::move(paths)), m_servers(new ServerListModel(this))
{
    setObjectName(QStringLiteral("Main"));
    // A fixed frame without a maximize button. The window keeps its taskbar
    // entry: on most Linux desktops a minimized window without one cannot be
    // brought back.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("| vexto v0.99"));
    setWindowIcon(programIcon());
    ui.setupUi(this, m_servers);
    setFixedSize(sizeHint());
    connectCommands();
}

Main::~Main() = default;

void Main::connectCommands()
{
    ConnectEntryCommands(*this);
    ConnectListCommands(*this);
    ConnectPingCommands(*this);
    ConnectOptionToggles(*this);
    ConnectColourCommands(*this);
    ConnectTrayCommands(*this);
    connect(ui.mnustats, &QAction::triggered, this, [this] { ShowStatistics(*this); });
    connect(ui.mnuabout, &QAction::triggered, this, [this] { ShowAbout(*this); });
    connect(ui.mnuhelpy0, &QAction::triggered, this, &Main::openHelp);
    connect(ui.mnuchangename, &QAction::triggered, this, [this] { ChangePlayerName(*this); });
    connect(ui.mnuq2dir, &QAction::triggered, this,
            [this] { openDirectoryWindow(GameDirectory::Quake2); });
    connect(ui.mnusetq3, &QAction::triggered, this,
            [this] { openDirectoryWindow(GameDirectory::Q3Test); });
    connect(ui.mnupinger, &QAction::triggered, this, &Main::openPinger);
    connect(ui.mnuconnect, &QAction::triggered, this, [this] { ConnectToServer(*this); });
    // "config select" opens its chooser when the click ticks it; unticking does nothing more.
    connect(ui.mnuconfigselect, &QAction::triggered, this, [this](bool ticked) {
        if (ticked)
            openConfigChooser(GameConfig::Quake2);
    });
    connect(ui.mnuconfig3, &QAction::triggered, this, [this](bool ticked) {
        if (ticked)
            openConfigChooser(GameConfig::Q3Test);
    });
    connect(ui.mnuexit, &QAction::triggered, this, &QWidget::close);
}

void Main::start()
{
    // The design position; the window manager may place the window elsewhere.
    move(twips(3555), twips(2445));
    RunStartupSequence(*this);
    if (!splashWindow() && !directoryWindow(GameDirectory::Quake2)
        && !directoryWindow(GameDirectory::Q3Test))
        show();
}

BoxAnswer Main::message(const MessageBoxSpec &box)
{
    if (!m_canAsk)
        return BoxAnswer::Cancel;
    return m_desktop.showMessage(this, box);
}

BoxAnswer Main::messageUnderRule(const MessageBoxSpec &box)
{
    const ModalBoxRule rule = leaveTopMostBand();
    return message(box);
}

ModalBoxRule Main::leaveTopMostBand()
{
    return ModalBoxRule(this, ui.mnualwaysontop);
}

bool Main::gridLines() const
{
    return ui.ListView1->showGrid();
}

void Main::setGridLines(bool on)
{
    ui.ListView1->setShowGrid(on);
}

bool Main::fullRowSelect() const
{
    return ui.listDelegate->fullRowSelect();
}

void Main::setFullRowSelect(bool on)
{
    ui.listDelegate->setFullRowSelect(on);
    ui.ListView1->viewport()->update();
}

void Main::raiseProgress(int step)
{
    ui.ProgressBar1->setValue(ui.ProgressBar1->value() + step);
}

void Main::setProgress(int value)
{
    ui.ProgressBar1->setValue(value);
}

int Main::selectedRow() const
{
    const QModelIndexList rows = ui.ListView1->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void Main::selectRow(int row)
{
    ui.ListView1->selectRow(row);
}

QList<QWidget *> Main::entryControls() const
{
    return {ui.Text1, ui.Text2, ui.Text3, ui.Combo1};
}

SplashWindow *Main::splashWindow() const
{
    return openWindow(m_splash);
}

void Main::openSplash()
{
    if (!splashWindow())
        m_splash = new SplashWindow(*this);
    m_splash->open();
}

void Main::closeSplash()
{
    if (m_splash)
        m_splash->closeKeepingMainHidden();
}

DirectoryWindow *Main::directoryWindow(GameDirectory which) const
{
    return openWindow(which == GameDirectory::Quake2 ? m_quake2Directory : m_q3testDirectory);
}

DirectoryWindow *Main::openDirectoryWindow(GameDirectory which)
{
    return openOrBringForward(which == GameDirectory::Quake2 ? m_quake2Directory : m_q3testDirectory,
                              *this, which);
}

ConfigChooser *Main::configChooser(GameConfig which) const
{
    return openWindow(which == GameConfig::Quake2 ? m_quake2Config : m_q3testConfig);
}

ConfigChooser *Main::openConfigChooser(GameConfig which)
{
    return openOrBringForward(which == GameConfig::Quake2 ? m_quake2Config : m_q3testConfig, *this,
                              which);
}

HelpWindow *Main::helpWindow() const
{
    return openWindow(m_help);
}

void Main::openHelp()
{
    openOrBringForward(m_help, *this);
}

PingerWindow *Main::pingerWindow() const
{
    return openWindow(m_pinger);
}

void Main::openPinger()
{
    openOrBringForward(m_pinger, *this)->Text3->setText(ui.Text1->text());
}

void Main::showAfterSideWindow()
{
    if (!m_closing)
        show();
}

void Main::closeEvent(QCloseEvent *event)
{
    // The close cannot be cancelled, and the shut-down runs once.
    event->accept();
    if (m_closing)
        return;
    m_closing = true;
    WriteSettingsAtExit(*this);
    SaveListAtExit(*this);
    // Ending the program closes every window of it.
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() && child->isVisible())
            child->close();
    }
}
