/*
 * Builds the main window's fixed-size client area and its menus, and stores each control, menu and
 * named action in a MainUi field for the rest of the program. setupControls places the widgets at
 * positions given in twips and joins the list to the model it is handed. setupMenus walks the flat
 * table from menuLines with a stack of open menus and writes every result through the member
 * pointer in its line. The fields are null until setupUi has run, so the row-selection methods may
 * be called only after it.
 */
#include "app/mainui.h"

#include "base/twips.h"
#include "list/serverlistdelegate.h"
#include "run/serverlistmodel.h"
#include "widgets/accessibility.h"
#include "widgets/controls.h"
#include "widgets/fonts.h"
#include "widgets/plainheaderview.h"
#include "widgets/singlelinefield.h"
#include "widgets/typinglimit.h"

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

// The object name is set apart from the caption, so an action can still be found by name when its
// caption changes.
QAction *item(QMenu *menu, const char *name, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// The action becomes checkable here, before applyFlags sees it: setChecked has no effect on an
// action that is not checkable.
QAction *option(QMenu *menu, const char *name, const QString &caption)
{
    QAction *action = item(menu, name, caption);
    action->setCheckable(true);
    exposeAsToggle(action);
    return action;
}

// Only creates the menu under its owner. It shows up nowhere until setupMenus reaches the matching
// End line and adds it to the bar or to the enclosing menu.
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

// A delegate setting is no change of the model, so the view is told to repaint; otherwise visible
// rows could keep their old highlight.
void MainUi::setFullRowSelect(bool on)
{
    listDelegate->setFullRowSelect(on);
    ListView1->viewport()->update();
}

// The view does not take ownership of servers, so the caller must keep the model alive as long as
// the window uses it.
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

    // The line runs from -1320 to 4575 twips, past both edges of the 4455 wide client area, which
    // clips it to a rule across the full width.
    Frame1 = place<QFrame>(client, QStringLiteral("Frame1"), twipsRect(-1320, 0, 5895, 15));
    Frame1->setFrameShape(QFrame::HLine);
    Frame1->setFrameShadow(QFrame::Sunken);

    // The entry row is packed edge to edge: each field starts 15 twips before its left neighbour
    // ends. Combo1 ends at 120 + 855 = 975 and Text2 starts at 960. The row ends at 3720 + 615 =
    // 4335, as do the second button and the list, so widening one field means moving those after
    // it.
    Combo1 = place<QComboBox>(client, QStringLiteral("Combo1"), twipsRect(120, 120, 855, 300));
    Combo1->setFont(arialFont(6.75));
    Combo1->setEditable(false);
    nameByCaption(Combo1, QStringLiteral("game"));
    speakEntries(Combo1);

    Text2 = entryField(client, "Text2", twipsRect(960, 120, 1575, 285), QStringLiteral("server name"),
                       20, QStringLiteral("server name"), QStringLiteral("custom name for server"));
    Text1 = entryField(client, "Text1", twipsRect(2520, 120, 1215, 285), QStringLiteral("0.0.0.0"),
                       30, QStringLiteral("server address"), QStringLiteral("ip address"));
    // Five characters are enough for the highest port, 65535. The limit bounds the length of the
    // text, not its value.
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
    // The model has to be set before the column widths below: the header has no sections to resize
    // until a model supplies the columns.
    ListView1->setModel(servers);
    listDelegate = new ServerListDelegate(ListView1);
    ListView1->setItemDelegate(listDelegate);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setShowGrid(false);
    ListView1->setWordWrap(false);
    // With this off, Tab leaves the list for the next control instead of stepping through its
    // cells.
    ListView1->setTabKeyNavigation(false);
    ListView1->verticalHeader()->hide();
    // Fixed row heights keep lists of many thousands of servers fast.
    ListView1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Measured from the list's own font, so setFont must come first. A font 12 pixels high gives
    // rows of 16.
    ListView1->verticalHeader()->setDefaultSectionSize(ListView1->fontMetrics().height() + 4);
    QHeaderView *header = ListView1->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setSectionsClickable(false);
    // Each column keeps the width set below. Together they take 1371 + 1000 + 600 + 550 + 600 =
    // 4121 of the list's 4215 twips, so a wider column soon brings up a horizontal scroll bar.
    header->setStretchLastSection(false);
    for (int column = 0; column < ServerListModel::ColumnCount; ++column)
        header->resizeSection(column, twips(kColumnWidths[column]));

    // The bar starts at 3120, 15 twips above the list's lower edge at 840 + 2295 = 3135, and ends
    // at 3320 of the 3420 available.
    ProgressBar1 = place<QProgressBar>(client, QStringLiteral("ProgressBar1"), twipsRect(120, 3120, 4215, 200));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setAccessibleName(QStringLiteral("progress"));

    // Tab follows the row from left to right, which puts Text2 before Text1 despite their numbers,
    // then the buttons and the list. A new control has to be linked in at its place in this chain.
    QWidget::setTabOrder(Combo1, Text2);
    QWidget::setTabOrder(Text2, Text1);
    QWidget::setTabOrder(Text1, Text3);
    QWidget::setTabOrder(Text3, Command1);
    QWidget::setTabOrder(Command1, Command2);
    QWidget::setTabOrder(Command2, ListView1);
}

namespace {

// One line of the menus, in the order they are built: a menu opens and ends,
// and holds items, options (checkable) and separators.
struct MenuLine {
    enum Kind { Menu, End, Item, Option, Separator } kind;
    const char *name = nullptr; // the objectName; a separator needs none
    const char *caption = nullptr;
    // Pointers to members let the shared table name a field without having a MainUi; setupMenus
    // applies them to its own object. A menu line fills this one, while items, options and
    // separators use the next.
    QMenu *MainUi::*menu = nullptr;
    QAction *MainUi::*action = nullptr;
    QKeyCombination shortcut = {};
    // Separate bits, to be combined with |. On a menu line only Hidden is looked at; the other
    // flags take effect on items, options and separators.
    enum Flag { Hidden = 1, Disabled = 2, Checked = 4, FromEveryWindow = 8 };
    int flags = 0;
};

MenuLine menuLine(const char *name, const char *caption, QMenu *MainUi::*member, int flags = 0)
{
    return {MenuLine::Menu, name, caption, member, nullptr, {}, flags};
}
// The flags come before the shortcut, so a line with a shortcut but no flags has to pass 0 for
// them.
MenuLine itemLine(const char *name, const char *caption, QAction *MainUi::*member, int flags = 0,
              QKeyCombination shortcut = {})
{
    return {MenuLine::Item, name, caption, nullptr, member, shortcut, flags};
}
MenuLine optionLine(const char *name, const char *caption, QAction *MainUi::*member, int flags = 0)
{
    return {MenuLine::Option, name, caption, nullptr, member, {}, flags};
}
// Most separators are never touched again and need neither member nor name. One that is shown or
// hidden later passes both.
MenuLine separatorLine(QAction *MainUi::*member = nullptr, const char *name = nullptr, int flags = 0)
{
    return {MenuLine::Separator, name, nullptr, nullptr, member, {}, flags};
}
const MenuLine kEnd{MenuLine::End};

// The menu bar, "list" to "help", and the tray icon's pop-up menu, which the bar never shows.
const QList<MenuLine> &menuLines()
{
    using M = MainUi;
    using F = MenuLine;
    // Built once and kept for the whole run, so setupMenus may hold pointers to its lines. Every
    // menu line needs its own kEnd, and everything else must stand between the two: setupMenus
    // takes the last open menu without checking that there is one. The refresh choices are plain
    // options here; the table does not make them exclude each other.
    static const QList<MenuLine> lines{
        menuLine("mnufile", "&list", &M::mnufile),
        itemLine("mnunew", "new", &M::mnunew),
        itemLine("mnuopen", "open", &M::mnuopen),
        itemLine("mnuupdate", "save", &M::mnuupdate),
        separatorLine(),
        itemLine("mnucopyall", "copy file", &M::mnucopyall, F::Hidden | F::Disabled),
        itemLine("mnnucopy", "copy ip", &M::mnnucopy),
        separatorLine(),
        itemLine("mnupinger", "advanced ping", &M::mnupinger),
        itemLine("mnuserverinfo", "server info", &M::mnuserverinfo, 0, Qt::CTRL | Qt::Key_I),
        itemLine("mnufindservers", "find servers", &M::mnufindservers, F::FromEveryWindow, Qt::CTRL | Qt::Key_F),
        itemLine("mnureping", "re-ping", &M::mnureping, 0, Qt::CTRL | Qt::Key_P),
        itemLine("mnupingall", "ping all", &M::mnupingall, 0, Qt::CTRL | Qt::Key_A),
        separatorLine(),
        itemLine("mnudelete", "delete", &M::mnudelete),
        itemLine("mnuclear", "clear", &M::mnuclear),
        separatorLine(),
        itemLine("mnuconnect", "connect!", &M::mnuconnect),
        separatorLine(),
        itemLine("mnuwaitslot", "wait for a slot", &M::mnuwaitslot),
        itemLine("mnustopwaiting", "stop waiting", &M::mnustopwaiting),
        optionLine("mnunotifyonly", "notify only", &M::mnunotifyonly),
        kEnd,
        menuLine("mnuoptions1", "&options", &M::mnuoptions1),
        menuLine("mnuquake2opt", "quake 2", &M::mnuquake2opt),
        itemLine("mnuq2dir", "set q2 directory", &M::mnuq2dir),
        optionLine("mnuconfigselect", "config select", &M::mnuconfigselect),
        kEnd,
        menuLine("mnuq3opt", "q3test", &M::mnuq3opt),
        itemLine("mnusetq3", "set q3test directory", &M::mnusetq3),
        optionLine("mnuconfig3", "config select", &M::mnuconfig3, F::Disabled),
        kEnd,
        separatorLine(),
        itemLine("mnuchangename", "change player name", &M::mnuchangename),
        optionLine("mnualwaysontop", "always on top", &M::mnualwaysontop),
        optionLine("mnulistlines", "list lines", &M::mnulistlines),
        optionLine("mnuhighserve", "only highlight server name", &M::mnuhighserve),
        optionLine("mnupingadd", "ping when added", &M::mnupingadd),
        optionLine("mnuclearconfirm", "clear confirmation", &M::mnuclearconfirm),
        optionLine("mnusplash", "show splash screen", &M::mnusplash),
        separatorLine(),
        optionLine("mnuclosecon", "close on connect", &M::mnuclosecon),
        optionLine("mnuminiconnect", "minimize on connect", &M::mnuminiconnect),
        separatorLine(),
        optionLine("mnuautosave", "auto-save on exit", &M::mnuautosave, F::Checked),
        optionLine("mnuautoload", "auto-load last list", &M::mnuautoload),
        separatorLine(),
        menuLine("mnulistcolors", "change list colors", &M::mnulistcolors),
        itemLine("mnuforegroundcolor", "foreground", &M::mnuforegroundcolor),
        itemLine("mnubackgroundcolor", "background", &M::mnubackgroundcolor),
        kEnd,
        menuLine("mnutextboxcolors", "change textbox colors", &M::mnutextboxcolors),
        itemLine("mnuforeground2", "foreground", &M::mnuforeground2),
        itemLine("mnuback2", "background", &M::mnuback2),
        kEnd,
        separatorLine(),
        itemLine("mnubuddies", "buddies...", &M::mnubuddies),
        menuLine("mnurefreshevery", "refresh every", &M::mnurefreshevery),
        optionLine("mnurefresh0", "off", &M::mnurefresh0, F::Checked),
        optionLine("mnurefresh1", "1 minute", &M::mnurefresh1),
        optionLine("mnurefresh5", "5 minutes", &M::mnurefresh5),
        optionLine("mnurefresh15", "15 minutes", &M::mnurefresh15),
        kEnd,
        separatorLine(&M::mnubarline, "mnubarline", F::Hidden),
        itemLine("mnuoptions", "options...", &M::mnuoptions, F::Hidden | F::Disabled),
        kEnd,
        menuLine("mnuthings", "&controls", &M::mnuthings),
        itemLine("mnuminitray", "minimize to system tray", &M::mnuminitray),
        itemLine("mnuminimizeme", "minimize", &M::mnuminimizeme),
        itemLine("mnuexit", "exit", &M::mnuexit),
        kEnd,
        menuLine("mnuhelp", "&help", &M::mnuhelp),
        itemLine("mnuhelpy0", "help!", &M::mnuhelpy0, F::FromEveryWindow, QKeyCombination(Qt::Key_F1)),
        itemLine("mnustats", "statistics", &M::mnustats),
        itemLine("mnuabout", "about...", &M::mnuabout),
        kEnd,
        menuLine("mnudravik", "jargon", &M::mnudravik, F::Hidden), // the tray icon's pop-up menu
        itemLine("mnurestore", "restore", &M::mnurestore),
        kEnd,
    };
    return lines;
}

void applyFlags(QAction *action, const MenuLine &line)
{
    // The bits are tested one by one. Hidden | Disabled is 3, so such an action is both hidden and
    // disabled, while the test for Checked, 4, fails.
    if (line.flags & MenuLine::Hidden)
        action->setVisible(false);
    if (line.flags & MenuLine::Disabled)
        action->setEnabled(false);
    if (line.flags & MenuLine::Checked)
        action->setChecked(true);
    // A default key combination stands for no shortcut, as in the lines that leave it out.
    if (line.shortcut != QKeyCombination())
        action->setShortcut(QKeySequence(line.shortcut));
    if (line.flags & MenuLine::FromEveryWindow)
        action->setShortcutContext(Qt::ApplicationShortcut); // help and find servers work from every window
}

} // namespace

// Turns the table into menus in a single pass. A Menu line pushes a new menu, an End line pops it
// and adds it to its parent, and the other kinds add an action to the innermost open menu and then
// share the steps after the switch.
void MainUi::setupMenus(QMainWindow *window)
{
    QMenuBar *bar = window->menuBar();
    struct Open {
        QMenu *menu;
        // Kept because the Hidden flag can be applied only at the End line, when the menu gets its
        // entry.
        const MenuLine *line;
    };
    QList<Open> open; // the menus being filled, innermost last
    for (const MenuLine &line : menuLines()) {
        QAction *action = nullptr;
        switch (line.kind) {
        case MenuLine::Menu: {
            // Adding a menu to a bar or another menu does not transfer ownership, so the parent
            // chosen here is what deletes it: the window for outer menus, the enclosing menu for
            // inner ones.
            QWidget *owner = open.isEmpty() ? static_cast<QWidget *>(window) : open.last().menu;
            open.append({this->*line.menu = submenu(owner, line.name, QString::fromLatin1(line.caption)), &line});
            // Skips the shared steps below, which need an action: a flagged menu such as mnudravik
            // would otherwise reach applyFlags with a null one.
            continue;
        }
        case MenuLine::End: {
            // Popped first, so that the last open menu is now the parent. For "quake 2" that is
            // "&options"; for "&options" the stack is empty and the menu goes to the bar. The
            // parent got nothing while the inner menu was open, so entries keep the table's order.
            const Open done = open.takeLast();
            QAction *entry = open.isEmpty() ? bar->addMenu(done.menu) : open.last().menu->addMenu(done.menu);
            // This hides the entry in the bar or parent menu, not the QMenu, which can still be
            // popped up through its field.
            if (done.line->flags & MenuLine::Hidden)
                entry->setVisible(false);
            continue;
        }
        case MenuLine::Item:
            action = item(open.last().menu, line.name, QString::fromLatin1(line.caption));
            break;
        case MenuLine::Option:
            action = option(open.last().menu, line.name, QString::fromLatin1(line.caption));
            break;
        case MenuLine::Separator:
            action = open.last().menu->addSeparator();
            if (line.name)
                action->setObjectName(QString::fromLatin1(line.name));
            break;
        }
        // Plain separators carry a null member pointer, and writing through that would be
        // undefined.
        if (line.action)
            this->*line.action = action;
        applyFlags(action, line);
    }
}
