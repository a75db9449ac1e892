#include "ui/colourcommands.h"

#include "app/mainwindow.h"
#include "widgets/controlcolours.h"

#include <QAction>
#include <QTableView>

namespace {

using SetColour = void (*)(QWidget *, OleColor);

// A cancelled dialog changes nothing.
void recolourList(Main &main, SetColour setColour)
{
    if (const std::optional<OleColor> colour = main.CommonDialog1.showColor())
        setColour(main.ui.ListView1, *colour);
}

void recolourEntries(Main &main, SetColour setColour)
{
    const std::optional<OleColor> colour = main.CommonDialog1.showColor();
    if (!colour)
        return;
    int progress = 0;
    for (QWidget *control : main.entryControls()) {
        setColour(control, *colour);
        main.setProgress(progress += 25);
    }
    main.setProgress(0);
}

} // namespace

void ConnectColourCommands(Main &main)
{
    const MainUi &ui = main.ui;
    const auto command = [&main](QAction *action, void (*recolour)(Main &, SetColour), SetColour setColour) {
        QObject::connect(action, &QAction::triggered, &main,
                         [&main, recolour, setColour] { recolour(main, setColour); });
    };
    command(ui.mnuforegroundcolor, recolourList, setForeColour);
    command(ui.mnubackgroundcolor, recolourList, setBackColour);
    command(ui.mnuforeground2, recolourEntries, setForeColour);
    command(ui.mnuback2, recolourEntries, setBackColour);
}
