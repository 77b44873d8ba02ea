#pragma once

#include "enemies/Arrow.hpp"
#include "objects/Component.hpp"
#include "objects/RenderOverlay.hpp"

#include <SFML/Graphics/VertexArray.hpp>
#include <SFML/System/Vector2.hpp>

#include <memory>
#include <vector>

class GameObject;
class WallGrid;

// What one archer is made of: the map's numbers for it and the difficulty's draw time.
struct ArcherTuning {
    // How long the bow is drawn (the telegraph) before the arrow leaves it.
    float drawSeconds = 0.5f;
    // From one arrow's release to the next draw at the earliest.
    float reloadSeconds = 1.6f;
    float arrowSpeed = 360.f; // pixels per second
    int arrowDamage = 20;
    // The distance from the hero the archer keeps, in pixels between their middles.
    float preferredDistance = 200.f;
};

// A skeleton archer's mind and bow. It keeps its preferred distance from the nearest hero: it
// comes closer when the hero is far or out of sight and backs away along the enemies' flow field
// read backwards when the hero closes in (its path finder walks, so never through a wall). With a
// clear line to the hero it stands and draws: the draw shows an aim line for the whole draw time,
// following the hero at first, then fixed where the arrow will go; the arrow leaves only if the
// line is still clear, and a line that breaks makes the archer give the shot up. A blow that
// makes it flinch spoils the shot too. Its arrows are its own: it flies them every tick and
// draws them with its aim line.
class ArcherCP : public Component, public RenderOverlay {
public:
    enum class Stance { Moving, Drawing, Loosing };

    // The sheet rows of an archer beyond the ones every enemy shares (Enemy_Animationtype): the
    // draw (4, 5: right, left, as the strike rows), walking down and up, the release.
    static constexpr int drawRightRow = 4;
    static constexpr int drawLeftRow = 5;
    static constexpr int walkDownRow = 6;
    static constexpr int walkUpRow = 7;
    static constexpr int looseRightRow = 12;
    static constexpr int looseLeftRow = 13;

    // `walls` is shared with the level's other archers and the arrows in flight.
    ArcherCP(std::weak_ptr<GameObject> owner, std::string id, const ArcherTuning& tuning,
             std::shared_ptr<const WallGrid> walls);

    void init() override;
    void update(float dt) override;
    void appendOverlays(std::vector<const sf::Drawable*>& overlays) const override;
    void hashState(StateHash& hash) const override;

    // Where an arrow starts: the bow, at the middle of the archer's body.
    sf::Vector2f bowPoint() const;
    // The arrows loosed and not yet spent (in flight or bursting on a wall).
    const std::vector<Arrow>& arrows() const { return quiver; }

    ArcherTuning tuning;
    Stance stance = Stance::Moving;
    // Seconds into the draw, or into the release.
    float stanceSeconds = 0.f;
    // Seconds since the last release (counted from the level's start before the first).
    float reloadSeconds = 0.f;
    // The aim line of a draw: from the bow to where the arrow will go; fixed once aimFixed.
    sf::Vector2f aimFrom;
    sf::Vector2f aimAt;
    bool aimFixed = false;
    // Counts for tests and the run: arrows loosed, draws given up because the line broke or the
    // archer flinched, arrows that found a hero, and those a dash let through.
    int arrowsLoosed = 0;
    int shotsGivenUp = 0;
    int arrowsLanded = 0;
    int arrowsDodged = 0;

private:
    struct Sight {
        GameObject* hero = nullptr;
        sf::Vector2f middle;
        float distance = 0.f;
        bool clear = false;
    };

    // The nearest living hero and whether the bow sees its middle.
    Sight lookForHero(const GameObject& self) const;
    // Where the path finder takes the archer this tick.
    void keepDistance(float dt, GameObject& self, const Sight& sight);
    void beginDraw(const Sight& sight);
    void holdDraw(float dt, const Sight& sight);
    void loose();
    void giveUp();
    void flyArrows(float dt, const GameObject& self);
    // The sheet row for the stance and the way the archer walks.
    void showStance(GameObject& self, const Sight& sight) const;
    // The arrows, the burst and the aim line, made again each tick for the draw.
    void buildPicture();

    std::shared_ptr<const WallGrid> walls;
    std::vector<Arrow> quiver;
    sf::VertexArray picture;
    // Which way the archer faced last: the side of its hero.
    bool facingLeft = false;
    // How long a hero too close has found it with no farther cell to back away to.
    float corneredSeconds = 0.f;
};
