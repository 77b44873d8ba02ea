#include "screens/WinState.hpp"

#include "characters/CampaignRun.hpp"
#include "screens/ScreenPictures.hpp"

namespace {

// The boss's fall ends the game in triumph; a level won on the way down only opens the next.
const char* const lastVictoryPicture = "Assets\\Textures\\winScreen.png";
const char* const levelWonPicture = "Assets\\Textures\\levelWon.png";

} // namespace

const char* WinState::pictureFile()
{
    const CampaignRun& campaign = CampaignRun::shared();
    return campaign.playing() && !campaign.lastLevel() ? levelWonPicture : lastVictoryPicture;
}

void WinState::init(sf::RenderWindow& target)
{
    window = screen::windowHandle(target);
    build(target, pictureFile(), true);
    playSound("Win", "Assets\\Sounds\\win.wav");
    finished = false;
}

void WinState::exit() { release(); }
