#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <array>
#include <limits>
#include <optional>

class QFile;
class QIODevice;

// Text files of the program (settings and list files): read as UTF-8, where a
// byte that is not part of valid UTF-8 stands for its Latin-1 character (files
// brought over from old Windows installations); written as UTF-8 with CRLF.

QString decodeText(QByteArrayView bytes);

// Text for display: a carriage return, alone or before a line feed, becomes a line feed.
QString withLineFeeds(const QString &text);

// Reads a text file line by line, without holding more than a line of it.
// Lines end at CRLF, CR or LF; a line break after the last line does not
// start another line, so "a\r\nb\r\n" is two lines.
class LineReader
{
public:
    static constexpr qsizetype kNoLimit = std::numeric_limits<qsizetype>::max();

    // Lines longer than longestLine bytes cannot be read.
    explicit LineReader(QIODevice &device, qsizetype longestLine = kNoLimit);

    // The next line; nothing at the end of the file or when it cannot be read.
    std::optional<QString> next();
    // Whether reading stopped at a line that could not be read.
    bool failed() const { return m_failed; }

private:
    bool fill();
    QString decodeLine(QByteArrayView line);

    // Short lines that come again (a list's ports, pings and games) share one
    // text: a list of 100,000 servers reads 300,000 of them.
    static constexpr qsizetype kLongestShared = 8;
    struct SharedLine {
        quint64 bytes = 0;
        qsizetype size = -1;
        QString text;
    };
    std::array<SharedLine, 64> m_shared;

    QIODevice &m_device;
    const qsizetype m_longestLine;
    QByteArray m_buffer;
    qsizetype m_position = 0;
    bool m_atStart = true;
    bool m_failed = false;
    bool m_deviceDone = false;
};

// Whether the path names something that is not a regular file, following
// links: a FIFO, a device, a socket or a directory. Such a node is never read
// (a FIFO would block the open for ever) nor replaced by a write.
bool isSpecialFile(const QString &path);

// Opens the file's path for reading when it names a regular file, without
// blocking on anything else; false otherwise.
bool openRegularFile(QFile &file);

// The lines of a text as their bytes, undecoded, split as LineReader splits
// them (the first keeps a byte order mark).
QList<QByteArray> splitByteLines(const QByteArray &bytes);
// Every line of a file so; nothing when it cannot be read, is no regular file
// or is larger than largestFile bytes. A missing file has no lines.
std::optional<QList<QByteArray>> readByteLines(const QString &path, qint64 largestFile);

// Writes every line followed by CRLF. The old file stays whole until the new
// one is complete and on disk; a link's target is replaced, a special file
// never. Returns false when the file could not be written, with the system's
// words for why in error where one is given.
bool writeLinesAtomically(const QString &path, const QStringList &lines, QString *error = nullptr);
// The same for lines given as their bytes.
bool writeByteLinesAtomically(const QString &path, const QList<QByteArray> &lines, QString *error = nullptr);
