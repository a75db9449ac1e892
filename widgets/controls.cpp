/*
 * Makes a push button through place(), then gives it its font and caption.
 */
#include "widgets/controls.h"

#include "widgets/fonts.h"

#include <QPushButton>

QPushButton *button(QWidget *parent, const QString &name, QRect geometry, const QString &caption)
{
    auto *push = place<QPushButton>(parent, name, geometry);
    push->setFont(arialFont(8.25));
    push->setText(caption);
    return push;
}
