#pragma once

#include <QList>

class QAction;
class QWidget;

// A menu item's shortcut that a text field would take for itself (Ctrl+A
// selects a field's text) goes to the menu item while the field has the focus.
void keepShortcutFromFields(QAction *item, const QList<QWidget *> &fields);
