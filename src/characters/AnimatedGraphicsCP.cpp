#include "characters/AnimatedGraphicsCP.hpp"

#include "objects/StateHash.hpp"

#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "characters/StatsCP.hpp"

#include <SFML/Graphics/Color.hpp>

#include <algorithm>

namespace {

// A struck enemy or boss flashes this colour for this long.
const sf::Color struckFlash{255, 110, 90};
constexpr float struckFlashSeconds = 0.15f;

} // namespace

namespace {

// A death plays twice and a hurt three times as fast as the row normally runs.
constexpr float deathSpeedFactor = 2.f;
constexpr float hurtSpeedFactor = 3.f;

constexpr int row(Player_Animationtype type) { return static_cast<int>(type); }
constexpr int row(Enemy_Animationtype type) { return static_cast<int>(type); }
constexpr int row(Boss_Animationtype type) { return static_cast<int>(type); }

// Player and enemy sheets face left on odd rows; the boss has a single death and hurt row.
bool facesLeft(int animationType) { return animationType % 2 != 0; }

template <typename T>
int deathRow(int current);
template <>
int deathRow<Player_Animationtype>(int current)
{
    return row(facesLeft(current) ? Player_Animationtype::DeathLeft : Player_Animationtype::DeathRight);
}
template <>
int deathRow<Enemy_Animationtype>(int current)
{
    return row(facesLeft(current) ? Enemy_Animationtype::DeathLeft : Enemy_Animationtype::DeathRight);
}
template <>
int deathRow<Boss_Animationtype>(int)
{
    return row(Boss_Animationtype::Death);
}

// The player has no hurt sequence: a hit only tints it.
template <typename T>
constexpr bool hasHurtSequence = true;
template <>
constexpr bool hasHurtSequence<Player_Animationtype> = false;

template <typename T>
int hurtRow(int current);
template <>
int hurtRow<Player_Animationtype>(int current)
{
    return current;
}
template <>
int hurtRow<Enemy_Animationtype>(int current)
{
    return row(facesLeft(current) ? Enemy_Animationtype::HurtLeft : Enemy_Animationtype::HurtRight);
}
template <>
int hurtRow<Boss_Animationtype>(int)
{
    return row(Boss_Animationtype::Hurt);
}

} // namespace

template <typename T>
AnimatedGraphicsCP<T>::AnimatedGraphicsCP(std::weak_ptr<GameObject> ownerObject, std::string name,
                                          const sf::Texture& texture, const std::vector<int>& frames, float speed,
                                          int startType)
    : GraphicsCP(texture, std::move(ownerObject), std::move(name)), framesPerRow(frames), animationType(startType),
      animationSpeed(speed), initialType(startType), initialSpeed(speed)
{
    maxFrames = framesPerRow.empty() ? 0 : *std::max_element(framesPerRow.begin(), framesPerRow.end());
    rowCount = static_cast<int>(framesPerRow.size());
}

template <typename T>
int AnimatedGraphicsCP<T>::framesOf(int rowNumber) const
{
    if (rowNumber < 0 || rowNumber >= rowCount)
        return 1;
    return std::max(1, framesPerRow[static_cast<std::size_t>(rowNumber)]);
}

template <typename T>
void AnimatedGraphicsCP<T>::holdStill(bool hold)
{
    auto object = owner.lock();
    if (!object)
        return;
    auto transformation = object->getComponent<TransformationCP>();
    if (!transformation)
        return;
    // Set, not flipped: the steering's own standing lock may already be on, and a flip would
    // then let the character walk through its whole sequence.
    if (hold) {
        transformation->speedLocked = false;
        transformation->setSpeed(0.f);
    }
    // Let go, the character's own movement gives the speed back at its next update.
    transformation->speedLocked = hold;
    holdsSpeedLock = hold;
}

template <typename T>
void AnimatedGraphicsCP<T>::init()
{
    flashTimer = 0.f;
    if (!sheetRectKnown) {
        sheetRect = sprite->getTextureRect();
        sheetRectKnown = true;
    }
    const int columns = std::max(1, maxFrames);
    const int rows = std::max(1, rowCount);
    sprite->setTextureRect(sf::IntRect(0, 0, sheetRect.width / columns, sheetRect.height / rows));

    if (sequenceChangedLook) {
        animationType = initialType;
        animationSpeed = initialSpeed;
        sequenceChangedLook = false;
    }
    locked = false;
    if (holdsSpeedLock) {
        if (auto object = owner.lock())
            if (auto transformation = object->getComponent<TransformationCP>())
                transformation->speedLocked = false;
        holdsSpeedLock = false;
    }

    dying = false;
    oneShot = false;
    oneShotStarted = false;
    running = Sequence::None;
    interruptible = true;
}

template <typename T>
void AnimatedGraphicsCP<T>::update(float dt)
{
    flashTimer += dt;
    if (flashTimer >= flashDuration)
        sprite->setColor(sf::Color::White);

    frameTime += dt * animationSpeed;

    if (dying)
        runDeathSequence();
    else if (hasHurtSequence<T> && oneShot)
        runHurtSequence();

    // A sequence stops on its last column instead of wrapping: a fast clock would otherwise step
    // over the last column, again and again, and the sequence would never end.
    const int column = static_cast<int>(frameTime);
    const int frames = framesOf(animationType);
    frameIndex = inSequence() ? std::min(column, frames - 1) : column % frames;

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
    sprite->setPosition(position.x + half.x, position.y + half.y);
    sprite->setRotation(transformation->getRotation());
    sprite->setScale(transformation->getScale(), transformation->getScale());
    sprite->setOrigin(half);
}

template <typename T>
typename AnimatedGraphicsCP<T>::QuickMove AnimatedGraphicsCP<T>::beginQuickMove(float speedFactor)
{
    QuickMove move;
    if (!interruptible || locked)
        return move;
    move = {true, sequencesStarted, animationSpeed};
    animationSpeed *= speedFactor;
    locked = true;
    return move;
}

template <typename T>
void AnimatedGraphicsCP<T>::endQuickMove(QuickMove& move)
{
    if (move.applied && move.sequences == sequencesStarted) {
        animationSpeed = move.speed;
        locked = false;
    }
    move = QuickMove();
}

// The first step of a death or hurt sequence: the row is held from the first column on, faster
// than the character's own speed (not whatever a strike or dash made of it), and the character
// stands still until the sequence lets go. A death that cuts a hurt short starts anew.
template <typename T>
void AnimatedGraphicsCP<T>::startSequence(Sequence sequence, float speedFactor)
{
    if (running == Sequence::None)
        savedType = animationType;
    running = sequence;
    ++sequencesStarted;
    interruptible = false;
    frameTime = 0.f;
    oneShotStarted = true;
    locked = true;
    frameIndex = 0;
    animationSpeed = initialSpeed * speedFactor;
    sequenceChangedLook = true;
    holdStill(true);
}

template <typename T>
bool AnimatedGraphicsCP<T>::sequenceShownToTheEnd() const
{
    // frameIndex is still the column shown by the previous update.
    return frameIndex >= framesOf(animationType) - 1;
}

template <typename T>
void AnimatedGraphicsCP<T>::runDeathSequence()
{
    if (running != Sequence::Death)
        startSequence(Sequence::Death, deathSpeedFactor);
    animationType = deathRow<T>(animationType);
    if (sequenceShownToTheEnd())
        if (auto object = owner.lock())
            if (auto stats = object->getComponent<StatsCP>())
                stats->isDead = true;
}

template <typename T>
void AnimatedGraphicsCP<T>::runHurtSequence()
{
    if (running != Sequence::Hurt)
        startSequence(Sequence::Hurt, hurtSpeedFactor);
    animationType = hurtRow<T>(animationType);
    if (sequenceShownToTheEnd()) {
        animationType = savedType;
        oneShot = false;
        oneShotStarted = false;
        running = Sequence::None;
        locked = false;
        animationSpeed = initialSpeed;
        interruptible = true;
        sequenceChangedLook = false;
        holdStill(false);
    }
}

template <typename T>
void AnimatedGraphicsCP<T>::pain(const Hit&)
{
    if constexpr (hasHurtSequence<T>) {
        oneShot = true;
        // A short flash on the struck, so the hit shows where it landed.
        sprite->setColor(struckFlash);
        flashTimer = flashDuration - struckFlashSeconds;
    } else {
        // The update fades the tint back to white from here.
        sprite->setColor(sf::Color::Red);
        flashTimer = 0.f;
    }
}

template <typename T>
void AnimatedGraphicsCP<T>::killed(const Hit&)
{
    dying = true;
}

template <typename T>
void AnimatedGraphicsCP<T>::hashState(StateHash& hash) const
{
    GraphicsCP::hashState(hash);
    hash.add(animationType).add(frameIndex).add(frameTime).add(animationSpeed).add(locked);
    hash.add(dying).add(oneShot).add(oneShotStarted).add(flashTimer).add(holdsSpeedLock);
}

template class AnimatedGraphicsCP<Player_Animationtype>;
template class AnimatedGraphicsCP<Enemy_Animationtype>;
template class AnimatedGraphicsCP<Boss_Animationtype>;
