/*
 * Runs the file and colour dialogs through the Desktop interface, with the members as both their
 * starting values and their memory. Open and save share one file name, so the save dialog starts
 * from the file opened last.
 */
#include "run/commondialog.h"

#include "run/desktop.h"

// "*" stands where Windows wrote "*.*": on Linux "*.*" would hide names without a dot.
const QStringList CommonDialog::kFileTypes{
    QStringLiteral("vexto files (*.vxt)"), QStringLiteral("text files (*.txt)"),
    QStringLiteral("documents (*.doc)"), QStringLiteral("all files (*)")};
const QString CommonDialog::kDefaultExtension = QStringLiteral("vxt");

CommonDialog::CommonDialog(Desktop &desktop, QWidget *owner) : m_desktop(desktop), m_owner(owner)
{
}

QString CommonDialog::keepChosen(const QString &chosen)
{
    // Cancelling returns "" to the caller but keeps the last path for the next dialog.
    if (!chosen.isEmpty())
        fileName = chosen;
    return chosen;
}

QString CommonDialog::showOpen()
{
    return keepChosen(m_desktop.chooseOpenFile(m_owner, {title, fileName, kFileTypes, kDefaultExtension}));
}

QString CommonDialog::showSave()
{
    return keepChosen(m_desktop.chooseSaveFile(m_owner, {title, fileName, kFileTypes, kDefaultExtension}));
}

std::optional<OleColor> CommonDialog::showColor()
{
    const QColor initial(redOf(colour), greenOf(colour), blueOf(colour));
    const std::optional<QColor> chosen = m_desktop.chooseColour(m_owner, initial);
    // After a cancel the next dialog starts from the same colour again.
    if (!chosen)
        return std::nullopt;
    colour = rgbColour(chosen->red(), chosen->green(), chosen->blue());
    return colour;
}
