#include "app/optiontoggles.h"

#include "app/mainwindow.h"
#include "widgets/stayontop.h"

#include <QAction>

namespace {

// Switching one of the pair on switches the other off; switching it off leaves the other.
void makeExclusivePair(QAction *one, QAction *other)
{
    QObject::connect(one, &QAction::triggered, other, [other](bool on) {
        if (on)
            other->setChecked(false);
    });
}

} // namespace

void ConnectOptionToggles(Main &main)
{
    // The check marks flip themselves: the options are checkable actions.
    const MainUi &ui = main.ui;
    QObject::connect(ui.mnualwaysontop, &QAction::triggered, &main,
                     [&main](bool on) { SetStayOnTop(&main, on ? 1 : 0); });
    QObject::connect(ui.mnulistlines, &QAction::triggered, &main,
                     [&main](bool on) { main.setGridLines(on); });
    QObject::connect(ui.mnuhighserve, &QAction::triggered, &main,
                     [&main](bool on) { main.setFullRowSelect(!on); });
    makeExclusivePair(ui.mnuclosecon, ui.mnuminiconnect);
    makeExclusivePair(ui.mnuminiconnect, ui.mnuclosecon);
}
