#pragma once

#include "base/inifile.h"

#include <QString>

// Every key of the settings files, by section. The start-up reads them and the
// shut-down writes them back.
struct IniKey {
    QString section;
    QString key;
    IniText text = IniText::Utf8OrCodePage;
};

namespace Keys {
inline const QString options = QStringLiteral("options");
inline const QString settings = QStringLiteral("settings");
inline const QString dir = QStringLiteral("dir");

inline const IniKey splash{options, QStringLiteral("splash")};
inline const IniKey listLines{settings, QStringLiteral("list lines")};
inline const IniKey highlightServer{settings, QStringLiteral("highlight server")};
inline const IniKey pingWhenAdded{options, QStringLiteral("ping when added")};
inline const IniKey clearConfirmation{options, QStringLiteral("clear confirmation")};
inline const IniKey autoLoadList{options, QStringLiteral("auto load list")};
inline const IniKey stayOnTop{options, QStringLiteral("stay on top")};
inline const IniKey closeOnConnect{options, QStringLiteral("close on connect")};
inline const IniKey minimizeOnConnect{options, QStringLiteral("minimize on connect")};
inline const IniKey autoSaveList{options, QStringLiteral("auto save list")};
inline const IniKey quake2ConfigFlag{settings, QStringLiteral("quake2 config")};
inline const IniKey quake3ConfigFlag{settings, QStringLiteral("quake3 config")};
// These two live in the config-name file.
inline const IniKey quake2ConfigName{settings, QStringLiteral("q2 config name")};
inline const IniKey quake3ConfigName{settings, QStringLiteral("q3 config name")};
inline const IniKey quake2Dir{dir, QStringLiteral("q2")};
inline const IniKey q3testDir{dir, QStringLiteral("q3")};
inline const IniKey playerName{settings, QStringLiteral("name")};
inline const IniKey timesLoaded{settings, QStringLiteral("times")};
inline const IniKey gamesLaunched{settings, QStringLiteral("quaketime")};
inline const IniKey entryForeColour{settings, QStringLiteral("foretext")};
inline const IniKey entryBackColour{settings, QStringLiteral("backtext")};
inline const IniKey listForeColour{settings, QStringLiteral("forelist")};
inline const IniKey listBackColour{settings, QStringLiteral("backlist")};
inline const IniKey lastList{settings, QStringLiteral("last")};
// The master server chosen last in "find servers", for each game; that window reads and writes them.
inline const QString findServers = QStringLiteral("find servers");
// vexto's own keys: only vexto ever wrote them, in UTF-8.
inline const IniKey quake2Master{findServers, QStringLiteral("quake2 master"), IniText::Utf8Only};
inline const IniKey q3testMaster{findServers, QStringLiteral("q3test master"), IniText::Utf8Only};

inline const QString yes = QStringLiteral("yes");
inline const QString no = QStringLiteral("no");
} // namespace Keys

inline QString flagText(bool ticked)
{
    return ticked ? Keys::yes : Keys::no;
}
