#pragma once

#include "base/olecolor.h"

#include <QString>
#include <QStringList>

#include <optional>

class Desktop;
class QWidget;

// The one file and colour dialog of the main window. It keeps its title,
// file name and colour from one use to the next.
class CommonDialog
{
public:
    CommonDialog(Desktop &desktop, QWidget *owner);

    static const QStringList kFileTypes;
    static const QString kDefaultExtension;

    QString title;
    QString fileName; // a full path
    OleColor colour = 0;

    // The chosen path, which the file name then keeps; "" when cancelled.
    QString showOpen();
    QString showSave();
    // The chosen colour, which the dialog then keeps; nothing when cancelled.
    std::optional<OleColor> showColor();

private:
    QString keepChosen(const QString &chosen);

    Desktop &m_desktop;
    QWidget *m_owner;
};
