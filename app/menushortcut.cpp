/*
 * Filters ShortcutOverride events on chosen fields, so that one menu item's key combination
 * reaches the menu and not the field.
 */
#include "app/menushortcut.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

class ShortcutKeeper : public QObject
{
public:
    // The item owns the keeper, so m_item stays valid for the keeper's whole life, and Qt drops a
    // destroyed filter from the fields.
    explicit ShortcutKeeper(QAction *item) : QObject(item), m_item(item) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A shortcut override that nobody accepts lets the shortcut run.
        if (event->type() == QEvent::ShortcutOverride
            && QKeySequence(static_cast<QKeyEvent *>(event)->keyCombination()) == m_item->shortcut())
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    QAction *m_item;
};

} // namespace

void keepShortcutFromFields(QAction *item, const QList<QWidget *> &fields)
{
    auto *keeper = new ShortcutKeeper(item);
    for (QWidget *field : fields)
        field->installEventFilter(keeper);
}
