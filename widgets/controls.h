#pragma once

#include <QRect>
#include <QString>

class QPushButton;
class QWidget;

// The windows' controls stand where the design puts them, by name.

template<typename Control>
Control *place(QWidget *parent, const QString &name, QRect geometry)
{
    auto *control = new Control(parent);
    control->setObjectName(name);
    control->setGeometry(geometry);
    return control;
}

// A push button with its caption, in the design's Arial 8.25 pt.
QPushButton *button(QWidget *parent, const QString &name, QRect geometry, const QString &caption);
