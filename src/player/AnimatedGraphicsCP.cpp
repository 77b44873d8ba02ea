/*
 * Animates a sprite sheet whose rows are animation types and whose columns are frames, for the
 * player, enemies and the boss. init cuts one cell out of the sheet and clears any sequence left
 * running, and update advances a frame clock scaled by animationSpeed, picks the column and row,
 * and places the sprite on the owner's transformation. A death or hurt runs as a one-shot sequence
 * while `dying` or `oneShot` is set. startSequence saves the row, speeds it up and locks the
 * owner's speed. A hurt ends on its last column by undoing all of that, and a death marks the
 * owner's StatsCP dead there.
 */
#include "player/AnimatedGraphicsCP.hpp"

#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "player/StatsCP.hpp"

#include <SFML/Graphics/Color.hpp>

#include <algorithm>

namespace {

// A death plays twice and a hurt three times as fast as the row normally runs.
constexpr float deathSpeedFactor = 2.f;
constexpr float hurtSpeedFactor = 3.f;

// The enum's value is the sheet row it names.
constexpr int row(Player_Animationtype type) { return static_cast<int>(type); }
constexpr int row(Enemy_Animationtype type) { return static_cast<int>(type); }
constexpr int row(Boss_Animationtype type) { return static_cast<int>(type); }

// Player and enemy sheets face left on odd rows; the boss has a single death and hurt row.
bool facesLeft(int animationType) { return animationType % 2 != 0; }

template <typename T> int deathRow(int current);
// Keeps the current facing: an odd row gives the left death row, an even one the right.
template <> int deathRow<Player_Animationtype>(int current)
{
    return row(facesLeft(current) ? Player_Animationtype::DeathLeft : Player_Animationtype::DeathRight);
}
template <> int deathRow<Enemy_Animationtype>(int current)
{
    return row(facesLeft(current) ? Enemy_Animationtype::DeathLeft : Enemy_Animationtype::DeathRight);
}
template <> int deathRow<Boss_Animationtype>(int) { return row(Boss_Animationtype::Death); }

// The player has no hurt sequence: a hit only tints it.
template <typename T> constexpr bool hasHurtSequence = true;
template <> constexpr bool hasHurtSequence<Player_Animationtype> = false;

template <typename T> int hurtRow(int current);
// Never reached for the player, since update skips the hurt branch there; it would keep the
// current row.
template <> int hurtRow<Player_Animationtype>(int current) { return current; }
template <> int hurtRow<Enemy_Animationtype>(int current)
{
    return row(facesLeft(current) ? Enemy_Animationtype::HurtLeft : Enemy_Animationtype::HurtRight);
}
template <> int hurtRow<Boss_Animationtype>(int) { return row(Boss_Animationtype::Hurt); }

} // namespace

template <typename T>
AnimatedGraphicsCP<T>::AnimatedGraphicsCP(std::weak_ptr<GameObject> ownerObject, std::string name,
                                          const sf::Texture& texture, const std::vector<int>& frames,
                                          float speed, int startType)
    : GraphicsCP(texture, std::move(ownerObject), std::move(name)), framesPerRow(frames), animationType(startType),
      animationSpeed(speed), initialType(startType), initialSpeed(speed)
{
    // The longest row sets how many columns init cuts the sheet into; an empty list gives 0, which
    // init treats as one column.
    maxFrames = framesPerRow.empty() ? 0 : *std::max_element(framesPerRow.begin(), framesPerRow.end());
    rowCount = static_cast<int>(framesPerRow.size());
}

template <typename T>
int AnimatedGraphicsCP<T>::framesOf(int rowNumber) const
{
    // Unknown rows and rows of zero or fewer frames count as one frame, so the modulo in update
    // never divides by zero.
    if (rowNumber < 0 || rowNumber >= rowCount)
        return 1;
    return std::max(1, framesPerRow[static_cast<std::size_t>(rowNumber)]);
}

// Toggles both the transformation's lock and holdsSpeedLock rather than setting them, so every
// call with true must be matched by one with false; init releases a lock still held.
template <typename T>
void AnimatedGraphicsCP<T>::flipSpeedLock(bool stop)
{
    auto object = owner.lock();
    if (!object)
        return;
    auto transformation = object->getComponent<TransformationCP>();
    if (!transformation)
        return;
    transformation->setSpeed(stop ? 0.f : transformation->getBaseSpeed());
    transformation->speedLocked = !transformation->speedLocked;
    holdsSpeedLock = !holdsSpeedLock;
}

template <typename T>
void AnimatedGraphicsCP<T>::init()
{
    flashTimer = 0.f;
    // Read only once: after the next line the sprite's rect is a single cell, and a later init
    // would otherwise cut that cell again.
    if (!sheetRectKnown) {
        sheetRect = sprite->getTextureRect();
        sheetRectKnown = true;
    }
    const int columns = std::max(1, maxFrames);
    const int rows = std::max(1, rowCount);
    // A 768 x 512 sheet with rows of up to 8 frames and 4 rows gives cells of 96 x 128.
    sprite->setTextureRect(sf::IntRect(0, 0, sheetRect.width / columns, sheetRect.height / rows));

    // A sequence cut short by a restart left its row and faster speed behind; they go back to the
    // constructor's values.
    if (sequenceChangedLook) {
        animationType = initialType;
        animationSpeed = initialSpeed;
        sequenceChangedLook = false;
    }
    locked = false;
    // The lock is cleared directly, not toggled, and the owner's speed is left as it is.
    if (holdsSpeedLock) {
        if (auto object = owner.lock())
            if (auto transformation = object->getComponent<TransformationCP>())
                transformation->speedLocked = false;
        holdsSpeedLock = false;
    }

    dying = false;
    oneShot = false;
    oneShotStarted = false;
    interruptible = true;
}

template <typename T>
void AnimatedGraphicsCP<T>::update(float dt)
{
    flashTimer += dt;
    // Any tint is cleared once flashTimer passes flashDuration, and again on each later frame.
    if (flashTimer >= flashDuration)
        sprite->setColor(sf::Color::White);

    // frameTime counts frames, not seconds: at speed 10, a tick of 0.05 s adds 0.5.
    frameTime += dt * animationSpeed;

    // A death takes precedence over a hurt in the same tick.
    if (dying)
        runDeathSequence();
    else if (hasHurtSequence<T> && oneShot)
        runHurtSequence();

    // frameTime 13.7 on a row of 6 frames shows column 1.
    frameIndex = static_cast<int>(frameTime) % framesOf(animationType);

    // The cell size comes from the rect init set, so only the offset into the sheet changes.
    const sf::IntRect cell = sprite->getTextureRect();
    sprite->setTextureRect(sf::IntRect(frameIndex * cell.width, animationType * cell.height, cell.width, cell.height));

    auto object = owner.lock();
    if (!object)
        return;
    auto transformation = object->getComponent<TransformationCP>();
    if (!transformation)
        return;
    const sf::FloatRect bounds = sprite->getLocalBounds();
    const sf::Vector2f half(bounds.width * 0.5f, bounds.height * 0.5f);
    const sf::Vector2f& position = transformation->getPosition();
    // With the origin at the sprite's centre, rotation and scale turn about it; at scale 1 the
    // drawn top-left corner still lands on the transformation's position.
    sprite->setPosition(position.x + half.x, position.y + half.y);
    sprite->setRotation(transformation->getRotation());
    sprite->setScale(transformation->getScale(), transformation->getScale());
    sprite->setOrigin(half);
}

// The first step of a death or hurt sequence: the row is held from the first column on, faster,
// and the character stands still until the sequence lets go.
template <typename T>
void AnimatedGraphicsCP<T>::startSequence(float speedFactor)
{
    interruptible = false;
    frameTime = 0.f;
    oneShotStarted = true;
    // Lets a hurt go back to the row it interrupted.
    savedType = animationType;
    locked = true;
    frameIndex = 0;
    // Multiplies the current speed: a row running at 8 plays a hurt at 24.
    animationSpeed *= speedFactor;
    sequenceChangedLook = true;
    flipSpeedLock(true);
}

template <typename T>
void AnimatedGraphicsCP<T>::runDeathSequence()
{
    // Sets up only on the first tick; later ticks only keep the death row.
    if (!oneShotStarted)
        startSequence(deathSpeedFactor);
    animationType = deathRow<T>(animationType);
    // frameIndex is still the column shown by the previous update.
    if (frameIndex == framesOf(animationType) - 1)
        if (auto object = owner.lock())
            if (auto stats = object->getComponent<StatsCP>())
                stats->isDead = true;
}

template <typename T>
void AnimatedGraphicsCP<T>::runHurtSequence()
{
    if (!oneShotStarted) {
        // Restored when the hurt ends; a death keeps no copy because it never ends here.
        savedSpeed = animationSpeed;
        startSequence(hurtSpeedFactor);
    }
    animationType = hurtRow<T>(animationType);
    // As in a death, frameIndex is the column the previous update showed, so the last column is
    // seen before the row is restored.
    if (frameIndex == framesOf(animationType) - 1) {
        animationType = savedType;
        oneShot = false;
        // Clearing both flags lets a later hurt start a fresh sequence.
        oneShotStarted = false;
        locked = false;
        animationSpeed = savedSpeed;
        interruptible = true;
        sequenceChangedLook = false;
        // The speed setter still sees the lock, so the character's own movement restores it.
        flipSpeedLock(false);
    }
}

// The members are defined in this file, so these three instantiations are the ones other files
// link against.
template class AnimatedGraphicsCP<Player_Animationtype>;
template class AnimatedGraphicsCP<Enemy_Animationtype>;
template class AnimatedGraphicsCP<Boss_Animationtype>;
