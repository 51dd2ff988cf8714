// The stored board and level lists: the game started once, then for each input the board
// ("AllItemFromBoard") and the level lists ("itemMaxLevel", "shopItemLevel") stored as the input's first
// three lines, loaded into the home board's cells and shown for a frame.

#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "board/NewCompositeManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/World.h"

namespace {

// The next line of the input, and the rest after it.
std::string_view NextLine(std::string_view& rest) {
    const size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    fuzz::StartGameOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog quiet;
    std::string_view rest = fuzz::AsText(data, size);
    engine::PlayerPrefs::SetString("AllItemFromBoard", std::string(NextLine(rest)));
    engine::PlayerPrefs::SetString("itemMaxLevel", std::string(NextLine(rest)));
    engine::PlayerPrefs::SetString("shopItemLevel", std::string(NextLine(rest)));

    NewCompositeManager& board = *NewCompositeManager::m_Instance();
    board.GetItemMaxLevel();
    board.GetShopItemLevel();
    board.InitAllItem();
    engine::World::Current().Step();
    return 0;
}
