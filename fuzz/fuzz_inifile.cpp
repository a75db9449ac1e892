// A settings file of any bytes: reading it, writing a key and reading the key
// back. The written key reads back as written (nothing for a value holding a
// NUL), and every line the write did not replace survives, byte for byte, in
// its order.

#include "base/inifile.h"
#include "base/textfile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first byte picks the value's length; the rest is the file.
    if (size == 0)
        return 0;
    const size_t valueLength = std::min<size_t>(data[0], size - 1);
    const QString value = QString::fromUtf8(reinterpret_cast<const char *>(data) + 1, qsizetype(valueLength));
    QByteArray file(reinterpret_cast<const char *>(data) + 1 + valueLength, qsizetype(size - 1 - valueLength));
    const IniLines before = splitByteLines(file);

    readIniLines(before, QStringLiteral("settings"), QStringLiteral("name"));
    IniLines after = before;
    writeIniLines(after, QStringLiteral("settings"), QStringLiteral("name"), value);

    QString written = value;
    written.remove(u'\r');
    written.remove(u'\n');
    const QString readBack = written.contains(QChar(0)) ? QString() : written.left(254);
    if (readIniLines(after, QStringLiteral("SETTINGS"), QStringLiteral("Name")) != readBack)
        std::abort();
    // One line replaced in place, one line inserted, or a section and its key
    // appended: every other line stays where it was.
    const qsizetype added = after.size() - before.size();
    if (added == 0) {
        int changed = 0;
        for (qsizetype i = 0; i < before.size(); ++i)
            changed += before.at(i) != after.at(i);
        if (changed > 1)
            std::abort();
    } else if (added == 1) {
        qsizetype inserted = 0;
        while (inserted < before.size() && before.at(inserted) == after.at(inserted))
            ++inserted;
        IniLines without = after;
        without.removeAt(inserted);
        if (without != before)
            std::abort();
    } else if (added != 2 || after.mid(0, before.size()) != before) {
        std::abort();
    }
    return 0;
}
