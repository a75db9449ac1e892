#include "widgets/accessibility.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// The role a plain widget is given: a side window, a graph.
const char *const kRoleProperty = "vextoAccessibleRole";
const char *const kTogglesProperty = "vextoAccessibleToggles";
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

// A menu that holds toggles, as a screen reader reads it. Qt 6.4's bridge
// carries no "checkable" state and no check menu item role, and Orca speaks
// a toggle's change only of a check box or check menu item; but Qt's own menu
// finds among its children only those of the menu item role (another's index
// is -1, and Orca takes the item for gone). So such a menu is ours: its
// children are its actions, a toggle a check box ("always on top check box
// not checked."), whose change Orca speaks as it is pressed ("checked").
class MenuOfToggles : public QAccessibleWidget
{
public:
    explicit MenuOfToggles(QMenu *menu) : QAccessibleWidget(menu, QAccessible::PopupMenu) {}

    int childCount() const override { return int(menu()->actions().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QAction *> actions = menu()->actions();
        return index >= 0 && index < actions.size() ? QAccessible::queryAccessibleInterface(actions.at(index))
                                                    : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child ? int(menu()->actions().indexOf(qobject_cast<QAction *>(child->object()))) : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        QAction *shown = menu()->actionAt(menu()->mapFromGlobal(QPoint(x, y)));
        return shown ? QAccessible::queryAccessibleInterface(shown) : nullptr;
    }
    QAccessibleInterface *parent() const override
    {
        // The item that opens it, as its menu bar or menu gave it.
        QAction *opener = menu()->menuAction();
        if (QAccessibleInterface *item = QAccessible::queryAccessibleInterface(opener); item && item->isValid())
            return item;
        return QAccessibleWidget::parent();
    }
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return QString(menu()->title()).remove(u'&');
        return QAccessibleWidget::text(kind);
    }

private:
    QMenu *menu() const { return static_cast<QMenu *>(widget()); }
};

// An item of a menu of toggles: a toggle, a plain item, a submenu's item or
// a separator. It can be pressed as Qt's own menu items can.
class MenuEntry : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    MenuEntry(QAction *item, QMenu *menu) : m_item(item), m_menu(menu) {}

    bool isValid() const override { return m_item && m_menu; }
    QObject *object() const override { return m_item; }
    QWindow *window() const override { return m_menu ? m_menu->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_menu); }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 && m_item->menu() ? QAccessible::queryAccessibleInterface(m_item->menu()) : nullptr;
    }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    int childCount() const override { return m_item->menu() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && m_item->menu() && child->object() == m_item->menu() ? 0 : -1;
    }
    void setText(QAccessible::Text, const QString &) override {}

    QAccessible::Role role() const override
    {
        if (m_item->isSeparator())
            return QAccessible::Separator;
        return m_item->isCheckable() ? QAccessible::CheckBox : QAccessible::MenuItem;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return QString(m_item->text()).remove(u'&');
        if (kind == QAccessible::Accelerator)
            return m_item->shortcut().toString(QKeySequence::NativeText);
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
        state.checkable = m_item->isCheckable();
        state.checked = m_item->isChecked();
        state.disabled = !m_item->isEnabled();
        state.invisible = !m_menu->isVisible() || !m_item->isVisible();
        state.focused = m_menu->activeAction() == m_item;
        state.focusable = !m_item->isSeparator();
        state.hasPopup = m_item->menu() != nullptr;
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        if (m_item->isSeparator() || !m_item->isEnabled())
            return {};
        if (m_item->menu())
            return {showMenuAction()};
        return m_item->isCheckable() ? QStringList{pressAction(), toggleAction()} : QStringList{pressAction()};
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    void doAction(const QString &action) override
    {
        if (!actionNames().contains(action))
            return;
        if (m_item->menu())
            m_menu->setActiveAction(m_item); // opens the submenu
        else
            m_item->trigger();
    }

private:
    QPointer<QAction> m_item;
    QPointer<QMenu> m_menu;
};

// The menu that shows an item (not the one the item opens).
QMenu *menuOf(QAction *item)
{
    for (QObject *shower : item->associatedObjects()) {
        if (auto *menu = qobject_cast<QMenu *>(shower); menu && menu != item->menu())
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
        QMenu *menu = menuOf(item);
        return menu && menu->property(kTogglesProperty).toBool() ? new MenuEntry(item, menu) : nullptr;
    }
    if (auto *menu = qobject_cast<QMenu *>(object); menu && menu->property(kTogglesProperty).toBool())
        return new MenuOfToggles(menu);
    if (auto *line = qobject_cast<QLabel *>(object); line && line->property(kStatusBarProperty).toBool())
        return new StatusLine(line);
    auto *widget = qobject_cast<QWidget *>(object);
    const QVariant role = widget ? widget->property(kRoleProperty) : QVariant();
    if (!role.isValid())
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Role(role.toInt()));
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
    window->setProperty(kRoleProperty, int(QAccessible::Window));
}

void exposeAsChart(QWidget *chart)
{
    installFactory();
    chart->setProperty(kRoleProperty, int(QAccessible::Chart));
}

void exposeAsToggle(QAction *item)
{
    installFactory();
    if (QMenu *menu = menuOf(item))
        menu->setProperty(kTogglesProperty, true);
    // Pressed, the item stays Orca's focus while its menu closes: Qt's menu
    // tells no change of its state, and Orca speaks one.
    QObject::connect(item, &QAction::toggled, item, [item] {
        QAccessible::State checked;
        checked.checked = true;
        QAccessibleStateChangeEvent change(item, checked);
        QAccessible::updateAccessibility(&change);
    });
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

namespace {

void presentNow(QWidget *control)
{
    QAccessibleEvent shown(control, QAccessible::Focus);
    QAccessible::updateAccessibility(&shown);
}

// Presents a control once its window becomes active, then forgets it; the
// control announced last, where there were several.
class PresentOnActivation : public QObject
{
public:
    explicit PresentOnActivation(QWidget *control) : QObject(control->window()), m_control(control)
    {
        control->window()->installEventFilter(this);
    }

    void present(QWidget *control) { m_control = control; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::WindowActivate) {
            // After the focus the activation gives, within the window.
            QTimer::singleShot(0, m_control, [control = m_control] {
                if (control)
                    presentNow(control);
            });
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> m_control;
};

} // namespace

void announce(QWidget *control)
{
    if (control->window()->isActiveWindow() || !control->window()->isVisible()) {
        presentNow(control);
        return;
    }
    for (QObject *child : control->window()->children()) {
        if (auto *waiting = dynamic_cast<PresentOnActivation *>(child)) {
            waiting->present(control);
            return;
        }
    }
    new PresentOnActivation(control);
}
