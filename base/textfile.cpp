/*
 * Reads text files line by line or whole as bytes, and writes lines back by replacing the file.
 * LineReader keeps a buffer that fill() tops up and next() cuts lines from, decoding each as UTF-8
 * or, when that fails, as a mix with Latin-1. The byte functions split without decoding, so bytes
 * that are no UTF-8 survive a rewrite. Both writers share one line format and one atomic write.
 */
#include "base/textfile.h"

#include <QFile>
#include <QIODevice>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <type_traits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Length of the valid UTF-8 sequence starting at bytes[i], or 0 when the
// bytes there are not one (overlong forms and surrogates included).
int utf8SequenceLength(const unsigned char *bytes, qsizetype i, qsizetype size)
{
    const unsigned char lead = bytes[i];
    int length = 0;
    // The lead byte narrows the second byte's range: E0 80 and F0 80 would start overlong forms,
    // ED A0 a surrogate, and F4 90 a code point past U+10FFFF.
    unsigned char secondMin = 0x80, secondMax = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) secondMin = 0xA0;
        if (lead == 0xED) secondMax = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) secondMin = 0x90;
        if (lead == 0xF4) secondMax = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the bytes is none; this also keeps the reads below in
    // range.
    if (i + length > size)
        return 0;
    if (bytes[i + 1] < secondMin || bytes[i + 1] > secondMax)
        return 0;
    for (int k = 2; k < length; ++k) {
        if (bytes[i + k] < 0x80 || bytes[i + k] > 0xBF)
            return 0;
    }
    return length;
}

// Decides for each byte anew: in C3 A9 20 E9, the pair C3 A9 and the lone E9 both become "é".
QString decodeMixed(QByteArrayView bytes)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype size = bytes.size();
    QString text;
    text.reserve(size);
    qsizetype i = 0;
    while (i < size) {
        if (data[i] < 0x80) {
            text += QChar(char16_t(data[i++]));
            continue;
        }
        const int length = utf8SequenceLength(data, i, size);
        if (length == 0) {
            text += QChar(char16_t(data[i++])); // Latin-1: the byte is the code point
            continue;
        }
        text += QString::fromUtf8(bytes.constData() + i, length);
        i += length;
    }
    return text;
}

} // namespace

QString decodeText(QByteArrayView bytes)
{
    // Most lines are plain ASCII, which needs no decoder.
    if (std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return uchar(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    // Stateless makes a sequence cut off at the end an error, which leads to the mixed decoding. A
    // leading byte order mark stays in the text as U+FEFF; LineReader takes off the file's own
    // beforehand.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return decodeMixed(bytes);
}

QString withLineFeeds(const QString &text)
{
    QString shown = text;
    // CRLF goes first, or the next replacement would make two line feeds of it.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    return shown;
}

LineReader::LineReader(QIODevice &device, qsizetype longestLine)
    : m_device(device), m_longestLine(longestLine)
{
}

// Reads more of the file into the buffer; false when there is no more.
bool LineReader::fill()
{
    if (m_deviceDone)
        return false;
    constexpr qint64 kChunk = 1 << 16;
    // Dropping the consumed bytes shifts the buffer, so an index held by the caller is no longer
    // right after this.
    m_buffer.remove(0, m_position);
    m_position = 0;
    // A small file needs no more than its own size.
    const qint64 wanted = m_device.isSequential() ? kChunk
                                                  : qBound<qint64>(1, m_device.size() - m_device.pos(), kChunk);
    const qsizetype kept = m_buffer.size();
    m_buffer.resize(kept + wanted);
    const qint64 read = m_device.read(m_buffer.data() + kept, wanted);
    m_buffer.resize(kept + qMax<qint64>(read, 0));
    if (read < 0)
        m_failed = true;
    // At least one byte is asked for even at a file's end, so it is an empty read that marks the
    // end.
    if (read <= 0)
        m_deviceDone = true;
    return read > 0;
}

QString LineReader::decodeLine(QByteArrayView line)
{
    // Short lines are kept in a table, so a repeated one shares its decoded text. kLongestShared
    // must not exceed 8, the size of the integer the line is copied into.
    if (line.isEmpty() || line.size() > kLongestShared)
        return decodeText(line);
    quint64 bytes = 0;
    std::memcpy(&bytes, line.data(), size_t(line.size()));
    SharedLine &shared = m_shared[(bytes * 0x9E3779B97F4A7C15ull) >> 58]; // the top 6 bits of a Fibonacci hash
    // The size is compared too, since "a" and "a" followed by a NUL give the same integer. A
    // different line in the slot is simply replaced.
    if (shared.size != line.size() || shared.bytes != bytes)
        shared = {bytes, line.size(), decodeText(line)};
    return shared.text;
}

std::optional<QString> LineReader::next()
{
    if (m_failed)
        return std::nullopt;
    qsizetype end = m_position;
    for (;;) {
        while (end < m_buffer.size() && m_buffer.at(end) != '\r' && m_buffer.at(end) != '\n')
            ++end;
        // Tested before reading on, so input without line breaks cannot grow the buffer without
        // end. A line of exactly m_longestLine bytes still passes.
        if (end - m_position > m_longestLine) {
            m_failed = true;
            return std::nullopt;
        }
        // A CR at the end of the buffer may be the first half of a CRLF.
        const bool needMore = end == m_buffer.size()
                              || (m_buffer.at(end) == '\r' && end + 1 == m_buffer.size());
        if (!needMore || m_deviceDone)
            break;
        // fill() moves the line to the buffer's front, so the scan's place is kept as a distance
        // from m_position.
        const qsizetype scanned = end - m_position;
        // A plain end of the input goes round once more, so a last line without a break is still
        // returned.
        if (!fill() && m_failed)
            return std::nullopt;
        end = m_position + scanned;
    }
    // An empty line has its break at end, so it does not stop the reading here.
    if (end == m_position && end == m_buffer.size())
        return std::nullopt; // the end of the file

    QByteArrayView line(m_buffer.constData() + m_position, end - m_position);
    if (m_atStart) {
        m_atStart = false;
        if (line.startsWith("\xEF\xBB\xBF"))
            line = line.sliced(3);
    }
    QString text = decodeLine(line);
    m_position = end;
    if (m_position < m_buffer.size()) {
        // The loop above has fetched the byte after a CR unless the input is over, so a CRLF split
        // between two reads still counts as one break.
        const bool crlf = m_buffer.at(m_position) == '\r' && m_position + 1 < m_buffer.size()
                          && m_buffer.at(m_position + 1) == '\n';
        m_position += crlf ? 2 : 1;
    }
    return text;
}

// A missing path gives false, so writing a new file is not refused.
bool isSpecialFile(const QString &path)
{
    struct stat status {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    return !S_ISREG(status.st_mode);
}

bool openRegularFile(QFile &file)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer. The type is then asked
    // of the descriptor, so the file tested is the file read.
    const int fd = ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status {};
    // The order matters: the type is checked, then blocking reads are restored, and only then does
    // QFile take over the descriptor and its closing.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)
        || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

std::optional<QList<QByteArray>> readByteLines(const QString &path, qint64 largestFile)
{
    QFile file(path);
    if (!file.exists())
        return QList<QByteArray>();
    if (!openRegularFile(file) || file.size() > largestFile)
        return std::nullopt;
    // One byte more than allowed is asked for, so a file that grew after the size check is still
    // refused.
    const QByteArray bytes = file.read(largestFile + 1);
    if (bytes.size() > largestFile || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return splitByteLines(bytes);
}

QList<QByteArray> splitByteLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && bytes.at(end) != '\r' && bytes.at(end) != '\n')
            ++end;
        lines.append(bytes.sliced(start, end - start));
        // After a last line without a break, start lands one past the size, which ends the loop
        // too. "a\r\n\r\nb" gives "a", "" and "b", and a final break adds no empty line.
        start = end + (bytes.sliced(end).startsWith("\r\n") ? 2 : 1);
    }
    return lines;
}

namespace {

// Writes the bytes into place: the old file stays whole until they are complete and on disk.
bool writeAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    const auto failed = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (isSpecialFile(path))
        return failed(QStringLiteral("not a regular file"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failed(file.errorString());
    // flush() must come before fsync, which knows nothing of bytes still in the file object's
    // buffer. Returning without commit() leaves the old file in place.
    if (file.write(bytes) != bytes.size() || !file.flush())
        return failed(file.errorString());
    // The caller relies on the data being on disk when this returns.
    if (::fsync(file.handle()) != 0)
        return failed(QString::fromLocal8Bit(std::strerror(errno)));
    return file.commit() || failed(file.errorString());
}

// Every line followed by CRLF, a text line as UTF-8.
template<typename Lines>
QByteArray crlfLines(const Lines &lines)
{
    // The last line gets its CRLF too, and no lines give an empty file. splitByteLines gives the
    // same lines back as long as none holds a break itself.
    QByteArray bytes;
    for (const auto &line : lines) {
        if constexpr (std::is_same_v<std::decay_t<decltype(line)>, QString>)
            bytes += line.toUtf8();
        else
            bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

} // namespace

bool writeLinesAtomically(const QString &path, const QStringList &lines, QString *error)
{
    return writeAtomically(path, crlfLines(lines), error);
}

bool writeByteLinesAtomically(const QString &path, const QList<QByteArray> &lines, QString *error)
{
    return writeAtomically(path, crlfLines(lines), error);
}
