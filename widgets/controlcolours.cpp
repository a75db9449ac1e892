/*
 * Keeps a control's text and background colours as dynamic properties in their stored form, and
 * shows them through its palette. A setter writes the property first, then resolves the colour to
 * a QColor and recolours; a getter reads the property alone. Since a system colour is resolved
 * only in the setter, a later change of the application's palette shows once the colour is set
 * again.
 */
#include "widgets/controlcolours.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace {

const char *const kForeProperty = "vextoForeColour";
const char *const kBackProperty = "vextoBackColour";

// The palette role that stands for a numbered system colour.
QPalette::ColorRole systemColourRole(int index, QPalette::ColorRole fallback)
{
    // Index 5 gives Base and 13 gives Highlight; a number without a case, such as 6, takes the
    // caller's fallback: Text from setForeColour, Base from setBackColour.
    switch (index) {
    case 1: case 4: case 10: case 11: return QPalette::Window;
    case 2: case 13: return QPalette::Highlight;
    case 5: return QPalette::Base;
    case 7: case 19: return QPalette::WindowText;
    case 8: return QPalette::Text;
    case 9: case 14: return QPalette::HighlightedText;
    case 12: case 16: return QPalette::Dark;
    case 15: return QPalette::Button;
    case 17: return QPalette::PlaceholderText;
    case 18: return QPalette::ButtonText;
    case 20: return QPalette::Light;
    case 3: case 21: return QPalette::Shadow;
    case 22: return QPalette::Midlight;
    case 23: return QPalette::ToolTipText;
    case 24: return QPalette::ToolTipBase;
    default: return fallback;
    }
}

QColor resolve(OleColor colour, QPalette::ColorRole fallback)
{
    if (isSystemColour(colour))
        return QApplication::palette().color(systemColourRole(systemColourIndex(colour), fallback));
    return QColor(redOf(colour), greenOf(colour), blueOf(colour));
}

OleColor storedColour(const QWidget *control, const char *property, OleColor systemDefault)
{
    // An invalid variant means the property was never set, so a stored 0 still counts as a colour.
    const QVariant stored = control->property(property);
    return stored.isValid() ? OleColor(stored.toInt()) : systemDefault;
}

void recolour(QWidget *control, std::initializer_list<QPalette::ColorRole> roles, const QColor &colour)
{
    // Starting from the control's present palette keeps its other roles, so text and background
    // can be set in either order. setColor without a group covers the disabled and inactive states
    // too.
    QPalette palette = control->palette();
    for (QPalette::ColorRole role : roles)
        palette.setColor(role, colour);
    control->setPalette(palette);
    // A list view paints its rows on its viewport.
    if (auto *view = qobject_cast<QAbstractItemView *>(control))
        view->viewport()->setPalette(palette);
}

} // namespace

OleColor foreColour(const QWidget *control)
{
    return storedColour(control, kForeProperty, kWindowText);
}

OleColor backColour(const QWidget *control)
{
    return storedColour(control, kBackProperty, kWindowBackground);
}

void setForeColour(QWidget *control, OleColor colour)
{
    control->setProperty(kForeProperty, colour);
    recolour(control, {QPalette::Text, QPalette::WindowText, QPalette::ButtonText},
             resolve(colour, QPalette::Text));
}

void setBackColour(QWidget *control, OleColor colour)
{
    control->setProperty(kBackProperty, colour);
    recolour(control, {QPalette::Base, QPalette::Button, QPalette::Window}, resolve(colour, QPalette::Base));
}
