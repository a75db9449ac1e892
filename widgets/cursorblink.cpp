/*
 * Filters the whole application's events and stops the text cursor's blinking when a single-shot
 * timer runs out. A key, click, wheel turn or input method event restores the flash time saved at
 * construction and starts the timer afresh.
 */
#include "widgets/cursorblink.h"

#include <QApplication>
#include <QEvent>
#include <QStyleHints>

CursorBlinkTimeout::CursorBlinkTimeout(QObject *parent, std::chrono::milliseconds quietAfter)
    : QObject(parent), m_flashTime(QGuiApplication::styleHints()->cursorFlashTime())
{
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(quietAfter);
    connect(&m_quiet, &QTimer::timeout, this, [this] { blink(0); });
    qApp->installEventFilter(this);
    m_quiet.start();
}

CursorBlinkTimeout::~CursorBlinkTimeout()
{
    blink(m_flashTime);
}

bool CursorBlinkTimeout::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::InputMethod:
        blink(m_flashTime);
        m_quiet.start();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void CursorBlinkTimeout::blink(int flashTime)
{
    // Each key press comes through here, so an unchanged rate is not set again.
    if (QApplication::cursorFlashTime() != flashTime)
        QApplication::setCursorFlashTime(flashTime);
}
