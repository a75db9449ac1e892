#pragma once

#include "games/gameprofile.h"
#include "widgets/sidewindow.h"

#include <QString>
#include <QWidget>

class DirectoryBrowser;
class Desktop;
struct RunState;
class QComboBox;
class QPushButton;
class QTreeWidget;

// "quake 2 path" (Form7) and "q3test path" (Form8): a drive list and a
// directory list; "set" stores the open directory in the application state
// and, at once, in the settings file. While the window is open the main
// window is hidden; closing it shows the main window again.
class DirectoryWindow : public QWidget
{
    Q_OBJECT
public:
    DirectoryWindow(SideWindowPlace place, Desktop &desktop, RunState &run, Game which);

    // The opening steps, then shows the window centred on the screen.
    void open();

    // The directory open in the directory list: the one the user opened, not
    // one merely highlighted.
    QString openDirectory() const;
    void showDirectory(const QString &path);

    QComboBox *Drive1;
    QTreeWidget *Dir1;
    QPushButton *Command1;
    QPushButton *Command2;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void storeOpenDirectory();

    SideWindowPlace m_place;
    RunState &m_run;
    Game m_which;
    DirectoryBrowser *m_browser;
};
