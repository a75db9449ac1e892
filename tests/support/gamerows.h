#pragma once

#include "games/gameprofile.h"

#include <QTest>

// A row for each game of the game table, named by the game, in the column
// "game": tests that run for every game take their rows from the table.
inline void addGameRows()
{
    QTest::addColumn<Game>("game");
    for (const GameProfile &profile : gameProfiles())
        QTest::newRow(qPrintable(profile.name)) << profile.game;
}
