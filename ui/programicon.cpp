/*
 * Builds the program's icon from PNG resources, one file per listed size.
 */
#include "ui/programicon.h"

QIcon programIcon()
{
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/vexto/icons/vexto-%1.png").arg(size), QSize(size, size));
    return icon;
}
