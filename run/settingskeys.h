#pragma once

#include "base/inifile.h"
#include "games/gameprofile.h"

#include <QString>

// Every key of the settings files, by section. The start-up reads them and the
// shut-down writes them back.
namespace Keys {
inline const QString options = QStringLiteral("options");
inline const QString settings = QStringLiteral("settings");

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
// Each game's keys stand in its row of the game table.
inline const IniKey &quake2ConfigFlag = gameProfile(Game::Quake2).configFlagKey;
inline const IniKey &quake3ConfigFlag = gameProfile(Game::Q3Test).configFlagKey;
// These two live in the config-name file.
inline const IniKey &quake2ConfigName = gameProfile(Game::Quake2).configNameKey;
inline const IniKey &quake3ConfigName = gameProfile(Game::Q3Test).configNameKey;
inline const IniKey &quake2Dir = gameProfile(Game::Quake2).directoryKey;
inline const IniKey &q3testDir = gameProfile(Game::Q3Test).directoryKey;
inline const IniKey playerName{settings, QStringLiteral("name")};
inline const IniKey timesLoaded{settings, QStringLiteral("times")};
inline const IniKey gamesLaunched{settings, QStringLiteral("quaketime")};
inline const IniKey entryForeColour{settings, QStringLiteral("foretext")};
inline const IniKey entryBackColour{settings, QStringLiteral("backtext")};
inline const IniKey listForeColour{settings, QStringLiteral("forelist")};
inline const IniKey listBackColour{settings, QStringLiteral("backlist")};
inline const IniKey lastList{settings, QStringLiteral("last")};

// vexto's own: the order "find servers" showed last, as "<column title>,<ascending|descending>".
inline const IniKey findServersOrder{QStringLiteral("find servers"), QStringLiteral("order"), IniText::Utf8Only};
// How often the list is asked again by itself, in minutes: 0 (never), 1, 5 or 15.
inline const IniKey refreshEvery{QStringLiteral("watch"), QStringLiteral("refresh every"), IniText::Utf8Only};

inline const QString yes = QStringLiteral("yes");
inline const QString no = QStringLiteral("no");
} // namespace Keys

inline QString flagText(bool ticked)
{
    return ticked ? Keys::yes : Keys::no;
}
