#pragma once

#include "run/desktop.h"
#include "widgets/modalboxrule.h"

class QAction;
class QWidget;
struct RunState;

// The message boxes of the main window: shown over it, and answered as
// cancelled without being shown when nobody can answer them.
class WindowBoxes
{
public:
    WindowBoxes(Desktop &desktop, QWidget *window, const QAction *alwaysOnTop, const RunState &run);

    // A message box, shown as it is.
    BoxAnswer message(const MessageBoxSpec &box);
    // A message box shown with the window out of the top-most band.
    BoxAnswer messageUnderRule(const MessageBoxSpec &box);
    // Keeps the window out of the top-most band while the result lives.
    ModalBoxRule leaveTopMostBand();

private:
    Desktop &m_desktop;
    QWidget *m_window;
    const QAction *m_alwaysOnTop;
    const RunState &m_run;
};
