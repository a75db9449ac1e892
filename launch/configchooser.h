#pragma once

#include "games/gameprofile.h"
#include "widgets/sidewindow.h"

#include <QWidget>

class DirectoryBrowser;
class Desktop;
struct AppState;
class QComboBox;
class QListWidget;
class QPushButton;
class QTreeWidget;

// "configuration to use (must be in baseq2)" (Form4) and its Q3Test twin
// (Form5): a drive, a directory and a file list of "*.cfg" files; "choose"
// keeps the chosen file's bare name as the extra config the game executes.
class ConfigChooser : public QWidget
{
    Q_OBJECT
public:
    ConfigChooser(SideWindowPlace place, Desktop &desktop, AppState &state, Game which);

    // The opening steps, then shows the window.
    void open();
    void showDirectory(const QString &path);

    QComboBox *Drive1;
    QTreeWidget *Dir1;
    QListWidget *File1;
    QPushButton *Command1;

private:
    void listConfigFiles(const QString &directory);
    void choose();

    SideWindowPlace m_place;
    AppState &m_state;
    Game m_which;
    DirectoryBrowser *m_browser;
};
