#pragma once

class QAbstractItemModel;
class QAction;
class QComboBox;
class QFrame;
class QLineEdit;
class QMainWindow;
class QMenu;
class QProgressBar;
class QPushButton;
class QTableView;
class ServerListDelegate;

// The controls and the menu tree of the main window, by the names the rest of
// the program uses for them. Each carries its name as objectName.
struct MainUi {
    QFrame *Frame1 = nullptr;
    QComboBox *Combo1 = nullptr;
    QLineEdit *Text2 = nullptr;
    QLineEdit *Text1 = nullptr;
    QLineEdit *Text3 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QTableView *ListView1 = nullptr;
    ServerListDelegate *listDelegate = nullptr;
    QProgressBar *ProgressBar1 = nullptr;

    QMenu *mnufile = nullptr;
    QAction *mnunew = nullptr;
    QAction *mnuopen = nullptr;
    QAction *mnuupdate = nullptr;
    QAction *mnucopyall = nullptr;
    QAction *mnnucopy = nullptr;
    QAction *mnupinger = nullptr;
    QAction *mnuserverinfo = nullptr;
    QAction *mnufindservers = nullptr;
    QAction *mnureping = nullptr;
    QAction *mnupingall = nullptr;
    QAction *mnudelete = nullptr;
    QAction *mnuclear = nullptr;
    QAction *mnuconnect = nullptr;
    // Added to the list menu: waiting for a free slot.
    QAction *mnuwaitslot = nullptr;
    QAction *mnustopwaiting = nullptr;
    QAction *mnunotifyonly = nullptr;
    // Added to the options menu: the players the user follows.
    QAction *mnubuddies = nullptr;
    // and how often the list is asked again by itself: one of them is ticked.
    QMenu *mnurefreshevery = nullptr;
    QAction *mnurefresh0 = nullptr;
    QAction *mnurefresh1 = nullptr;
    QAction *mnurefresh5 = nullptr;
    QAction *mnurefresh15 = nullptr;

    QMenu *mnuoptions1 = nullptr;
    QMenu *mnuquake2opt = nullptr;
    QAction *mnuq2dir = nullptr;
    QAction *mnuconfigselect = nullptr;
    QMenu *mnuq3opt = nullptr;
    QAction *mnusetq3 = nullptr;
    QAction *mnuconfig3 = nullptr;
    QAction *mnuchangename = nullptr;
    QAction *mnualwaysontop = nullptr;
    QAction *mnulistlines = nullptr;
    QAction *mnuhighserve = nullptr;
    QAction *mnupingadd = nullptr;
    QAction *mnuclearconfirm = nullptr;
    QAction *mnusplash = nullptr;
    QAction *mnuclosecon = nullptr;
    QAction *mnuminiconnect = nullptr;
    QAction *mnuautosave = nullptr;
    QAction *mnuautoload = nullptr;
    QMenu *mnulistcolors = nullptr;
    QAction *mnuforegroundcolor = nullptr;
    QAction *mnubackgroundcolor = nullptr;
    QMenu *mnutextboxcolors = nullptr;
    QAction *mnuforeground2 = nullptr;
    QAction *mnuback2 = nullptr;
    QAction *mnubarline = nullptr;
    QAction *mnuoptions = nullptr;

    QMenu *mnuthings = nullptr;
    QAction *mnuminitray = nullptr;
    QAction *mnuminimizeme = nullptr;
    QAction *mnuexit = nullptr;

    QMenu *mnuhelp = nullptr;
    QAction *mnuhelpy0 = nullptr;
    QAction *mnustats = nullptr;
    QAction *mnuabout = nullptr;

    QMenu *mnudravik = nullptr;
    QAction *mnurestore = nullptr;

    void setupUi(QMainWindow *window, QAbstractItemModel *servers);

    // Whether a selected server highlights its whole row, or only its name.
    bool fullRowSelect() const;
    void setFullRowSelect(bool on);

private:
    void setupControls(QMainWindow *window, QAbstractItemModel *servers);
    void setupMenus(QMainWindow *window);
};
