/*
 * Keeps one copy of a settings file's lines in memory: questions and edits go through lines(),
 * which fills m_read on the first call, and save() writes the copy back only after a change. The
 * outer optional says whether the file was tried, the inner one whether it gave any lines.
 */
#include "run/settingsfile.h"

#include "base/inifile.h"

#include <QDir>
#include <QFileInfo>

SettingsFile::SettingsFile(QString path) : m_path(std::move(path))
{
}

const IniLines &SettingsFile::lines() const
{
    static const IniLines kNone;
    if (!m_read)
        m_read = readSettingsLines(m_path);
    return *m_read ? **m_read : kNone;
}

QString SettingsFile::read(const IniKey &key) const
{
    return readWhole(key).left(kLongestIniValue);
}

QString SettingsFile::readWhole(const IniKey &key) const
{
    return readWholeIniLines(lines(), key.section, key.key, key.text);
}

bool SettingsFile::has(const IniKey &key) const
{
    return hasIniKey(lines(), key.section, key.key);
}

void SettingsFile::write(const IniKey &key, const QString &value)
{
    // Called only to fill m_read, which is looked at next.
    lines();
    if (!*m_read)
        return; // an unreadable file is not replaced by one that lacks its lines
    writeIniLines(**m_read, key.section, key.key, value, key.text);
    m_changed = true;
}

void SettingsFile::remove(const IniKey &key)
{
    if (!has(key))
        return;
    // A key that was found proves the lines were read, so the double dereference holds.
    removeIniKey(**m_read, key.section, key.key);
    m_changed = true;
}

bool SettingsFile::save(QString *failure)
{
    if (!m_changed)
        return true;
    // A new account may have no ~/.config yet.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QString why;
    if (!writeSettingsLines(m_path, **m_read, &why)) {
        if (failure)
            *failure = m_path + QStringLiteral(": ") + why;
        return false; // still changed: a later save tries again
    }
    m_changed = false;
    return true;
}
