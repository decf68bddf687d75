#pragma once

#include <map>
#include <string>

namespace quellor {

// How a simulated media file behaves when the player loads it.
struct SimMediaInfo {
    double duration = 5.0;
    // How many status checks report it as still loading (with duration 0) before the outcome.
    int loadChecks = 0;
    bool playable = true;
};

// What the simulated media players know about files, and what they are doing, shared by every
// player the simulated device makes so that tests can look at it after a player is gone.
struct SimMediaCatalogue {
    std::map<std::string, SimMediaInfo> files;
    SimMediaInfo others; // any path not listed

    // Whether the device can make a player at all.
    bool playerAvailable = true;
    int playersCreated = 0;
    int playersAlive = 0;

    // The state of the last player that did anything.
    bool playing = false;
    int volume = 100;
    std::string currentPath;

    const SimMediaInfo& info(const std::string& path) const
    {
        auto it = files.find(path);
        return it == files.end() ? others : it->second;
    }
};

} // namespace quellor
