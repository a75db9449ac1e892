#pragma once

#include <QFrame>

class Main;
class QLabel;

// The splash (Form2): the program's artwork and its version line, top-most,
// without a title bar. A click on the picture shows the main window and
// closes the splash; nothing closes it by itself.
class SplashWindow : public QFrame
{
    Q_OBJECT
public:
    explicit SplashWindow(Main &main);

    // Shows the splash centred on the screen and top-most.
    void open();

    QLabel *Picture1;
    QLabel *Label1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pictureClicked();

    Main &m_main;
};
