#pragma once

#include "base/olecolor.h"

class QWidget;

// The text and background colours of a control, kept on the control in the
// stored form, so that a system colour is written back as the same system
// colour. A control that was never recoloured has the system colours.
OleColor foreColour(const QWidget *control);
OleColor backColour(const QWidget *control);
void setForeColour(QWidget *control, OleColor colour);
void setBackColour(QWidget *control, OleColor colour);
