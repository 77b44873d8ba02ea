#include "core/Game.hpp"
#include "core/Joystick.hpp"
#include "core/Locator.hpp"

#include "core/GameStateManager.hpp"
#include "core/InputTape.hpp"
#include "core/InputManager.hpp"
#include "core/LayoutView.hpp"
#include "core/Settings.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/System/Err.hpp>
#include <SFML/Window/Event.hpp>

#include <algorithm>
#include <memory>
#include <sstream>

namespace {

constexpr unsigned int bitsPerPixel = 32;
const sf::Color letterboxColour = sf::Color::Black;
constexpr float fpsWindowSeconds = 1.0f;
// SFML cannot tell the display's refresh rate; the common one stands in for it.
constexpr unsigned int fallbackRefreshHz = 60;
// How long a replay that plays as fast as it can runs ticks before it draws a frame.
const sf::Time unpacedFrameTime = sf::milliseconds(50);

// Whether SFML has said that the driver cannot sync to the display (Xvfb's cannot). It says so
// once in a process, while it makes its first window, so the answer is kept for the process.
bool& displayChangeRequested()
{
    // Set by a screen during a frame, taken by the Game when that frame is shown.
    struct Requested {
        bool requested = false;
    };
    return Locator::get<Requested>().requested;
}

bool& syncRefused()
{
    static bool refused = false;
    return refused;
}

// Runs an SFML call that may report a refused sync, remembers such a report and passes every
// message on.
template <typename Call>
void watchingSync(Call&& call)
{
    std::ostringstream said;
    std::streambuf* const errors = sf::err().rdbuf(said.rdbuf());
    call();
    sf::err().rdbuf(errors);
    if (said.str().find("vertical sync") != std::string::npos)
        syncRefused() = true;
    sf::err() << said.str() << std::flush;
}

// Asks the driver to present in step with the display; where it cannot, caps the frame rate at
// the refresh rate instead, so that no screen spins a core drawing frames nobody sees. Answers
// the cap, 0 for none.
unsigned int syncToDisplay(sf::RenderWindow& window)
{
    watchingSync([&] { window.setVerticalSyncEnabled(true); });
    if (!syncRefused())
        return 0;
    window.setVerticalSyncEnabled(false);
    window.setFramerateLimit(fallbackRefreshHz);
    return fallbackRefreshHz;
}

} // namespace

void Game::requestDisplayChange() { displayChangeRequested() = true; }

Game::Game(unsigned int width, unsigned int height, const char* windowTitle, std::optional<int> limit)
    : frameLimit(limit), windowWidth(width), windowHeight(height), title(windowTitle), clearColor(50, 50, 50, 255)
{
    watchingSync(
        [&] { window.create(sf::VideoMode(windowWidth, windowHeight, bitsPerPixel), title, sf::Style::Default); });
    frameRateCap = syncToDisplay(window);
    window.setKeyRepeatEnabled(false);
}

void Game::openPlayWindow()
{
    // The desktop's own mode always exists; a fixed one may not, and the system then picks
    // some other size for us.
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    if (!Settings::current().fullscreen) {
        const sf::Vector2u size = LayoutView::windowedSize(sf::Vector2u(desktop.width, desktop.height));
        window.create(sf::VideoMode(size.x, size.y, bitsPerPixel), title, sf::Style::Default);
        // Some X servers report odd monitor positions, and SFML then opens the window partly off
        // screen; centre it on the desktop ourselves.
        window.setPosition(sf::Vector2i((static_cast<int>(desktop.width) - static_cast<int>(size.x)) / 2,
                                        (static_cast<int>(desktop.height) - static_cast<int>(size.y)) / 2));
    } else if (Settings::current().exclusive) {
        window.create(sf::VideoMode(desktop.width, desktop.height, bitsPerPixel), title, sf::Style::Fullscreen);
    } else {
        window.create(sf::VideoMode(desktop.width, desktop.height, bitsPerPixel), title, sf::Style::None);
        window.setPosition(sf::Vector2i(0, 0));
    }
    if (icon.getSize().x > 0 && icon.getSize().y > 0)
        window.setIcon(icon.getSize().x, icon.getSize().y, icon.getPixelsPtr());
    fitViewToSize();
}

void Game::applyDisplaySettings()
{
    watchingSync([&] { openPlayWindow(); });
    // A window made again starts without sync or cap; a player who turned sync off gets neither.
    frameRateCap = 0;
    if (frameLimit) {
        // Asked for on the command line: the frames a second the display draws are its own.
        window.setVerticalSyncEnabled(false);
        frameRateCap = static_cast<unsigned int>(std::max(*frameLimit, 0));
        window.setFramerateLimit(frameRateCap);
    } else if (Settings::current().vsync) {
        frameRateCap = syncToDisplay(window);
    } else {
        window.setVerticalSyncEnabled(false);
    }
    window.setKeyRepeatEnabled(false);
}

void Game::init()
{
    displayChangeRequested() = false;
    applyDisplaySettings();
    InputManager::instance().init(window);

    if (!firstScreen.empty())
        GameStateManager::instance().setCurrent(window, firstScreen);

    InputManager::instance().bindWindow(&window);
}

void Game::run()
{
    init();
    if (tape)
        tape->start(window);
    frameClock.restart();
    while (window.isOpen())
        frame(frameClock.restart().asSeconds());
    if (tape)
        tape->finish();
}

void Game::frame(float seconds)
{
    sf::Event event;
    while (window.pollEvent(event))
        if (!tape || tape->admits(event, window))
            handleEvent(event);
    // At a slower game speed a second of the player's time holds fewer ticks; each is as long.
    runTicks(ticks.advance(seconds * static_cast<float>(Settings::current().gameSpeed) / 100.f));
    window.clear(clearColor);
    TickClock::setBlend(ticks.blend());
    if (auto current = GameStateManager::instance().getCurrent())
        current->draw();
    TickClock::setBlend(1.f);
    drawLetterboxBars();
    window.display();
    if (displayChangeRequested() && window.isOpen()) {
        displayChangeRequested() = false;
        // The screens lay themselves out on the fixed layout; the new window shows it whole.
        applyDisplaySettings();
        window.setView(LayoutView::screenView(window.getSize()));
    }
    countFrame();
}

void Game::runTicks(int due)
{
    auto& states = GameStateManager::instance();
    const auto screen = states.getCurrent();
    // A replay as fast as it can goes: ticks back to back, with a frame drawn now and then to
    // show how far it is.
    sf::Clock wall;
    const bool unpaced = tape && !tape->paced();
    for (int done = 0; window.isOpen() && (unpaced ? wall.getElapsedTime() < unpacedFrameTime : done < due); ++done) {
        if (!runTick())
            return;
        // A screen switch builds the new screen inside the tick (a level takes a while): its
        // clock starts once it is built, not with the frame that built it.
        if (states.getCurrent() != screen) {
            ticks.clear();
            frameClock.restart();
            return;
        }
    }
}

bool Game::runTick()
{
    if (tape && !tape->beginTick([this](const sf::Event& taped) { handleEvent(taped); })) {
        window.close();
        return false;
    }
    // A taped close or Escape ends the run before the tick, as the real one does.
    if (!window.isOpen())
        return false;
    // The pads as this tick finds them (a tape has just set them when it plays one).
    Joystick::update();
    TickClock::beginTick();
    update(TickClock::tickSeconds);
    if (tickObserver)
        tickObserver(TickClock::tickSeconds);
    return true;
}

void Game::handleEvent(const sf::Event& event)
{
    if (event.type == sf::Event::Closed ||
        (event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::Escape))
        window.close();
    if (event.type == sf::Event::Resized)
        fitViewToSize();
    InputManager::instance().handleEvent(event);
    if (tape)
        tape->handled(event);
}

void Game::fitViewToSize()
{
    sf::View view = window.getView();
    view.setViewport(LayoutView::viewport(window.getSize()));
    window.setView(view);
}

void Game::drawLetterboxBars()
{
    const sf::Vector2u size = window.getSize();
    const auto bars = LayoutView::bars(size);
    if (bars.empty())
        return;
    const sf::View screenView = window.getView();
    window.setView(sf::View(sf::FloatRect(0.f, 0.f, static_cast<float>(size.x), static_cast<float>(size.y))));
    for (const sf::FloatRect& bar : bars) {
        sf::RectangleShape shape(sf::Vector2f(bar.width, bar.height));
        shape.setPosition(bar.left, bar.top);
        shape.setFillColor(letterboxColour);
        window.draw(shape);
    }
    window.setView(screenView);
}

void Game::update(float dt)
{
    auto& states = GameStateManager::instance();
    auto current = states.getCurrent();
    if (current && current->isFinished())
        ++finishedStates;

    if (finishedStates >= 1 && static_cast<std::size_t>(finishedStates) <= finishedRoute.size()) {
        const std::string& next = finishedRoute[static_cast<std::size_t>(finishedStates) - 1];
        if (!states.isCurrent(next))
            states.setCurrent(window, next);
    }

    if (auto now = states.getCurrent())
        now->update(dt);
    // A screen that asked to be left is left now, between ticks.
    states.applyRequest(window);
    // What was pressed since the last tick has had its tick.
    InputManager::instance().resetFrame();
}

void Game::countFrame()
{
    ++frameCount;
    // The caption changes once a second, so it is set once a second.
    if (fpsClock.getElapsedTime().asSeconds() >= fpsWindowSeconds) {
        lastFps = frameCount;
        frameCount = 0;
        fpsClock.restart();
        std::ostringstream caption;
        caption << title << " - " << lastFps << " fps";
        window.setTitle(caption.str());
    }
}
