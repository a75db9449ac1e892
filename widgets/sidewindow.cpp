#include "widgets/sidewindow.h"

#include "widgets/accessibility.h"
#include "widgets/stayontop.h"

#include <QAction>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// Qt lets a tool window's keys reach the window shortcuts of the window that
// owns it, so Ctrl+A in a side window's table would run the main window's
// "ping all". A side window keeps them: a key that is such a shortcut goes to
// its own focused control (Ctrl+A selects all there). Application shortcuts
// (help, find servers) still work from every window.
class SideWindowShortcuts : public QObject
{
public:
    explicit SideWindowShortcuts(QWidget *window)
        : QObject(window), m_owner(window->parentWidget() ? window->parentWidget()->window() : nullptr)
    {
        if (!m_owner)
            return;
        window->installEventFilter(this);
        // An application shortcut needs a shown window among its action's: the
        // directory windows hide the main window while they are open.
        for (QAction *action : m_owner->findChildren<QAction *>()) {
            if (action->shortcutContext() == Qt::ApplicationShortcut && !action->shortcuts().isEmpty())
                window->addAction(action);
        }
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ShortcutOverride && isOwnersWindowShortcut(*static_cast<QKeyEvent *>(event)))
            event->accept();
        return false;
    }

private:
    bool isOwnersWindowShortcut(const QKeyEvent &key) const
    {
        const QKeySequence pressed(key.keyCombination());
        const QList<QAction *> actions = m_owner->findChildren<QAction *>();
        return std::any_of(actions.cbegin(), actions.cend(), [&pressed](const QAction *action) {
            return action->shortcutContext() == Qt::WindowShortcut && action->shortcuts().contains(pressed);
        });
    }

    const QWidget *m_owner;
};

// Escape closes a side window, as the close box does, once no control of it
// took the key: an open drop-down closes on it alone, a table's editor drops
// its edit.
class EscapeCloses : public QObject
{
public:
    explicit EscapeCloses(QWidget *window) : QObject(window), m_window(window) { window->installEventFilter(this); }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
            return false;
        m_window->close();
        return true;
    }

private:
    QWidget *m_window;
};

} // namespace

void setUpSideWindow(QWidget *window, const char *objectName, const QString &caption,
                     QSize clientSize, bool toolFrame)
{
    window->setObjectName(QString::fromLatin1(objectName));
    window->setWindowFlags((toolFrame ? Qt::Tool : Qt::Dialog) | Qt::CustomizeWindowHint
                           | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(caption);
    window->setFixedSize(clientSize);
    exposeAsWindow(window);
    new EscapeCloses(window);
    new SideWindowShortcuts(window);
}

void showCentred(QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
    window->show();
}

void bringForward(QWidget *window)
{
    window->raise();
    window->activateWindow();
}

void followAlwaysOnTop(QWidget *window, const SideWindowPlace &place)
{
    if (place.alwaysOnTop->isChecked())
        SetStayOnTop(window, 1);
}

void openSideWindow(QWidget *window, const SideWindowPlace &place, QWidget *focus)
{
    followAlwaysOnTop(window, place);
    showCentred(window);
    bringForward(window);
    focus->setFocus();
}
