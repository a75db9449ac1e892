#pragma once

#include "ping/pingparts.h"

#include <QList>
#include <QObject>
#include <QTimer>

class SettingsFile;

// "refresh every": the list asked again by itself, echo and status, as ping
// all asks it but quietly (no progress bar steps, no box), every 1, 5 or 15
// minutes. One timer for the rounds: nothing wakes the program between them.
class ListRefresher : public QObject
{
    Q_OBJECT
public:
    static const QList<int> kChoices; // in minutes; 0 is off

    // The parts' progress bar and boxes are not used. A minute lasts
    // msPerMinute: tests make it short.
    ListRefresher(const PingParts &parts, SettingsFile &settings, QObject *parent, int msPerMinute = 60 * 1000);

    int minutes() const { return m_minutes; }
    // Starts (or stops, for 0) the rounds, and keeps the choice in the settings.
    void setMinutes(int minutes);
    // The choice the settings keep, for the run's start; a value that is none of kChoices is off.
    void restore();

signals:
    void roundStarted();

private:
    void apply(int minutes);
    void round();

    PingParts m_parts;
    SettingsFile &m_settings;
    QTimer m_rounds;
    int m_minutes = 0;
    int m_msPerMinute;
};
