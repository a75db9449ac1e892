/*
 * Clears the window's stay-on-top state on construction; the destructor reads the action afresh,
 * so a tick changed meanwhile counts.
 */
#include "widgets/modalboxrule.h"

#include "widgets/stayontop.h"

#include <QAction>

ModalBoxRule::ModalBoxRule(QWidget *window, const QAction *alwaysOnTop)
    : m_window(window), m_alwaysOnTop(alwaysOnTop)
{
    SetStayOnTop(m_window, 0);
}

ModalBoxRule::~ModalBoxRule()
{
    if (m_alwaysOnTop->isChecked())
        SetStayOnTop(m_window, 1);
}
