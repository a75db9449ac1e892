#pragma once

#include "base/pacing.h"
#include "net/serverprobe.h"
#include "ping/pingparts.h"
#include "run/serverlistmodel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>
#include <optional>

// One "ping all": every entry from the first to the last, the echoes sent as
// fast as the pacer allows with no limit on those out at once (a silent
// server costs its own deadline, and holds up no other), each entry's text
// written in list order exactly as a run that pinged one server after the
// other would write it. Each server's status is asked for its row's note
// once its echo is out, at the same pace, in the time the echoes leave. The
// list may change meanwhile: an entry added is pinged too; one whose place
// now holds another server is pinged again; a place that no longer exists,
// or an address the engine rejects, ends the run with its error box once the
// entries before it are written. The run ends with the window, or once every
// ping is written and every status asked, and deletes itself when it ends.
class PingAllRun : public QObject
{
    Q_OBJECT
public:
    PingAllRun(const PingParts &parts, QObject *parent);
    void start();

private:
    // What the run keeps of an entry until its text is written and its status
    // asked: little, as a run may hold thousands of them.
    struct Echo {
        ServerListModel::EntryKey entry; // the entry measured in this place
        quint32 measurement = 0; // the measurement's number, counted from the run's first
        qint16 roundTrip = -1;   // the ping column's time (under the one-second deadlines); -1 for no answer
        enum : quint8 { Out, Measured, Rejected } state = Out;
    };
    static_assert(sizeof(Echo) <= 12);

    // Sends what the pacer allows and writes what it can in a slice; runs
    // again when a write finds another server in its place.
    void step();
    void send();
    void ask(bool all);
    void write();
    void answered(int row, quint64 measurement, const Measurement &measured);
    bool moreToSend() const;
    bool sliceIsSpent();
    // The entries whose echo was sent, from the first on.
    qsizetype sent() const { return m_firstKept + qsizetype(m_window.size()); }
    Echo &echoAt(qsizetype row) { return m_window[size_t(row - m_firstKept)]; }
    void forgetDone();
    void fail();
    void end();

    PingParts m_parts;
    ServerListModel &m_servers;
    // The echoes sent and not yet done with (written and asked), by row from
    // m_firstKept on: a run of 100,000 keeps only those between.
    std::deque<Echo> m_window;
    qsizetype m_firstKept = 0;
    quint64 m_firstMeasurement = 0; // the numbers of the run's measurements count from here
    qsizetype m_written = 0; // entries written so far
    qsizetype m_asked = 0; // entries whose status was asked, from the first on
    bool m_pinged = false; // every entry's ping is written
    SendPace m_pace;
    SendPace m_askPace;
    bool m_stepping = false;
    bool m_again = false;
    bool m_moreToWrite = false; // the last write ran out of its slice
    bool m_inSlice = false;     // this pass of the event loop has begun its slice
    std::chrono::steady_clock::time_point m_sliceEnd;
    bool m_ended = false;
    QTimer m_pacer;
};
