#include "core/Game.hpp"

#include "core/GameStateManager.hpp"
#include "core/InputManager.hpp"
#include "core/LayoutView.hpp"
#include "core/Settings.hpp"
#include "core/WindowIcon.hpp"
#include "level/GameplayState.hpp"
#include "screens/LooseState.hpp"
#include "screens/MenuState.hpp"
#include "screens/WinState.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Window/Event.hpp>

#include <filesystem>
#include <memory>
#include <sstream>

namespace {

constexpr unsigned int bitsPerPixel = 32;
const sf::Color letterboxColour = sf::Color::Black;
constexpr float fpsWindowSeconds = 1.0f;

template <typename State>
bool isA(const std::shared_ptr<GameState>& state)
{
    return dynamic_cast<State*>(state.get()) != nullptr;
}

} // namespace

Game::Game(unsigned int width, unsigned int height, const char* windowTitle, LaunchOptions launchOptions)
    : launch(std::move(launchOptions)), windowWidth(width), windowHeight(height), title(windowTitle), clearColor(50, 50, 50, 255)
{
    window.create(sf::VideoMode(windowWidth, windowHeight, bitsPerPixel), title, sf::Style::Default);
    window.setVerticalSyncEnabled(true);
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
    } else {
        window.create(sf::VideoMode(desktop.width, desktop.height, bitsPerPixel), "Fullscreen Window",
                      sf::Style::Fullscreen);
    }
    WindowIcon::apply(window);
    fitViewToSize();
}

void Game::init()
{
    openPlayWindow();
    window.setVerticalSyncEnabled(Settings::current().vsync);
    InputManager::instance().init(window);

    auto& states = GameStateManager::instance();
    auto level = std::make_shared<GameplayState>();
    states.registerState("Menu", std::make_shared<MenuState>());
    states.registerState("Gameplay", level);
    level->watchMap = launch.watch;
    states.registerState("Win", std::make_shared<WinState>());
    states.registerState("Loose", std::make_shared<LooseState>());
    if (launch.mapFile.empty()) {
        states.setCurrent(window, "Menu");
    } else {
        // Tilesets and textures are found beside the map, as the editor finds them; every
        // restart reads the same file.
        const std::filesystem::path map = std::filesystem::absolute(launch.mapFile);
        level->assetRoot = map.parent_path();
        level->mapFile = map.filename().string();
        states.setCurrent(window, "Gameplay");
    }

    InputManager::instance().window = &window;
}

void Game::run()
{
    init();
    while (window.isOpen())
        frame(frameClock.restart().asSeconds());
}

void Game::frame(float dt)
{
    sf::Event event;
    while (window.pollEvent(event)) {
        if (event.type == sf::Event::Closed ||
            (event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::Escape))
            window.close();
        if (event.type == sf::Event::Resized)
            fitViewToSize();
        InputManager::instance().handleEvent(event);
    }
    update(dt);
    window.clear(clearColor);
    if (auto current = GameStateManager::instance().getCurrent())
        current->draw();
    drawLetterboxBars();
    window.display();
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
