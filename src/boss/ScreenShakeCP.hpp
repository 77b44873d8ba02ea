#pragma once

#include "objects/Component.hpp"
#include "characters/AnimatedGraphicsCP.hpp"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/View.hpp>

#include <memory>

// Wobbles the camera when the boss's melee blow strikes, and plays the punch.
class ScreenShakeCP : public Component {
public:
    ScreenShakeCP(std::shared_ptr<AnimatedGraphicsCP<Boss_Animationtype>> bossGraphics, std::weak_ptr<GameObject> owner,
                  std::string id, std::weak_ptr<sf::RenderWindow> window);

    void init() override;
    void update(float dt) override;
    void hashState(StateHash& hash) const override;

    // The farthest the shake moves the view from the camera, in world pixels.
    static constexpr float reachPixels = 2.f;

    std::shared_ptr<AnimatedGraphicsCP<Boss_Animationtype>> bossGraphics;
    std::shared_ptr<sf::RenderWindow> window;
    // The unshaken view; the level refreshes it with its camera every frame.
    sf::View baseView;
    float amplitude = 2.f;
    float frequency = 100.f;
    float timer = 0.f;
    int shakeFrame;
    int soundFrame;
    float duration;
    bool shaking = false;
};
