#include "characters/PadGlyphs.hpp"

#include "core/AssetManager.hpp"

namespace {

const char* const atlasName = "padGlyphs";
const char* const atlasFile = "Assets\\UI\\PadGlyphs.png";
// Each picture is 24 pixels of art drawn at twice its size.
constexpr int glyphPixels = 48;

} // namespace

namespace PadGlyphs {

std::shared_ptr<sf::Texture> atlas()
{
    // Read once a store: a missing file is told once, not every frame.
    if (!AssetManager::textures().count(atlasName))
        AssetManager::loadTexture(atlasName, atlasFile);
    return AssetManager::getTexture(atlasName);
}

sf::IntRect rect(PadButton button, PadStyle style)
{
    return {static_cast<int>(button) * glyphPixels, static_cast<int>(style) * glyphPixels, glyphPixels, glyphPixels};
}

sf::Sprite sprite(PadButton button, PadStyle style, float pixels)
{
    sf::Sprite picture;
    const auto texture = atlas();
    if (!texture)
        return picture;
    picture.setTexture(*texture);
    picture.setTextureRect(rect(button, style));
    const float scale = pixels / static_cast<float>(glyphPixels);
    picture.setScale(scale, scale);
    return picture;
}

} // namespace PadGlyphs
