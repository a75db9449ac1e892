#include "widgets/accessibility.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

const char *const kWindowProperty = "vextoAccessibleWindow";
const char *const kToggleProperty = "vextoAccessibleToggle";
const char *const kStatusBarProperty = "vextoAccessibleStatusBar";

// A line of state, as a status bar.
class StatusLine : public QAccessibleWidget
{
public:
    explicit StatusLine(QLabel *line) : QAccessibleWidget(line, QAccessible::StatusBar) {}

    QString text(QAccessible::Text kind) const override
    {
        const QString shown = static_cast<QLabel *>(widget())->text();
        if (kind == QAccessible::Name && !shown.isEmpty())
            return shown;
        return QAccessibleWidget::text(kind);
    }
};

// A menu item with a check mark, as a screen reader reads it. The desktop's
// bridge carries a "checked" state but no "checkable" one, so a plain menu
// item that is off would read as no toggle at all; and Orca finds a menu's
// item by the menu's index of it, which Qt's menu gives only a child of the
// menu item role (another role has index -1, and Orca takes the item for
// gone). So it is a menu item: Orca says "always on top checked." of one
// that is on, from its state; one that is off is described as "not checked",
// which Orca speaks after its name. It is the menu's child and can be pressed
// as Qt's own menu items can.
class ToggleMenuItem : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    ToggleMenuItem(QAction *item, QMenu *menu) : m_item(item), m_menu(menu) {}

    bool isValid() const override { return m_item && m_menu; }
    QObject *object() const override { return m_item; }
    QWindow *window() const override { return m_menu ? m_menu->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_menu); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    void setText(QAccessible::Text, const QString &) override {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return QString(m_item->text()).remove(u'&');
        if (kind == QAccessible::Accelerator)
            return m_item->shortcut().toString(QKeySequence::NativeText);
        if (kind == QAccessible::Description) // Orca says "checked" itself, after the name
            return m_item->isChecked() ? QString() : QStringLiteral("not checked");
        return {};
    }

    QRect rect() const override
    {
        if (!m_menu->isVisible())
            return {};
        const QRect place = m_menu->actionGeometry(m_item);
        return {m_menu->mapToGlobal(place.topLeft()), place.size()};
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.checkable = true;
        state.checked = m_item->isChecked();
        state.disabled = !m_item->isEnabled();
        state.invisible = !m_menu->isVisible();
        state.focused = m_menu->activeAction() == m_item;
        state.focusable = true;
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction(), toggleAction()}; }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    void doAction(const QString &action) override
    {
        if (m_item->isEnabled() && (action == pressAction() || action == toggleAction()))
            m_item->trigger();
    }

private:
    QPointer<QAction> m_item;
    QPointer<QMenu> m_menu;
};

// The menu that shows a toggle item.
QMenu *menuOf(QAction *item)
{
    for (QObject *shower : item->associatedObjects()) {
        if (auto *menu = qobject_cast<QMenu *>(shower))
            return menu;
    }
    return nullptr;
}

QAccessibleInterface *accessibleFor(const QString &className, QObject *object)
{
    // Asked once per class of the object's ancestry: answer for its own class only.
    if (!object || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    if (auto *item = qobject_cast<QAction *>(object)) {
        QMenu *menu = item->property(kToggleProperty).toBool() ? menuOf(item) : nullptr;
        return menu ? new ToggleMenuItem(item, menu) : nullptr;
    }
    if (auto *line = qobject_cast<QLabel *>(object); line && line->property(kStatusBarProperty).toBool())
        return new StatusLine(line);
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget || !widget->property(kWindowProperty).toBool())
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Window);
}

void installFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

void exposeAsWindow(QWidget *window)
{
    installFactory();
    window->setProperty(kWindowProperty, true);
}

void exposeAsToggle(QAction *item)
{
    installFactory();
    item->setProperty(kToggleProperty, true);
}

void nameByCaption(QWidget *control, const QString &caption)
{
    auto *label = new QLabel(caption, control->parentWidget());
    label->setObjectName(control->objectName() + QStringLiteral("Caption"));
    label->setBuddy(control);
    label->hide();
}

void speakEntries(QComboBox *box)
{
    const auto describe = [box](int index) {
        box->setAccessibleDescription(box->currentText());
        if (!box->hasFocus() || index < 0 || box->view()->isVisible())
            return; // an open list tells its own moves
        QAccessibleEvent entry(box->view(), QAccessible::Focus);
        entry.setChild(index);
        QAccessible::updateAccessibility(&entry);
    };
    describe(-1); // the entry it starts on, told nothing
    QObject::connect(box, &QComboBox::currentIndexChanged, box, describe);
}

void exposeAsStatusBar(QLabel *line)
{
    installFactory();
    line->setProperty(kStatusBarProperty, true);
}

void announce(QWidget *control)
{
    QAccessibleEvent shown(control, QAccessible::Focus);
    QAccessible::updateAccessibility(&shown);
}
