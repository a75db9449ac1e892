#include "widgets/programicon.h"

QIcon programIcon()
{
    // Loaded once; the sizes a tray and a taskbar ask for, Qt scales the rest.
    static const QIcon icon = [] {
        QIcon sizes;
        for (int size : {16, 24, 32, 48})
            sizes.addFile(QStringLiteral(":/vexto/icons/vexto-%1.png").arg(size), QSize(size, size));
        return sizes;
    }();
    return icon;
}
