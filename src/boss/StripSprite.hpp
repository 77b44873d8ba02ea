#pragma once

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <memory>

// The boss's heart and warnings are one-row strips of frames.
namespace StripSprite {

// Loads the strip on first use (an empty texture when its file is missing), makes the sprite show
// its first frame with the origin at the frame's centre, and returns the texture: the caller keeps
// that share, so emptying the asset store cannot leave the sprite on a freed texture.
std::shared_ptr<sf::Texture> showFirstFrame(sf::Sprite& sprite, const char* name, const char* file, int frames);

} // namespace StripSprite
