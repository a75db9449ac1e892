// A game server's reply of any bytes: parsing it never crashes nor hangs, and
// what it keeps stays within the limits, whatever the game.

#include "protocol/serverstatus.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView reply(reinterpret_cast<const char *>(data), qsizetype(size));
    for (Game game : {Game::Quake2, Game::Q3Test}) {
        const std::optional<ServerStatus> status = parseStatusReply(reply, game);
        if (!status)
            continue;
        if (status->players.size() > kMostPlayers || status->rules.size() > kMostRules)
            std::abort();
        for (const auto &[key, value] : status->rules) {
            if (key.size() > kLongestText || value.size() > kLongestText)
                std::abort();
        }
        for (const PlayerStatus &player : status->players) {
            if (player.name.size() > kLongestText)
                std::abort();
        }
        status->hostName(game);
    }
    return 0;
}
