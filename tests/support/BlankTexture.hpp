#pragma once

#include <SFML/Graphics/Texture.hpp>

// An empty texture for the sprites of hand-built characters: it needs no display and no file.
inline const sf::Texture& blankTexture()
{
    static const sf::Texture texture;
    return texture;
}
