#include "support/GameSession.hpp"
#include "support/ScriptedPlay.hpp"

#include "characters/AnimatedGraphicsCP.hpp"
#include "characters/Kinds.hpp"
#include "level/GameplayState.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "objects/World.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Pictures are looked at this often while something stands close to the hero.
constexpr long long ticksBetweenPictures = 45;
// Close: a skeleton or the boss's middle this near the hero's place, in world pixels.
constexpr float closePixels = 110.f;
// A pixel shows the hero when hiding the hero changes it by at least this much (the sum of the
// colour channels), and the hero shows when at least this share of its picture's pixels do.
constexpr int changedChannels = 24;
constexpr double shownShare = 0.35;

int changedPixels(const sf::Image& a, const sf::Image& b)
{
    int changed = 0;
    const sf::Vector2u size = a.getSize();
    for (unsigned y = 0; y < size.y; ++y)
        for (unsigned x = 0; x < size.x; ++x) {
            const sf::Color p = a.getPixel(x, y);
            const sf::Color q = b.getPixel(x, y);
            const int d = std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
            changed += d >= changedChannels ? 1 : 0;
        }
    return changed;
}

// The opaque pixels of the hero's current frame, as many as the window shows of them.
double heroPixels(const PlayerAnimationCP& hero, const sf::RenderWindow& window, const sf::View& camera)
{
    const sf::Sprite& sprite = *const_cast<PlayerAnimationCP&>(hero).getSprite();
    static sf::Image sheet;
    static const sf::Texture* sheetOf = nullptr;
    if (sheetOf != sprite.getTexture()) {
        sheet = sprite.getTexture()->copyToImage();
        sheetOf = sprite.getTexture();
    }
    const sf::IntRect cell = sprite.getTextureRect();
    int opaque = 0;
    for (int y = cell.top; y < cell.top + cell.height; ++y)
        for (int x = cell.left; x < cell.left + cell.width; ++x)
            opaque += sheet.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)).a > 0 ? 1 : 0;
    const float windowPerWorld = static_cast<float>(window.getSize().x) / camera.getSize().x;
    const float scale = std::fabs(sprite.getScale().x) * windowPerWorld;
    return static_cast<double>(opaque) * scale * scale;
}

struct Pictures {
    int taken = 0;
    int crowded = 0; // with two skeletons or more close by
    int byTheBoss = 0;
    std::vector<long long> heroLost;
};

void look(GameSession& game, Pictures& pictures)
{
    if (game.ticks() % ticksBetweenPictures != 0)
        return;
    GameplayState& level = game.level();
    GameObject* hero = level.world.first(Kinds::player());
    if (!hero)
        return;
    auto* place = hero->findComponent<TransformationCP>();
    auto* picture = hero->findComponent<PlayerAnimationCP>();
    if (!place || !picture || picture->dying)
        return;
    std::vector<GameObject*> near;
    level.world.within(Kinds::enemy(), place->getPosition(), closePixels, near);
    const int skeletons = static_cast<int>(near.size());
    near.clear();
    level.world.within(Kinds::boss(), place->getPosition(), closePixels * 2.f, near);
    const bool boss = !near.empty();
    if (skeletons == 0 && !boss)
        return;

    const sf::Image seen = game.screenshot();
    sf::Sprite& sprite = *picture->getSprite();
    const sf::Color colour = sprite.getColor();
    sprite.setColor(sf::Color::Transparent);
    const sf::Image without = game.screenshot();
    sprite.setColor(colour);

    ++pictures.taken;
    pictures.crowded += skeletons >= 2 ? 1 : 0;
    pictures.byTheBoss += boss ? 1 : 0;
    const double expected = heroPixels(*picture, game.window, level.camera);
    if (changedPixels(seen, without) < shownShare * expected)
        pictures.heroLost.push_back(game.ticks());
}

// Whatever stands over the hero (the boss, her warning's flash, a crowd of skeletons and their
// bars), the hero shows through it: in pictures taken every few ticks while something is close,
// hiding the hero always changes a good share of its picture's pixels.
TEST(HeroInSight, TheHeroShowsInEveryPictureOfTheFightAndTheCrowds)
{
    Pictures pictures;
    scripted::Play play{scripted::Script::winner};
    play.look = [&pictures](GameSession& game) { look(game, pictures); };
    const scripted::Outcome run = scripted::play(play);
    EXPECT_EQ(run.screen, "Win");
    EXPECT_GE(pictures.byTheBoss, 10);
    EXPECT_GE(pictures.crowded, 3);
    EXPECT_TRUE(pictures.heroLost.empty())
        << pictures.heroLost.size() << " of " << pictures.taken << " pictures lost the hero, the first at tick "
        << (pictures.heroLost.empty() ? 0 : pictures.heroLost.front());
}

} // namespace
