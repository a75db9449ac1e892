#pragma once

#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

// Helpers for tests that feed vexto hostile outside text.

// What a tool tip shows of its text: rich text rendered to its letters, plain
// text as it is.
QString toolTipAsShown(const QString &tip);

// A FIFO that records whether anything opened it for reading. A program that
// takes "<img src=FIFO>" for markup blocks in open(); a watcher thread then
// opens the other end, which records the fault and lets the program go on.
class FifoWatch
{
public:
    FifoWatch();
    ~FifoWatch();

    QString path() const { return m_path; }
    // An image tag that names the FIFO: markup that would open it.
    QString imageTag() const { return QStringLiteral("<img src=\"%1\">").arg(m_path); }
    bool wasOpened() const { return m_opened; }

private:
    QTemporaryDir m_directory;
    QString m_path;
    std::atomic_bool m_opened = false;
    std::atomic_bool m_stop = false;
    std::thread m_watcher;
};
