#include "core/Game.hpp"

#include "core/GameStateManager.hpp"
#include "core/InputTape.hpp"
#include "core/InputManager.hpp"
#include "core/Settings.hpp"
#include "level/GameplayState.hpp"
#include "screens/LooseState.hpp"
#include "screens/MenuState.hpp"
#include "screens/WinState.hpp"

#include <SFML/Window/Event.hpp>

#include <memory>
#include <sstream>

namespace {

constexpr unsigned int fullscreenWidth = 1920;
constexpr unsigned int fullscreenHeight = 1080;
constexpr unsigned int bitsPerPixel = 32;
constexpr float fpsWindowSeconds = 1.0f;

template <typename State>
bool isA(const std::shared_ptr<GameState>& state)
{
    return dynamic_cast<State*>(state.get()) != nullptr;
}

} // namespace

Game::Game(unsigned int width, unsigned int height, const char* windowTitle)
    : windowWidth(width), windowHeight(height), title(windowTitle), clearColor(50, 50, 50, 255)
{
    window.create(sf::VideoMode(windowWidth, windowHeight, bitsPerPixel), title, sf::Style::Default);
    window.setVerticalSyncEnabled(true);
    window.setKeyRepeatEnabled(false);
}

void Game::init()
{
    // A player who chose a window keeps the first one.
    const Settings& settings = Settings::current();
    if (settings.fullscreen)
        window.create(sf::VideoMode(fullscreenWidth, fullscreenHeight, bitsPerPixel), "Fullscreen Window",
                      sf::Style::Fullscreen);
    window.setVerticalSyncEnabled(settings.vsync);
    InputManager::instance().init(window);

    auto& states = GameStateManager::instance();
    states.registerState("Menu", std::make_shared<MenuState>());
    states.registerState("Gameplay", std::make_shared<GameplayState>());
    states.registerState("Win", std::make_shared<WinState>());
    states.registerState("Loose", std::make_shared<LooseState>());
    states.setCurrent(window, "Menu");

    InputManager::instance().window = &window;
}

void Game::run()
{
    init();
    if (tape)
        tape->start(window);
    while (window.isOpen()) {
        float dt = frameClock.restart().asSeconds();
        if (tape) {
            const std::optional<float> taped = tape->frameTime(dt);
            if (!taped) {
                window.close();
                break;
            }
            dt = *taped;
        }
        frame(dt);
    }
    if (tape)
        tape->finish();
}

void Game::frame(float dt)
{
    sf::Event event;
    while (window.pollEvent(event))
        if (!tape || tape->admits(event, window))
            handleEvent(event);
    if (tape)
        tape->deliver([this](const sf::Event& taped) { handleEvent(taped); });
    update(dt);
    if (frameObserver)
        frameObserver(dt);
    window.clear(clearColor);
    if (auto current = GameStateManager::instance().getCurrent())
        current->draw();
    window.display();
}

void Game::handleEvent(const sf::Event& event)
{
    if (event.type == sf::Event::Closed ||
        (event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::Escape))
        window.close();
    InputManager::instance().handleEvent(event);
    if (tape)
        tape->handled(event);
}

void Game::update(float dt)
{
    auto& states = GameStateManager::instance();
    auto current = states.getCurrent();
    if (current && current->isFinished())
        ++finishedStates;

    if (finishedStates == 1 && !isA<GameplayState>(current))
        states.setCurrent(window, "Gameplay");
    else if (finishedStates == 2 && !isA<WinState>(current))
        states.setCurrent(window, "Win");
    else if (finishedStates == 3 && !isA<LooseState>(current))
        states.setCurrent(window, "Loose");

    if (auto now = states.getCurrent())
        now->update(dt);
    InputManager::instance().resetFrame();

    if (fpsClock.getElapsedTime().asSeconds() >= fpsWindowSeconds) {
        lastFps = frameCount;
        frameCount = 0;
        fpsClock.restart();
    }
    ++frameCount;

    std::ostringstream caption;
    caption << "QUILLMERE - " << lastFps << " fps";
    window.setTitle(caption.str());
}
