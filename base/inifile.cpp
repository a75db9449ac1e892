#include "base/inifile.h"

#include "base/textfile.h"

#include <QStringDecoder>

#include <optional>

namespace {

// A larger file is no settings file: it reads as missing and is never replaced.
constexpr qint64 kLargestSettingsFile = 1 << 20;

// A line without its byte order mark, which only the first line can have.
QByteArrayView withoutMark(QByteArrayView line)
{
    return line.startsWith("\xEF\xBB\xBF") ? line.sliced(3) : line;
}

// The section a line opens, if it is a "[name]" line.
std::optional<QByteArrayView> sectionOf(QByteArrayView line)
{
    const QByteArrayView trimmed = withoutMark(line).trimmed();
    if (!trimmed.startsWith('['))
        return std::nullopt;
    const qsizetype close = trimmed.indexOf(']');
    if (close < 0)
        return std::nullopt;
    return trimmed.sliced(1, close - 1).trimmed();
}

bool sameName(QByteArrayView stored, const QByteArray &name)
{
    return stored.compare(name, Qt::CaseInsensitive) == 0;
}

// Position of the "=" when the line stores key, else -1.
qsizetype equalsSignFor(QByteArrayView line, const QByteArray &key)
{
    const qsizetype equals = line.indexOf('=');
    if (equals < 0 || !sameName(withoutMark(line.first(equals)).trimmed(), key))
        return -1;
    return equals;
}

// Where key stands in the file, or where a new key=value line of its section goes.
struct KeyPlace {
    qsizetype keyLine = -1;        // the line holding the key
    qsizetype lastSectionLine = -1; // the last non-blank line of the first matching section
};

KeyPlace findKey(const IniLines &lines, const QByteArray &section, const QByteArray &key)
{
    KeyPlace place;
    bool inSection = false;
    bool firstSectionDone = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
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

QByteArray nameBytes(const QString &name)
{
    QString clean = name;
    clean.remove(u'\r');
    clean.remove(u'\n');
    return clean.toUtf8();
}

// What a stored value offers: "" for one holding a NUL, or no UTF-8 where only UTF-8 counts.
QString offeredValue(QByteArrayView stored, IniText text)
{
    if (stored.contains('\0'))
        return {};
    if (text == IniText::Utf8Only) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString value = utf8.decode(stored);
        return utf8.hasError() ? QString() : value;
    }
    return decodeText(stored);
}

} // namespace

QString readWholeIniLines(const IniLines &lines, const QString &section, const QString &key, IniText text)
{
    const KeyPlace place = findKey(lines, nameBytes(section), nameBytes(key));
    if (place.keyLine < 0)
        return {};
    const QByteArray &line = lines.at(place.keyLine);
    return offeredValue(QByteArrayView(line).sliced(line.indexOf('=') + 1), text);
}

bool hasIniKey(const IniLines &lines, const QString &section, const QString &key)
{
    return findKey(lines, nameBytes(section), nameBytes(key)).keyLine >= 0;
}

std::optional<IniLines> readSettingsLines(const QString &fileName)
{
    return readByteLines(fileName, kLargestSettingsFile);
}

bool writeSettingsLines(const QString &fileName, const IniLines &lines, QString *error)
{
    return writeByteLinesAtomically(fileName, lines, error);
}

QString readIniLines(const IniLines &lines, const QString &section, const QString &key, IniText text)
{
    return readWholeIniLines(lines, section, key, text).left(kLongestIniValue);
}

void removeIniKey(IniLines &lines, const QString &section, const QString &key)
{
    const KeyPlace place = findKey(lines, nameBytes(section), nameBytes(key));
    if (place.keyLine >= 0)
        lines.removeAt(place.keyLine);
}

void writeIniLines(IniLines &lines, const QString &section, const QString &key, const QString &value, IniText text)
{
    const QByteArray cleanSection = nameBytes(section);
    const QByteArray cleanKey = nameBytes(key);
    const QByteArray cleanValue = nameBytes(value);
    const KeyPlace place = findKey(lines, cleanSection, cleanKey);
    if (place.keyLine >= 0) {
        QByteArray &line = lines[place.keyLine];
        const qsizetype equals = line.indexOf('=');
        // The value it reads as already: the line stays as it is, in whatever bytes it has.
        if (offeredValue(QByteArrayView(line).sliced(equals + 1), text) == QString::fromUtf8(cleanValue))
            return;
        line = line.left(equals + 1) + cleanValue;
    } else if (place.lastSectionLine >= 0) {
        lines.insert(place.lastSectionLine + 1, cleanKey + '=' + cleanValue);
    } else {
        lines.append('[' + cleanSection + ']');
        lines.append(cleanKey + '=' + cleanValue);
    }
}
