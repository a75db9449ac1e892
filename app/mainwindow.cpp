#include "app/mainwindow.h"

#include "base/version.h"
#include "run/serverlistmodel.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>

Main::Main(ServerListModel *servers, QWidget *parent) : QMainWindow(parent), m_servers(servers)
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

QList<QWidget *> Main::entryControls() const
{
    return {ui.Text1, ui.Text2, ui.Text3, ui.Combo1};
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
