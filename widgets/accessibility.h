#pragma once

#include <QString>

class QAction;
class QComboBox;
class QLabel;
class QWidget;

// What screen readers are told beyond the widgets' defaults.

// A side window is a window to a screen reader ("frame"), not a plain panel.
void exposeAsWindow(QWidget *window);

// A graph is a chart to a screen reader, which reads its name and description.
void exposeAsChart(QWidget *chart);

// A menu item with a check mark tells a screen reader whether it is ticked,
// and that it changed as it is pressed: "always on top check box not
// checked.", then "checked." (see MenuOfToggles). Its menu must show it.
void exposeAsToggle(QAction *item);

// Names a control whose design shows no caption beside it the way Qt names a
// control with one: an invisible label with the caption as its buddy, so that
// a screen reader hears the caption and the control's own text or current
// entry ("game, quake2").
void nameByCaption(QWidget *control, const QString &caption);

// Tells a screen reader a drop-down's entry. Qt 6.4 gives a drop-down no
// selection that AT-SPI reads, and Orca reads none of its entries: it says
// "game combo box." and nothing on Up and Down. So the entry is also the
// drop-down's description, which Orca reads on focus ("game combo box.
// quake2."), and a change made while it has the focus moves the screen
// reader's focus to the new entry of its list, which Orca speaks ("q3test.").
void speakEntries(QComboBox *box);

// A window's line of state, a status bar to a screen reader; its name is
// its text, or, while it shows none, its accessible name.
void exposeAsStatusBar(QLabel *line);

// Has a screen reader present the control now, while the keyboard's focus
// stays where it is: Qt 6.4's bridge carries no announcement, and Orca
// speaks what the focus moves to ("3 servers found, 2 answered status bar.").
// The next move of the keyboard's focus takes the screen reader along.
// Where the control's window is not yet active (it opens, and the desktop
// has still to give it the focus), the control is presented once it is,
// after what takes the focus there: Orca speaks only the active window.
void announce(QWidget *control);
