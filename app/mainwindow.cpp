#include "app/mainwindow.h"

#include "run/sidewindows.h"
#include "base/twips.h"
#include "base/version.h"
#include "run/serverlistmodel.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableView>

Main::Main(Desktop &desktop, SettingsPaths paths, QWidget *parent)
    : QMainWindow(parent), CommonDialog1(desktop, this), m_desktop(desktop),
      m_settings(paths.settingsFile), m_configNames(paths.configNameFile), m_servers(new ServerListModel(this))
{
    setObjectName(QStringLiteral("Main"));
    // A fixed frame without a maximize button. The window keeps its taskbar
    // entry: on most Linux desktops a minimized window without one cannot be
    // brought back.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("| vexto v") + kVersion);
    ui.setupUi(this, m_servers);
    setFixedSize(sizeHint());
}

Main::~Main() = default;

void Main::start()
{
    // The design position; the window manager may place the window elsewhere.
    move(twips(3555), twips(2445));
    emit startingUp();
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
    return ui.fullRowSelect();
}

void Main::setFullRowSelect(bool on)
{
    ui.setFullRowSelect(on);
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

void Main::setSideWindows(std::unique_ptr<SideWindows> windows)
{
    m_windows = std::move(windows);
}

SplashWindow *Main::splashWindow() const
{
    return m_windows->splashWindow();
}

void Main::openSplash()
{
    m_windows->openSplash();
}

void Main::closeSplash()
{
    m_windows->closeSplash();
}

DirectoryWindow *Main::directoryWindow(GameDirectory which) const
{
    return m_windows->directoryWindow(which);
}

DirectoryWindow *Main::openDirectoryWindow(GameDirectory which)
{
    return m_windows->openDirectoryWindow(which);
}

ConfigChooser *Main::configChooser(GameConfig which) const
{
    return m_windows->configChooser(which);
}

ConfigChooser *Main::openConfigChooser(GameConfig which)
{
    return m_windows->openConfigChooser(which);
}

HelpWindow *Main::helpWindow() const
{
    return m_windows->helpWindow();
}

void Main::openHelp()
{
    m_windows->openHelp();
}

PingerWindow *Main::pingerWindow() const
{
    return m_windows->pingerWindow();
}

void Main::openPinger()
{
    m_windows->openPinger();
}

ServerInfoWindow *Main::openServerInfo()
{
    return m_windows->openServerInfo();
}

FindServersWindow *Main::openFindServers()
{
    return m_windows->openFindServers();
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
    emit shuttingDown();
    // Ending the program closes every window of it.
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() && child->isVisible())
            child->close();
    }
}
