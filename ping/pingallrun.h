#pragma once

#include "net/serverprobe.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

class Main;

// One "ping all": every entry from the first to the last, many echoes out at
// once, each entry's text written in list order exactly as a run that pinged
// one server after the other would write it. The list may change meanwhile:
// an entry added is pinged too; one whose place now holds another server is
// pinged again; a place that no longer exists, or an address the engine
// rejects, ends the run with its error box once the entries before it are
// written. The run ends with the window, and deletes itself when it ends.
class PingAllRun : public QObject
{
    Q_OBJECT
public:
    // Echoes out at once.
    static constexpr int kInFlight = 256;

    PingAllRun(Main &main, ServerProbe &probe);
    void start();

private:
    struct Echo {
        QString address;
        quint64 measurement = 0;
        bool rejected = false;
        std::optional<Measurement> measured;
    };

    // Sends what it may and writes what it can; runs again when a write
    // finds another server in its place.
    void step();
    void send();
    void write();
    void answered(int row, quint64 measurement, const Measurement &measured);
    bool moreToSend() const;
    void fail();
    void end();

    Main &m_main;
    ServerProbe &m_probe;
    QList<Echo> m_echoes; // by row: the echoes sent so far, from the first entry on
    int m_written = 0;    // entries written so far
    int m_inFlight = 0;
    bool m_stepping = false;
    bool m_again = false;
    bool m_ended = false;
    QTimer m_pacer;
};
