#pragma once

#include "widgets/sidewindow.h"

#include <QWidget>

class QListWidget;
class QPlainTextEdit;

// The help window (Form3, "vexto help"): nine topics and the chosen one's text.
class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    explicit HelpWindow(SideWindowPlace place);

    // The opening steps, then shows the window centred on the screen.
    void open();

    QListWidget *List1;
    QPlainTextEdit *Text1;

private:
    SideWindowPlace m_place;
};
