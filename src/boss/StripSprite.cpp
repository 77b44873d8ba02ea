/*
 * Cuts the first frame out of a one-row strip and centres the sprite on it, sharing the strip's
 * texture with the caller.
 */
#include "boss/StripSprite.hpp"

#include "core/AssetManager.hpp"

namespace StripSprite {

std::shared_ptr<sf::Texture> showFirstFrame(sf::Sprite& sprite, const char* name, const char* file, int frames)
{
    if (!AssetManager::getTexture(name))
        AssetManager::loadTexture(name, file);
    std::shared_ptr<sf::Texture> texture = AssetManager::getTextureOrEmpty(name);
    sprite = sf::Sprite(*texture);
    const sf::Vector2u size = texture->getSize();
    // A count of zero or less takes the whole width as one frame; otherwise 600 pixels over 6
    // frames gives 100-pixel frames, origin at 50 across.
    const int frameWidth = frames > 0 ? static_cast<int>(size.x) / frames : static_cast<int>(size.x);
    const int frameHeight = static_cast<int>(size.y);
    sprite.setTextureRect(sf::IntRect(0, 0, frameWidth, frameHeight));
    sprite.setOrigin(static_cast<float>(frameWidth / 2), static_cast<float>(frameHeight / 2));
    return texture;
}

} // namespace StripSprite
