#include "GameSession.hpp"

#include "Events.hpp"
#include "core/AssetManager.hpp"
#include "replay/FrozenJoystick.hpp"
#include "core/GameStateManager.hpp"
#include "core/InputManager.hpp"
#include "core/Locator.hpp"
#include "core/Joystick.hpp"
#include "app/RecordedSettings.hpp"
#include "characters/GameSettings.hpp"
#include "level/GameplayState.hpp"
#include "physics/Physics.hpp"
#include "player/ControlsUI.hpp"
#include "screens/LooseState.hpp"
#include "screens/MenuState.hpp"
#include "screens/OptionsState.hpp"
#include "screens/WinState.hpp"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <filesystem>

namespace {

constexpr unsigned int windowWidth = 1920;
constexpr unsigned int windowHeight = 1080;
// "Start" sits in the middle of the window, 50 px below its centre line on the title menu and
// 150 px below it on the victory and defeat screens.
constexpr int startButtonX = 960;
constexpr int menuStartButtonY = 590;
constexpr int endScreenStartButtonY = 690;
const sf::Color clearColor(50, 50, 50, 255);

} // namespace

GameSession::GameSession(const std::string& recordingName, double frameSeconds)
    : window(sf::VideoMode(windowWidth, windowHeight), "QUILLMERE session"),
      gameplay(std::make_shared<GameplayState>()), displaySeconds(frameSeconds)
{
    if (!recordingName.empty()) {
        std::filesystem::create_directories(recordingFolder());
        recordingPath = recordingFolder() + "/" + recordingName;
        recorder = std::make_unique<RecordingWriter>(recordingPath + ".qrec", QUILLMERE_VERSION, 0,
                                                     RecordedSettings::lines(GameSettings::current()));
    }
    InputManager::instance().init(window);
    auto& screens = GameStateManager::instance();
    // No pad of the machine's own reaches the game: a test plugs in the ones it wants.
    joystick = std::make_shared<ScriptedJoystick>();
    Joystick::setBackend(joystick);
    screens.registerState("Menu", std::make_shared<MenuState>());
    screens.registerState("Gameplay", gameplay);
    screens.registerState("Win", std::make_shared<WinState>());
    screens.registerState("Loose", std::make_shared<LooseState>());
    screens.registerState("Options", std::make_shared<OptionsState>());
    screens.setCurrent(window, "Menu");
}

GameSession::~GameSession()
{
    if (recorder) {
        recorder->finish();
        report.writeFile(recordingPath + ".report.json");
    }
    if (auto current = GameStateManager::instance().getCurrent())
        current->exit();
    // Everything the process keeps, back to a fresh process's.
    Locator::reset();
}

void GameSession::post(const sf::Event& event) { pending.push_back(event); }

void GameSession::clickStart()
{
    const int y = currentScreen() == "Menu" ? menuStartButtonY : endScreenStartButtonY;
    post(events::mouseMoved(startButtonX, y));
    post(events::mouseButton(sf::Event::MouseButtonPressed, sf::Mouse::Left, startButtonX, y));
    post(events::mouseButton(sf::Event::MouseButtonReleased, sf::Mouse::Left, startButtonX, y));
}

void GameSession::frame(bool draw)
{
    // Nobody sits at this window: whatever the display sends is drained and dropped.
    sf::Event ignored;
    while (window.pollEvent(ignored)) {
    }
    const int due = clock.advance(displaySeconds);
    for (int i = 0; i < due; ++i) {
        const std::string screen = currentScreen();
        tick();
        // As in the game, a new screen's clock starts once it is built.
        if (currentScreen() != screen) {
            clock.clear();
            break;
        }
    }
    ++frameCount;
    if (draw || drawEveryFrame) {
        TickClock::setBlend(clock.blend());
        drawCurrent();
        TickClock::setBlend(1.f);
        window.display();
    }
}

void GameSession::runTicks(long long count)
{
    const long long end = tickCount + count;
    while (tickCount < end)
        frame();
}

void GameSession::tick()
{
    if (beforeTick)
        beforeTick();
    for (const sf::Event& event : pending) {
        InputManager::instance().handleEvent(event);
        if (recorder)
            recorder->event({event, InputManager::instance().getMousePosition()});
    }
    pending.clear();
    if (recorder) {
        // The pads as this tick reads them, sampled after reading the devices, as the game's
        // recorder does.
        Joystick::backend()->update();
        for (unsigned int pad = 0; pad < JoystickBackend::slotCount; ++pad)
            recorder->pad(FrozenJoystick::sample(*Joystick::backend(), pad));
        recorder->tick();
    }
    Joystick::update();
    TickClock::beginTick();
    if (auto current = GameStateManager::instance().getCurrent())
        current->update(tickSeconds);
    GameStateManager::instance().applyRequest(window);
    InputManager::instance().resetFrame();
    report.observe(tickSeconds);
    ++tickCount;
}

void GameSession::drawCurrent()
{
    window.clear(clearColor);
    if (auto current = GameStateManager::instance().getCurrent())
        current->draw();
}

sf::Image GameSession::screenshot()
{
    drawCurrent();
    // Read back before display: afterwards the back buffer holds nothing reliable.
    sf::Texture capture;
    capture.create(window.getSize().x, window.getSize().y);
    capture.update(window);
    window.display();
    return capture.copyToImage();
}

std::string GameSession::recordingFolder() { return QUILLMERE_RECORDING_DIR; }

std::string GameSession::currentScreen() const { return GameStateManager::instance().currentName(); }
