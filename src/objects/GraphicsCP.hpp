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
    void hashState(StateHash& hash) const override;
    void init() override {}

    // Gives the sprite the texture and keeps its texture rectangle; the texture must outlive it.
    virtual void setTexture(const std::shared_ptr<sf::Texture>& texture);
    virtual sf::Sprite* getSprite() { return sprite.get(); }
    // Whether the object's SpriteRenderCP draws this picture with the world. A picture that
    // belongs to the screen (the controls sheet) answers no and is drawn by whoever owns the
    // screen, after the world, so nothing of the world covers it.
    virtual bool drawnWithWorld() const { return true; }

    std::shared_ptr<sf::Sprite> sprite;
};

// Where an object is seen: the middle of its first picture as last placed, or its
// transformation's position plus origin when it has no picture; (0, 0) when it has neither.
sf::Vector2f pictureMiddle(const GameObject& object);
