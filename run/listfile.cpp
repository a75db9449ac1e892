#include "run/listfile.h"

#include "base/controlcharacters.h"
#include "base/textfile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>

namespace {

constexpr int kRecordLines = 5;
constexpr qsizetype kLongestLine = 64 * 1024;

// A NUL byte does not occur in text: the file is a binary one.
bool isBinaryLine(const QString &line)
{
    return line.contains(QChar(0));
}

// One record's lines as read; a record the file cuts off has fewer.
struct Record {
    std::array<QString, kRecordLines> lines;
    int read = 0;

    bool allEmpty() const
    {
        return std::all_of(lines.cbegin(), lines.cbegin() + read, [](const QString &line) { return line.isEmpty(); });
    }
    // The list file stores the ping before the port.
    ServerEntry entry() &&
    {
        return {std::move(lines[0]), std::move(lines[1]), std::move(lines[3]), std::move(lines[2]), std::move(lines[4])};
    }
};

bool isReadOnly(const QString &path)
{
    const QFileInfo file(path);
    // The mode bits, not only access(): root may write anywhere but should not replace a
    // file its owner made read-only.
    constexpr QFile::Permissions kAnyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return file.exists() && (!file.isWritable() || !(file.permissions() & kAnyWrite));
}

} // namespace

ListFileContents ReadListFile(const QString &path)
{
    QFile file(path);
    if (!openRegularFile(file))
        return {};
    return readListRecords(file);
}

ListFileContents readListRecords(QIODevice &device)
{
    ListFileContents contents;
    LineReader reader(device, kLongestLine);
    for (;;) {
        Record record;
        while (record.read < kRecordLines) {
            std::optional<QString> line = reader.next();
            if (!line)
                break;
            if (isBinaryLine(*line))
                return contents;
            // Other control characters are dropped: a DOS end-of-file byte on
            // the last line leaves a blank line, which ends the file cleanly.
            record.lines[record.read++] = withoutControlCharacters(std::move(*line));
        }
        if (reader.failed())
            return contents;
        const bool cutOff = record.read < kRecordLines;
        if (cutOff && record.allEmpty()) {
            contents.complete = true; // the end of the file, perhaps after blank lines
            return contents;
        }
        if (!record.allEmpty())
            contents.entries.append(std::move(record).entry());
        if (cutOff)
            return contents;
    }
}

bool WriteListFile(const QString &path, const QList<ServerEntry> &entries, QString *error)
{
    if (isReadOnly(path)) {
        if (error)
            *error = QStringLiteral("the file is read-only");
        return false;
    }
    QStringList lines;
    lines.reserve(entries.size() * kRecordLines);
    for (const ServerEntry &entry : entries)
        for (const QString *field : {&entry.name, &entry.address, &entry.ping, &entry.port, &entry.game})
            lines << withoutControlCharacters(*field); // a line break would shift every later field
    return writeLinesAtomically(path, lines, error);
}
