/*
 * Asks for a colour in the common dialog and applies it to the list or to the entry controls. The
 * public commands differ only in the target and in the setter, text or background, that they pass
 * to the shared recolour methods.
 */
#include "ui/colourcommands.h"

#include "run/commondialog.h"
#include "widgets/controlcolours.h"

ColourCommands::ColourCommands(CommonDialog &dialog, QWidget *list, QList<QWidget *> entryControls, Progress progress)
    : m_dialog(dialog), m_list(list), m_entryControls(std::move(entryControls)), m_progress(progress)
{
}

void ColourCommands::listText()
{
    recolourList(setForeColour);
}

void ColourCommands::listBackground()
{
    recolourList(setBackColour);
}

void ColourCommands::entryText()
{
    recolourEntries(setForeColour);
}

void ColourCommands::entryBackground()
{
    recolourEntries(setBackColour);
}

void ColourCommands::recolourList(SetColour setColour)
{
    if (const std::optional<OleColor> colour = m_dialog.showColor())
        setColour(m_list, *colour);
}

void ColourCommands::recolourEntries(SetColour setColour)
{
    const std::optional<OleColor> colour = m_dialog.showColor();
    if (!colour)
        return;
    // Each control adds 25, so four controls take the bar through 25, 50, 75 and 100 before it
    // returns to 0.
    int progress = 0;
    for (QWidget *control : m_entryControls) {
        setColour(control, *colour);
        m_progress.set(progress += 25);
    }
    m_progress.set(0);
}
