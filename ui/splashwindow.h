#pragma once

#include "widgets/sidewindow.h"

#include <QFrame>

class QLabel;

// The splash (Form2): the program's artwork and its version line, top-most,
// without a title bar. A click on the picture shows the main window and
// closes the splash, as every other way of closing it does (the window
// manager's close among them) except closeKeepingMainHidden.
class SplashWindow : public QFrame
{
    Q_OBJECT
public:
    explicit SplashWindow(SideWindowPlace place);

    // Shows the splash centred on the screen and top-most.
    void open();
    // The start-up's close, which leaves the main window hidden.
    void closeKeepingMainHidden();

    QLabel *Picture1;
    QLabel *Label1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    SideWindowPlace m_place;
    bool m_keepMainHidden = false;
};
