#include "support/outsidetext.h"

#include <QTextDocument>

#include <chrono>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString toolTipAsShown(const QString &tip)
{
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

FifoWatch::FifoWatch() : m_path(m_directory.filePath(QStringLiteral("fifo")))
{
    const QByteArray path = m_path.toLocal8Bit();
    if (mkfifo(path.constData(), 0600) != 0)
        qFatal("cannot make a FIFO");
    m_watcher = std::thread([this, path] {
        while (!m_stop) {
            // Opening the writing end without blocking succeeds only while a reader has it open.
            const int writer = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) {
                m_opened = true;
                ::close(writer); // the reader sees the end of the file and goes on
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
}

FifoWatch::~FifoWatch()
{
    m_stop = true;
    m_watcher.join();
}
