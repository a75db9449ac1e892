#pragma once

class QComboBox;
class QWidget;

// What screen readers are told beyond the widgets' defaults.

// A side window is a window to a screen reader ("frame"), not a plain panel.
void exposeAsWindow(QWidget *window);

// On Linux a drop-down list reports its current entry as its name; this one
// reports its accessible name, with the entry as its value.
void exposeNamedComboBox(QComboBox *box);
