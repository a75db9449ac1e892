/*
 * Shows message boxes over one window through the desktop, or answers Cancel without showing any
 * while the run cannot ask.
 */
#include "widgets/windowboxes.h"

#include "run/runstate.h"

WindowBoxes::WindowBoxes(Desktop &desktop, QWidget *window, const QAction *alwaysOnTop, const RunState &run)
    : m_desktop(desktop), m_window(window), m_alwaysOnTop(alwaysOnTop), m_run(run)
{
}

BoxAnswer WindowBoxes::message(const MessageBoxSpec &box)
{
    if (!m_run.canAsk)
        return BoxAnswer::Cancel;
    return m_desktop.showMessage(m_window, box);
}

BoxAnswer WindowBoxes::messageUnderRule(const MessageBoxSpec &box)
{
    // Held in a named variable so that it lasts until the box is answered.
    const ModalBoxRule rule = leaveTopMostBand();
    return message(box);
}

ModalBoxRule WindowBoxes::leaveTopMostBand()
{
    return ModalBoxRule(m_window, m_alwaysOnTop);
}
