/*
 * Turns the bytes of a file into text, text into lines, and lines back into a file. Decoding first
 * tries the whole input as UTF-8 and goes through it byte by byte only when that fails, so
 * well-formed files take the short way. Writing builds all the bytes in memory and replaces the
 * old file in the last step.
 */
#include "app/textfile.h"

#include <QSaveFile>
#include <QStringDecoder>

#include <unistd.h>

namespace {

// Length of the valid UTF-8 sequence starting at bytes[i], or 0 when the
// bytes there are not one (overlong forms and surrogates included).
int utf8SequenceLength(const unsigned char *bytes, qsizetype i, qsizetype size)
{
    const unsigned char lead = bytes[i];
    int length = 0;
    unsigned char secondMin = 0x80, secondMax = 0xBF;
    // The leads 0xC0 and 0xC1 could only start overlong forms, and those above 0xF4 would pass
    // U+10FFFF. Bytes 0x80 to 0xBF can only continue a sequence.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // Only the second byte has special limits: after 0xE0 and 0xF0 they shut out overlong
        // forms, after 0xED surrogates, and after 0xF4 values beyond U+10FFFF.
        if (lead == 0xE0) secondMin = 0xA0;
        if (lead == 0xED) secondMax = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) secondMin = 0x90;
        if (lead == 0xF4) secondMax = 0x8F;
    } else {
        return 0;
    }
    // Must come before the reads below: a two-byte lead at index 4 of 5 bytes gives 6 > 5 and is
    // refused.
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

// The bytes C3 A9 E9 give the same accented letter twice: the first two as UTF-8, the last as
// Latin-1.
QString decodeMixed(const QByteArray &bytes)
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

QString decodeText(const QByteArray &bytes)
{
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    // Stateless makes a sequence cut off at the end an error, instead of keeping it for a next
    // call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The type must be QString: decode() returns a proxy that converts on assignment, and
    // hasError() is only meaningful after that.
    QString text = utf8.decode(view);
    if (!utf8.hasError())
        return text;
    return decodeMixed(view.toByteArray());
}

QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        // An empty line between two breaks is kept: "a\n\nb" gives "a", "" and "b".
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}

bool writeLinesAtomically(const QString &path, const QStringList &lines)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    // The flush hands Qt's buffer to the system, without which fsync would miss data. Returning
    // before commit() leaves the old file in place.
    if (file.write(bytes) != bytes.size() || !file.flush())
        return false;
    // The caller relies on the data being on disk when this returns.
    if (::fsync(file.handle()) != 0)
        return false;
    return file.commit();
}
