// libFuzzer target: any bytes as the contents of a saved game. A refusal must
// name a line the file has and say something; whatever is accepted must come
// back the same after it is written again.
#include "core/saved_game.h"
#include "saved_game_catalogue.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const vostal::GameCatalogue catalogue = vostal::fuzzing::savedGameCatalogue();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto result = vostal::readSavedGame(bytes, "game.vostal", catalogue);
    if (const auto* error = std::get_if<vostal::SavedGameError>(&result)) {
        const long lines = 1 + std::count(bytes.begin(), bytes.end(), '\n');
        if (error->line < 0 || error->line > lines || error->problem.empty())
            std::abort();
        if (error->message().find("game.vostal") == std::string::npos)
            std::abort();
        return 0;
    }
    const auto& game = std::get<vostal::PlayState>(result);
    const std::string written = vostal::writeSavedGame(game, catalogue);
    const auto again = vostal::readSavedGame(written, "again.vostal", catalogue);
    if (!std::holds_alternative<vostal::PlayState>(again) || !(std::get<vostal::PlayState>(again) == game))
        std::abort();
    return 0;
}
