#pragma once

#include "objects/Component.hpp"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <memory>

// What an object looks like: one sprite. Drawn by the object's SpriteRenderCP.
class GraphicsCP : public Component {
public:
    GraphicsCP(const sf::Texture& texture, std::weak_ptr<GameObject> owner, std::string id);

    void update(float) override {}
    void init() override {}

    // Gives the sprite the texture and keeps its texture rectangle; the texture must outlive it.
    virtual void setTexture(const std::shared_ptr<sf::Texture>& texture);
    virtual sf::Sprite* getSprite() { return sprite.get(); }

    std::shared_ptr<sf::Sprite> sprite;
};
