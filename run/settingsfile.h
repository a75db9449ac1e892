#pragma once

#include "base/inifile.h"
#include "run/settingskeys.h"

#include <QString>

#include <optional>

// A settings file, read once, when it is first asked, and written back whole
// and atomically only when save() is called after a change: a run opens it
// once and writes it once. Every line, section and blank line the program
// does not know is kept in its place, and every line it does not change
// keeps its bytes. A file that is no settings file (over 1 MiB, a FIFO, a
// device) reads as empty and is never written.
class SettingsFile
{
public:
    explicit SettingsFile(QString path);

    // The stored value, cut to its first kLongestIniValue characters; "" when missing.
    QString read(const IniKey &key) const;
    // The value as stored, for a caller that must know whether the read cut it.
    QString readWhole(const IniKey &key) const;
    // Whether the key is in the file, even with no value.
    bool has(const IniKey &key) const;
    // Changes the value in memory; save() writes it.
    void write(const IniKey &key, const QString &value);
    // Removes the key in memory, when it is there; save() writes that.
    void remove(const IniKey &key);
    // Writes the file into place when a value was written since it was read
    // or last saved. False when the write failed, with "<path>: <why>" in failure.
    bool save(QString *failure = nullptr);

private:
    const IniLines &lines() const;

    QString m_path;
    // Read at the first use; nothing inside when the file could not be read.
    mutable std::optional<std::optional<IniLines>> m_read;
    bool m_changed = false;
};
