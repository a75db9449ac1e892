/*
 * Builds a small fixed-size frame with a picture and a text line, and turns a click or a key on
 * the picture into a close. The version text is set in open(), not in the constructor, so open()
 * must run before the line says anything. close() leads to closeEvent, which brings back the owner
 * window unless m_keepMainHidden was set first.
 */
#include "ui/splashwindow.h"

#include "base/twips.h"
#include "base/version.h"
#include "widgets/accessibility.h"
#include "widgets/fonts.h"
#include "widgets/sidewindow.h"
#include "widgets/stayontop.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

// The base class is built first, so place.owner is read before place is moved from.
SplashWindow::SplashWindow(SideWindowPlace place) : QFrame(place.owner), m_place(std::move(place))
{
    setObjectName(QStringLiteral("Form2"));
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    // A closed splash deletes itself: it must live on the heap, and pointers to it are dead
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setFixedSize(twipsSize(3795, 1950));
    exposeAsWindow(this);
    setAccessibleName(QStringLiteral("vexto"));

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(twipsRect(120, 120, 3570, 1335));
    Picture1->setPixmap(QPixmap(QStringLiteral(":/vexto/splash.png")));
    Picture1->setScaledContents(true);
    // A label takes no focus by default, and without it the keys that eventFilter looks for would
    // not arrive.
    Picture1->setFocusPolicy(Qt::StrongFocus);
    Picture1->setAccessibleName(QStringLiteral("vexto"));
    Picture1->setAccessibleDescription(QStringLiteral("click to continue"));
    Picture1->installEventFilter(this);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twipsRect(120, 1560, 3495, 255));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(arialFont(6.75));
}

void SplashWindow::open()
{
    showCentred(this);
    SetStayOnTop(this, 1);
    Label1->setText(QStringLiteral("vexto version ") + kVersion + QStringLiteral(" - build date: august 1st, 1999"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Picture1->setFocus();
}

bool SplashWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Picture1) {
        const bool clicked = event->type() == QEvent::MouseButtonRelease
                             && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
        // The keyboard's way to click the picture.
        const bool pressed = event->type() == QEvent::KeyPress
                             && QList{Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}.contains(
                                 static_cast<QKeyEvent *>(event)->key());
        if (clicked || pressed) {
            close();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void SplashWindow::closeKeepingMainHidden()
{
    // Set before close(), which runs closeEvent before it returns.
    m_keepMainHidden = true;
    close();
}

void SplashWindow::closeEvent(QCloseEvent *event)
{
    QFrame::closeEvent(event);
    // Without the main window the program would run on with no window at all.
    if (!m_keepMainHidden) {
        // Without this the splash would still be showing when the owner appears, since close()
        // hides it only after this handler.
        hide();
        m_place.showOwner();
    }
}
