#include "app/mainui.h"

#include "list/serverlistdelegate.h"
#include "app/singlelinefield.h"
#include "app/twips.h"
#include "app/typinglimit.h"
#include "list/serverlistmodel.h"
#include "ui/accessibility.h"
#include "ui/controls.h"
#include "ui/fonts.h"
#include "ui/plainheaderview.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>

namespace {

// The caption is what a screen reader calls the field; the tool tip, its description.
QLineEdit *entryField(QWidget *parent, const char *name, QRect geometry, const QString &text,
                      int limit, const QString &caption, const QString &toolTip)
{
    auto *field = place<QLineEdit>(parent, QLatin1String(name), geometry);
    field->setFont(arialFont(8.25));
    field->setAlignment(Qt::AlignCenter);
    setTypingLimit(field, limit);
    keepSingleLine(field);
    field->setText(text);
    field->setToolTip(toolTip);
    nameByCaption(field, caption);
    return field;
}

QPushButton *buttonWithTip(QWidget *parent, const char *name, QRect geometry, const QString &caption,
                           const QString &toolTip)
{
    QPushButton *push = button(parent, QLatin1String(name), geometry, caption);
    push->setToolTip(toolTip);
    return push;
}

QAction *item(QMenu *menu, const char *name, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

QAction *option(QMenu *menu, const char *name, const QString &caption)
{
    QAction *action = item(menu, name, caption);
    action->setCheckable(true);
    exposeAsToggle(action);
    return action;
}

QMenu *submenu(QWidget *owner, const char *name, const QString &caption)
{
    auto *menu = new QMenu(caption, owner);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

// Server list columns and their widths in twips.
constexpr int kColumnWidths[ServerListModel::ColumnCount] = {1371, 1000, 600, 550, 600};

} // namespace

bool MainUi::fullRowSelect() const
{
    return listDelegate->fullRowSelect();
}

void MainUi::setFullRowSelect(bool on)
{
    listDelegate->setFullRowSelect(on);
    ListView1->viewport()->update();
}

void MainUi::setupUi(QMainWindow *window, QAbstractItemModel *servers)
{
    setupControls(window, servers);
    setupMenus(window);
}

void MainUi::setupControls(QMainWindow *window, QAbstractItemModel *servers)
{
    auto *client = new QWidget(window);
    client->setObjectName(QStringLiteral("clientArea"));
    // The design's outer size, given to the client area: the controls' places
    // need all of it below the menu bar.
    client->setFixedSize(twipsSize(4455, 3420));
    window->setCentralWidget(client);

    Frame1 = place<QFrame>(client, QStringLiteral("Frame1"), twipsRect(-1320, 0, 5895, 15));
    Frame1->setFrameShape(QFrame::HLine);
    Frame1->setFrameShadow(QFrame::Sunken);

    Combo1 = place<QComboBox>(client, QStringLiteral("Combo1"), twipsRect(120, 120, 855, 300));
    Combo1->setFont(arialFont(6.75));
    Combo1->setEditable(false);
    nameByCaption(Combo1, QStringLiteral("game"));

    Text2 = entryField(client, "Text2", twipsRect(960, 120, 1575, 285), QStringLiteral("server name"),
                       20, QStringLiteral("server name"), QStringLiteral("custom name for server"));
    Text1 = entryField(client, "Text1", twipsRect(2520, 120, 1215, 285), QStringLiteral("0.0.0.0"),
                       30, QStringLiteral("server address"), QStringLiteral("ip address"));
    Text3 = entryField(client, "Text3", twipsRect(3720, 120, 615, 285), QStringLiteral("27910"), 5,
                       QStringLiteral("port"), QStringLiteral("port number"));

    Command1 = buttonWithTip(client, "Command1", twipsRect(120, 480, 2055, 255),
                      QStringLiteral("add server"), QStringLiteral("add server to list"));
    Command2 = buttonWithTip(client, "Command2", twipsRect(2280, 480, 2055, 255),
                      QStringLiteral("remove server"),
                      QStringLiteral("remove selected server from list"));

    ListView1 = place<QTableView>(client, QStringLiteral("ListView1"), twipsRect(120, 840, 4215, 2295));
    ListView1->setFont(arialFont(6.75));
    ListView1->setAccessibleName(QStringLiteral("server list"));
    ListView1->setHorizontalHeader(new PlainHeaderView(ListView1));
    ListView1->setModel(servers);
    listDelegate = new ServerListDelegate(ListView1);
    ListView1->setItemDelegate(listDelegate);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setShowGrid(false);
    ListView1->setWordWrap(false);
    ListView1->setTabKeyNavigation(false);
    ListView1->verticalHeader()->hide();
    // Fixed row heights keep lists of many thousands of servers fast.
    ListView1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ListView1->verticalHeader()->setDefaultSectionSize(ListView1->fontMetrics().height() + 4);
    QHeaderView *header = ListView1->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setSectionsClickable(false);
    header->setStretchLastSection(false);
    for (int column = 0; column < ServerListModel::ColumnCount; ++column)
        header->resizeSection(column, twips(kColumnWidths[column]));

    ProgressBar1 = place<QProgressBar>(client, QStringLiteral("ProgressBar1"), twipsRect(120, 3120, 4215, 200));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setAccessibleName(QStringLiteral("progress"));

    QWidget::setTabOrder(Combo1, Text2);
    QWidget::setTabOrder(Text2, Text1);
    QWidget::setTabOrder(Text1, Text3);
    QWidget::setTabOrder(Text3, Command1);
    QWidget::setTabOrder(Command1, Command2);
    QWidget::setTabOrder(Command2, ListView1);
}

void MainUi::setupMenus(QMainWindow *window)
{
    QMenuBar *bar = window->menuBar();

    mnufile = submenu(window, "mnufile", QStringLiteral("&list"));
    mnunew = item(mnufile, "mnunew", QStringLiteral("new"));
    mnuopen = item(mnufile, "mnuopen", QStringLiteral("open"));
    mnuupdate = item(mnufile, "mnuupdate", QStringLiteral("save"));
    mnufile->addSeparator();
    mnucopyall = item(mnufile, "mnucopyall", QStringLiteral("copy file"));
    mnucopyall->setVisible(false);
    mnucopyall->setEnabled(false);
    mnnucopy = item(mnufile, "mnnucopy", QStringLiteral("copy ip"));
    mnufile->addSeparator();
    mnupinger = item(mnufile, "mnupinger", QStringLiteral("advanced ping"));
    mnuserverinfo = item(mnufile, "mnuserverinfo", QStringLiteral("server info"));
    mnuserverinfo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    mnufindservers = item(mnufile, "mnufindservers", QStringLiteral("find servers"));
    mnufindservers->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    mnufindservers->setShortcutContext(Qt::ApplicationShortcut); // from every window, as help
    mnureping = item(mnufile, "mnureping", QStringLiteral("re-ping"));
    mnureping->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    mnupingall = item(mnufile, "mnupingall", QStringLiteral("ping all"));
    mnupingall->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    mnufile->addSeparator();
    mnudelete = item(mnufile, "mnudelete", QStringLiteral("delete"));
    mnuclear = item(mnufile, "mnuclear", QStringLiteral("clear"));
    mnufile->addSeparator();
    mnuconnect = item(mnufile, "mnuconnect", QStringLiteral("connect!"));
    bar->addMenu(mnufile);

    mnuoptions1 = submenu(window, "mnuoptions1", QStringLiteral("&options"));
    mnuquake2opt = submenu(mnuoptions1, "mnuquake2opt", QStringLiteral("quake 2"));
    mnuq2dir = item(mnuquake2opt, "mnuq2dir", QStringLiteral("set q2 directory"));
    mnuconfigselect = option(mnuquake2opt, "mnuconfigselect", QStringLiteral("config select"));
    mnuoptions1->addMenu(mnuquake2opt);
    mnuq3opt = submenu(mnuoptions1, "mnuq3opt", QStringLiteral("q3test"));
    mnusetq3 = item(mnuq3opt, "mnusetq3", QStringLiteral("set q3test directory"));
    mnuconfig3 = option(mnuq3opt, "mnuconfig3", QStringLiteral("config select"));
    mnuconfig3->setEnabled(false);
    mnuoptions1->addMenu(mnuq3opt);
    mnuoptions1->addSeparator();
    mnuchangename = item(mnuoptions1, "mnuchangename", QStringLiteral("change player name"));
    mnualwaysontop = option(mnuoptions1, "mnualwaysontop", QStringLiteral("always on top"));
    mnulistlines = option(mnuoptions1, "mnulistlines", QStringLiteral("list lines"));
    mnuhighserve = option(mnuoptions1, "mnuhighserve", QStringLiteral("only highlight server name"));
    mnupingadd = option(mnuoptions1, "mnupingadd", QStringLiteral("ping when added"));
    mnuclearconfirm = option(mnuoptions1, "mnuclearconfirm", QStringLiteral("clear confirmation"));
    mnusplash = option(mnuoptions1, "mnusplash", QStringLiteral("show splash screen"));
    mnuoptions1->addSeparator();
    mnuclosecon = option(mnuoptions1, "mnuclosecon", QStringLiteral("close on connect"));
    mnuminiconnect = option(mnuoptions1, "mnuminiconnect", QStringLiteral("minimize on connect"));
    mnuoptions1->addSeparator();
    mnuautosave = option(mnuoptions1, "mnuautosave", QStringLiteral("auto-save on exit"));
    mnuautosave->setChecked(true);
    mnuautoload = option(mnuoptions1, "mnuautoload", QStringLiteral("auto-load last list"));
    mnuoptions1->addSeparator();
    mnulistcolors = submenu(mnuoptions1, "mnulistcolors", QStringLiteral("change list colors"));
    mnuforegroundcolor = item(mnulistcolors, "mnuforegroundcolor", QStringLiteral("foreground"));
    mnubackgroundcolor = item(mnulistcolors, "mnubackgroundcolor", QStringLiteral("background"));
    mnuoptions1->addMenu(mnulistcolors);
    mnutextboxcolors = submenu(mnuoptions1, "mnutextboxcolors", QStringLiteral("change textbox colors"));
    mnuforeground2 = item(mnutextboxcolors, "mnuforeground2", QStringLiteral("foreground"));
    mnuback2 = item(mnutextboxcolors, "mnuback2", QStringLiteral("background"));
    mnuoptions1->addMenu(mnutextboxcolors);
    mnubarline = mnuoptions1->addSeparator();
    mnubarline->setObjectName(QStringLiteral("mnubarline"));
    mnubarline->setVisible(false);
    mnuoptions = item(mnuoptions1, "mnuoptions", QStringLiteral("options..."));
    mnuoptions->setVisible(false);
    mnuoptions->setEnabled(false);
    bar->addMenu(mnuoptions1);

    mnuthings = submenu(window, "mnuthings", QStringLiteral("&controls"));
    mnuminitray = item(mnuthings, "mnuminitray", QStringLiteral("minimize to system tray"));
    mnuminimizeme = item(mnuthings, "mnuminimizeme", QStringLiteral("minimize"));
    mnuexit = item(mnuthings, "mnuexit", QStringLiteral("exit"));
    bar->addMenu(mnuthings);

    mnuhelp = submenu(window, "mnuhelp", QStringLiteral("&help"));
    mnuhelpy0 = item(mnuhelp, "mnuhelpy0", QStringLiteral("help!"));
    mnuhelpy0->setShortcut(QKeySequence(Qt::Key_F1));
    mnuhelpy0->setShortcutContext(Qt::ApplicationShortcut);
    mnustats = item(mnuhelp, "mnustats", QStringLiteral("statistics"));
    mnuabout = item(mnuhelp, "mnuabout", QStringLiteral("about..."));
    bar->addMenu(mnuhelp);

    // Never shown in the menu bar: the tray icon's pop-up menu.
    mnudravik = submenu(window, "mnudravik", QStringLiteral("jargon"));
    mnurestore = item(mnudravik, "mnurestore", QStringLiteral("restore"));
    bar->addMenu(mnudravik)->setVisible(false);
}
