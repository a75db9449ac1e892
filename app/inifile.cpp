#include "app/inifile.h"

#include "app/textfile.h"

#include <optional>

namespace {

// A larger file is no settings file: it reads as missing and is never replaced.
constexpr qint64 kLargestSettingsFile = 1 << 20;

// The section a line opens, if it is a "[name]" line.
std::optional<QString> sectionOf(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = trimmed.indexOf(u']');
    if (close < 0)
        return std::nullopt;
    return trimmed.mid(1, close - 1).trimmed();
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Position of the "=" when the line stores key, else -1.
qsizetype equalsSignFor(const QString &line, const QString &key)
{
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0 || !sameName(line.left(equals).trimmed(), key))
        return -1;
    return equals;
}

// Where key stands in the file, or where a new key=value line of its section goes.
struct KeyPlace {
    qsizetype keyLine = -1;        // the line holding the key
    qsizetype lastSectionLine = -1; // the last non-blank line of the first matching section
};

KeyPlace findKey(const QStringList &lines, const QString &section, const QString &key)
{
    KeyPlace place;
    bool inSection = false;
    bool firstSectionDone = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (const auto name = sectionOf(line)) {
            if (inSection)
                firstSectionDone = true;
            inSection = sameName(*name, section);
            if (inSection && !firstSectionDone)
                place.lastSectionLine = i;
            continue;
        }
        if (!inSection)
            continue;
        if (equalsSignFor(line, key) >= 0) {
            place.keyLine = i;
            return place;
        }
        if (!firstSectionDone && !line.trimmed().isEmpty())
            place.lastSectionLine = i;
    }
    return place;
}

QString withoutLineBreaks(QString text)
{
    text.remove(u'\r');
    text.remove(u'\n');
    return text;
}

} // namespace

QString readWholeIniLines(const QStringList &lines, const QString &section, const QString &key)
{
    const KeyPlace place = findKey(lines, section, key);
    if (place.keyLine < 0)
        return {};
    const QString &line = lines.at(place.keyLine);
    return line.mid(line.indexOf(u'=') + 1);
}

std::optional<QStringList> readSettingsLines(const QString &fileName)
{
    return readTextLines(fileName, kLargestSettingsFile);
}

QString readIniLines(const QStringList &lines, const QString &section, const QString &key)
{
    return readWholeIniLines(lines, section, key).left(kLongestIniValue);
}

void writeIniLines(QStringList &lines, const QString &section, const QString &key, const QString &value)
{
    const QString cleanSection = withoutLineBreaks(section);
    const QString cleanKey = withoutLineBreaks(key);
    const QString cleanValue = withoutLineBreaks(value);
    const KeyPlace place = findKey(lines, cleanSection, cleanKey);
    if (place.keyLine >= 0) {
        QString &line = lines[place.keyLine];
        line = line.left(line.indexOf(u'=') + 1) + cleanValue;
    } else if (place.lastSectionLine >= 0) {
        lines.insert(place.lastSectionLine + 1, cleanKey + u'=' + cleanValue);
    } else {
        lines.append(u'[' + cleanSection + u']');
        lines.append(cleanKey + u'=' + cleanValue);
    }
}

QString ReadWholeIniValue(const QString &fileName, const QString &section, const QString &key)
{
    const std::optional<QStringList> lines = readSettingsLines(fileName);
    return lines ? readWholeIniLines(*lines, section, key) : QString();
}

QString ReadIniValue(const QString &fileName, const QString &section, const QString &key)
{
    return ReadWholeIniValue(fileName, section, key).left(kLongestIniValue);
}

void WriteIniValue(const QString &fileName, const QString &section, const QString &key,
                   const QString &value)
{
    std::optional<QStringList> lines = readSettingsLines(fileName);
    if (!lines)
        return; // an unreadable file is not replaced by one that lacks its lines
    writeIniLines(*lines, section, key, value);
    writeLinesAtomically(fileName, *lines);
}
