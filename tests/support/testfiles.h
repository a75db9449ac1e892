#pragma once

#include "run/settingspaths.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A temporary program directory and configuration directory, each with its
// vexto.ini path; nothing is written until a test writes it.
class TestSettings
{
public:
    TestSettings();

    SettingsPaths paths() const;
    QString dir() const { return m_root.path(); }

    void writeSettings(const QByteArray &contents) const;
    QByteArray settings() const;
    void writeConfigNames(const QByteArray &contents) const;
    QByteArray configNames() const;

private:
    QTemporaryDir m_root;
};

void writeFile(const QString &path, const QByteArray &contents);
// A settings file's value, as the program reads it; and a value stored into it, at once.
QString readSetting(const QString &path, const QString &section, const QString &key);
void writeSetting(const QString &path, const QString &section, const QString &key, const QString &value);
// A stand-in for a game program: an executable script that does nothing.
void writeProgram(const QString &path, const QByteArray &script = "#!/bin/sh\nexit 0\n");
QByteArray readFile(const QString &path);
