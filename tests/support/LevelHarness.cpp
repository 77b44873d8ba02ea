/*
 * Runs a gameplay screen in a real window for tests and moves it forward tick by tick. The
 * constructor sets up process-wide services: input, screens, the joystick backend and the screen
 * registry. The destructor tears them down again. Key presses go straight to InputManager. step()
 * runs ticks of a given length. frame() lets its TickClock turn real seconds into whole ticks plus
 * a blend for drawing. Each tick updates the current screen, then applies any switch it asked for,
 * then clears the frame's input.
 */
#include "LevelHarness.hpp"

#include "Events.hpp"
#include "core/AssetManager.hpp"
#include "core/GameStateManager.hpp"
#include "core/InputManager.hpp"
#include "core/Locator.hpp"
#include "core/Joystick.hpp"
#include "characters/GameSettings.hpp"
#include "core/TickClock.hpp"
#include "objects/GameObject.hpp"
#include "physics/Physics.hpp"
#include "player/ControlsUI.hpp"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Texture.hpp>

namespace {

constexpr unsigned int windowWidth = 1920;
constexpr unsigned int windowHeight = 1080;
// Used by both drawFrame and screenshot, so every captured picture has the same background.
const sf::Color clearColor(50, 50, 50, 255);

// An end screen that only notes when it is entered and left.
class RecordingState : public GameState {
public:
    // log refers to the harness's screenLog, so every init and exit lands there while the state
    // stays registered.
    RecordingState(std::string screenName, std::vector<std::string>& screenLog)
        : name(std::move(screenName)), log(screenLog)
    {
    }
    void init(sf::RenderWindow&) override { log.push_back(name + ".init"); }
    void exit() override { log.push_back(name + ".exit"); }
    void update(float) override {}
    void draw() override {}

private:
    std::string name;
    std::vector<std::string>& log;
};

} // namespace

LevelHarness::Options LevelHarness::fixture(const std::string& mapFile)
{
    Options options;
    options.mapFile = mapFile;
    options.assetRoot = fixtureFolder();
    return options;
}

std::filesystem::path LevelHarness::fixtureFolder() { return QUILLMERE_FIXTURE_DIR; }

LevelHarness::LevelHarness(const Options& options)
    : window(sf::VideoMode(windowWidth, windowHeight), "QUILLMERE test"), gameplay(std::make_shared<GameplayState>()),
      drawEveryStep(options.draw)
{
    // InputManager is bound to the window before any screen is made current.
    InputManager::instance().init(window);
    auto& screens = GameStateManager::instance();
    // No pad of the machine's own reaches the level: a test plugs in the ones it wants.
    joystick = std::make_shared<ScriptedJoystick>();
    if (options.useGamepad)
        joystick->plug(0);
    // The scripted backend is installed and polled once before the level starts, so a pad plugged
    // into slot 0 is already seen.
    Joystick::setBackend(joystick);
    Joystick::update();
    // These are set before setCurrent below, which brings the level up.
    gameplay->assetRoot = options.assetRoot;
    gameplay->mapFile = options.mapFile;
    gameplay->watchMap = options.watch;
    screens.registerState("Gameplay", gameplay);
    screens.registerState("Win", std::make_shared<RecordingState>("Win", screenLog));
    screens.registerState("Loose", std::make_shared<RecordingState>("Loose", screenLog));
    screens.setCurrent(window, "Gameplay");
}

LevelHarness::~LevelHarness()
{
    // The current screen exits while the services it may use still exist; Locator::reset comes
    // only after.
    if (auto current = GameStateManager::instance().getCurrent())
        current->exit();
    // Everything the process keeps, back to a fresh process's.
    Locator::reset();
}

void LevelHarness::press(sf::Keyboard::Key key) { InputManager::instance().handleEvent(events::keyPressed(key)); }

void LevelHarness::release(sf::Keyboard::Key key) { InputManager::instance().handleEvent(events::keyReleased(key)); }

// dt goes straight to tick and clock is left alone; step(3) runs three ticks and, with draw set,
// three draws.
void LevelHarness::step(int frames, float dt)
{
    for (int frame = 0; frame < frames; ++frame) {
        tick(dt);
        if (drawEveryStep)
            drawFrame();
    }
}

void LevelHarness::tick(float dt)
{
    // The pads are polled first, so the update sees this tick's joystick state.
    Joystick::update();
    TickClock::beginTick();
    if (auto current = GameStateManager::instance().getCurrent())
        current->update(dt);
    // A switch the update requested is applied only after the update has returned.
    GameStateManager::instance().applyRequest(window);
    // Cleared last, so presses posted before the tick are seen by this tick's update.
    InputManager::instance().resetFrame();
}

void LevelHarness::frame(double seconds)
{
    // due can be zero when seconds is shorter than a tick; the frame is then drawn with no tick.
    const int due = clock.advance(seconds);
    for (int i = 0; i < due; ++i)
        tick(TickClock::tickSeconds);
    if (drawEveryStep) {
        TickClock::setBlend(clock.blend());
        drawFrame();
        // Back to 1, so later step() draws and screenshots show the state at the tick itself.
        TickClock::setBlend(1.f);
    }
}

void LevelHarness::drawFrame()
{
    window.clear(clearColor);
    if (auto current = GameStateManager::instance().getCurrent())
        current->draw();
    window.display();
}

sf::Image LevelHarness::screenshot()
{
    window.clear(clearColor);
    if (auto current = GameStateManager::instance().getCurrent())
        current->draw();
    // Read back before display: afterwards the back buffer holds nothing reliable.
    sf::Texture capture;
    // Sized to the window, so update(window) copies the whole frame.
    capture.create(window.getSize().x, window.getSize().y);
    capture.update(window);
    window.display();
    return capture.copyToImage();
}

// Matches any id containing idPart, in world order, so a short part can hit an unexpected object
// first.
std::shared_ptr<GameObject> LevelHarness::find(const std::string& idPart) const
{
    for (const auto& object : gameplay->world.list())
        if (object->getId().find(idPart) != std::string::npos)
            return object;
    return nullptr;
}

std::string LevelHarness::currentScreen() const { return GameStateManager::instance().currentName(); }
