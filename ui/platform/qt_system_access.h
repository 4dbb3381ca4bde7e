#pragma once

#include "core/system_access.h"

#include <QString>

#include <string>
#include <vector>

namespace vostal::ui {

// The game's folders and the wildcard listing, from Qt and the system.
//
// The program's folder is where Goods.txt and Media/ stand: in a build tree the
// game binary's own folder; in an installed game the data folder, found from the
// binary through a relative path fixed when the game was configured.
class QtSystemAccess final : public SystemAccess {
public:
    // applicationFolder: the folder of the running binary.
    explicit QtSystemAccess(QString applicationFolder);

    std::string programFolder() const override;
    std::string systemFolder() const override;
    // vostal/Media in the player's data folder ($XDG_DATA_HOME or ~/.local/share).
    std::string playerSoundFolder() const override;
    std::string firstMatch(const std::string& pattern) override;
    std::string nextMatch() override;

    // The folder played sounds are looked up in: Media/ of the system folder.
    QString soundFolder() const;
    // The sound module's file: in a build tree beside the binary; in an installed
    // game in the game's library folder, found from the binary like the data.
    QString soundModulePath() const;

private:
    QString applicationFolder_;
    QString programFolder_;
    // Bare names as the file system spells them, valid UTF-8 or not.
    std::vector<std::string> matches_;
    std::size_t nextIndex_ = 0;
};

} // namespace vostal::ui
