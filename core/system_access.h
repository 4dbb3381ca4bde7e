#pragma once

#include <string>

namespace vostal {

// What start-up needs of the operating system. The game's implementation lives
// with the other platform services; tests give their own.
class SystemAccess {
public:
    virtual ~SystemAccess() = default;

    // The folder the game's data stands in (Goods.txt, Media/).
    virtual std::string programFolder() const = 0;
    // The system's own folder, whose Media/ holds the system sounds; empty when
    // the system reports none.
    virtual std::string systemFolder() const = 0;
    // The player's own sounds folder, listed after the system sounds; empty where
    // the player has none.
    virtual std::string playerSoundFolder() const { return {}; }

    // A directory listing by wildcard pattern ("folder/*.wav"): bare names of
    // ordinary, non-hidden files, one per call, then an empty text.
    virtual std::string firstMatch(const std::string& pattern) = 0;
    virtual std::string nextMatch() = 0;
};

} // namespace vostal
