/*
 * Gives screen readers more than the widgets tell by themselves. exposeAsWindow marks a widget
 * with a property, and the accessibility factory reports the marked ones as windows; nameByCaption
 * ties a hidden label to a control as its buddy.
 */
#include "ui/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QWidget>

namespace {

const char *const kWindowProperty = "vextoAccessibleWindow";

QAccessibleInterface *accessibleFor(const QString &className, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    // Asked once per class of the object's ancestry: answer for its own class only.
    if (!widget || className != QLatin1String(object->metaObject()->className())
        || !widget->property(kWindowProperty).toBool())
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Window);
}

} // namespace

void exposeAsWindow(QWidget *window)
{
    static const bool installed = [] {
        // The static's initialiser runs once, so the factory is installed once however many
        // windows are marked.
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    Q_UNUSED(installed);
    window->setProperty(kWindowProperty, true);
}

void nameByCaption(QWidget *control, const QString &caption)
{
    auto *label = new QLabel(caption, control->parentWidget());
    label->setObjectName(control->objectName() + QStringLiteral("Caption"));
    label->setBuddy(control);
    label->hide();
}
