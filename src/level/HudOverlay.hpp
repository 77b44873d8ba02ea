#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/View.hpp>

#include <memory>
#include <string>
#include <vector>

class GameObject;
class GraphicsCP;

// What the level shows over the world, drawn after it so that nothing of the world covers it:
// the controls sheet in the top-left corner, the player's health as a green bar with its number
// in the bottom-left corner, the boss's wide bar with her name along the top edge while she is
// awake and in view, a word on how to meet her first blow and her first heart, and a marker at
// the screen's edge pointing to her hall while she is out of view, and in the top-right corner what
// the level's rule counts (the skeletons fallen of those that open the door). Laid out in layout pixels
// (1920 x 1080), whatever the camera shows.
class HudOverlay {
public:
    // Reads the font and the HUD's pictures; without them the HUD draws what it can.
    void load();
    // Reads the level as the frame left it; `camera` is the view the world is drawn with.
    void observe(const std::vector<std::shared_ptr<GameObject>>& objects, const sf::View& camera,
                 const std::string& bossTitle, float dt);
    // Draws over what the target holds and gives the target its view back; the words on the
    // boss's warnings only `withWarnings`.
    void drawTo(sf::RenderTarget& target, bool withWarnings = true) const;
    // Forgets the level (a new one starts).
    void reset();
    // The words of the level's rule on the way to its end (see LevelEndRule::tally); "" for none.
    void setTally(const std::string& words) { tallyWords = words; }
    const std::string& tally() const { return tallyWords; }

    // What a player reads from the HUD, for tests.
    int heroHealth() const { return hero.health; }
    bool showsBossBar() const { return boss.shown && boss.inView; }
    bool showsMarker() const { return marker.shown; }
    const std::string& message() const { return shownMessage; }
    // How far down the HUD's words along the top reach now (the boss's name and bar, the words on
    // her warnings), in layout pixels; 0 when none shows.
    float wordsBottom() const;
    // The world rectangle the camera shows.
    static sf::FloatRect shownArea(const sf::View& camera);

private:
    struct Bar {
        bool shown = false;
        int health = 0;
        int maxHealth = 0;
        float share() const;
    };
    struct Boss : Bar {
        bool awake = false;
        bool inView = false;
    };
    struct Marker {
        bool shown = false;
        sf::Vector2f at;     // layout pixels
        float degrees = 0.f; // the arrow's turn, 0 pointing right
    };

    void observeHero(const GameObject& player);
    void observeBoss(const GameObject& bossObject, const sf::View& camera, const sf::Vector2f& heroOnScreen);
    void observeWarnings(const GameObject& bossObject, float dt);
    void drawHero(sf::RenderTarget& target) const;
    void drawBoss(sf::RenderTarget& target) const;
    void drawMarker(sf::RenderTarget& target) const;
    void drawMessage(sf::RenderTarget& target) const;
    void drawTally(sf::RenderTarget& target) const;
    // Words on the numbers' dark plate, the plate's top left corner at `corner` (layout pixels).
    void drawPlated(sf::RenderTarget& target, sf::Text text, const sf::Vector2f& corner) const;
    sf::Sprite piece(const sf::IntRect& rect, float scale, const sf::Vector2f& at) const;
    sf::Text words(const std::string& text, unsigned int pixels, const sf::Vector2f& at) const;
    static float bossBarTopNow();
    static float messageLineHeight();
    std::vector<std::string> messageLinesNow() const;
    // Words across the middle of the layout with their top at `top`, over a shadow, and on the
    // numbers' dark plate when asked.
    void drawCentred(sf::RenderTarget& target, const std::string& line, unsigned int pixels, float top,
                     const sf::Color& colour, bool onPlate = false) const;

    std::shared_ptr<sf::Font> font;
    std::shared_ptr<sf::Texture> atlas;
    Bar hero;
    Boss boss;
    Marker marker;
    std::string title;
    // The controls sheet, where its component placed it against the camera.
    std::shared_ptr<GraphicsCP> controls;
    sf::View camera;
    // The announcements: each ability's words on its first cast, for a few seconds.
    std::string shownMessage;
    float messageSeconds = 0.f;
    // The abilities explained so far, by id.
    std::vector<std::string> explained;
    std::string tallyWords;
};
