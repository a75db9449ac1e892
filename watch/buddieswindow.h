#pragma once

#include "widgets/sidewindow.h"

#include <QWidget>

class Buddies;
class QLineEdit;
class QListWidget;
class QPushButton;

// "buddies...": the players the user follows. A name field with "add", the
// list of names with "remove"; every change goes into the settings.
class BuddiesWindow : public QWidget
{
    Q_OBJECT
public:
    BuddiesWindow(SideWindowPlace place, Buddies &buddies);

    // Shows the window centred, top-most with "always on top", with the focus on the name.
    void open();

    QLineEdit *name;
    QPushButton *addButton;
    QListWidget *list;
    QPushButton *removeButton;

private:
    void add();
    void removeChosen();
    void showNames();

    SideWindowPlace m_place;
    Buddies &m_buddies;
};
