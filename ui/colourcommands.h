#pragma once

#include "base/olecolor.h"
#include "widgets/progress.h"

#include <QList>

class CommonDialog;
class QWidget;

// The four colour commands of the options menu: the list's text and
// background, and those of the entry controls, each chosen in the colour
// dialog; a cancelled dialog changes nothing.
class ColourCommands
{
public:
    ColourCommands(CommonDialog &dialog, QWidget *list, QList<QWidget *> entryControls, Progress progress);

    void listText();
    void listBackground();
    void entryText();
    void entryBackground();

private:
    using SetColour = void (*)(QWidget *, OleColor);
    void recolourList(SetColour setColour);
    void recolourEntries(SetColour setColour);

    CommonDialog &m_dialog;
    QWidget *m_list;
    QList<QWidget *> m_entryControls;
    Progress m_progress;
};
