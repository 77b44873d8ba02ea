#pragma once

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include <memory>
#include <string>
#include <vector>

// Helpers the title and end screens share for their window handle, layout and pictures.
namespace screen {

// A handle to a window owned by the Game; dropping it never destroys the window.
std::shared_ptr<sf::RenderWindow> windowHandle(sf::RenderWindow& window);

// Shows the whole 1920 x 1080 screen layout, scaled into the window (the level leaves its
// camera on the window).
void fitViewToWindow(sf::RenderWindow& window);

// The layout's centre in whole pixels, moved down by `below` pixels.
sf::Vector2f centreBelow(const sf::RenderWindow& window, int below);

// The centres of a column of `count` buttons as tall as ScreenButtons makes them at the chosen
// text size: `designedFirst` is the first centre at 100 % text, `designedSpacing` the distance
// between centres there; at a larger size the buttons stand as far apart as their height allows,
// moved up and squeezed (never closer than a small gap) to stay between `top` and `bottom`.
std::vector<float> column(std::size_t count, float designedFirst, float designedSpacing, float top, float bottom);

// Points the sprite at the stored texture (whole image), or leaves it without texture when
// the store has none; origin, position and scale stay.
void showStoredTexture(sf::Sprite& sprite, const std::string& textureName);

// Rebuilds the sprite from the stored texture, centred on `position`.
void placePicture(sf::Sprite& sprite, const std::string& textureName, const sf::Vector2f& position,
                  const sf::Vector2f& scale = {1.f, 1.f});

} // namespace screen
