/*
 * Tests the input singleton by feeding it built events and reading its per-frame and held states.
 * The pressed and released flags last only until resetFrame, while the down state lasts from press
 * to release, so each test runs handleEvent, then queries, then resetFrame, in the order a game
 * loop would. SetUp and TearDown reset the instance so that keys held in one test are not seen by
 * the next.
 */
#include "core/InputManager.hpp"
#include "support/Events.hpp"

#include <gtest/gtest.h>

class InputManagerTest : public ::testing::Test {
protected:
    void SetUp() override { input.reset(); }
    void TearDown() override { input.reset(); }
    InputManager& input = InputManager::instance();
};

TEST_F(InputManagerTest, PressAndReleaseInOneFrameReadBothButNotHeld)
{
    input.handleEvent(events::keyPressed(sf::Keyboard::Space));
    input.handleEvent(events::keyReleased(sf::Keyboard::Space));
    EXPECT_TRUE(input.isKeyPressed(sf::Keyboard::Space));
    EXPECT_TRUE(input.isKeyReleased(sf::Keyboard::Space));
    // The release in the same frame clears the held state, yet the pressed flag stays set until
    // resetFrame.
    EXPECT_FALSE(input.isKeyDown(sf::Keyboard::Space));
    input.resetFrame();
    EXPECT_FALSE(input.isKeyPressed(sf::Keyboard::Space));
    EXPECT_FALSE(input.isKeyReleased(sf::Keyboard::Space));
}

TEST_F(InputManagerTest, HeldKeyReadsPressedOnlyInItsFirstFrame)
{
    input.handleEvent(events::keyPressed(sf::Keyboard::D));
    // Four frames of holding the key: only the first frame reads pressed, and every one of them
    // reads down.
    const bool expectedPressed[] = {true, false, false, false};
    for (bool pressed : expectedPressed) {
        EXPECT_EQ(input.isKeyPressed(sf::Keyboard::D), pressed);
        EXPECT_TRUE(input.isKeyDown(sf::Keyboard::D));
        input.resetFrame();
    }
    // The release comes after the last resetFrame, so its flag is read in the same frame it
    // arrived.
    input.handleEvent(events::keyReleased(sf::Keyboard::D));
    EXPECT_FALSE(input.isKeyDown(sf::Keyboard::D));
    EXPECT_TRUE(input.isKeyReleased(sf::Keyboard::D));
}

TEST_F(InputManagerTest, UnknownKeyReadsFalseAndLeavesAnEntry)
{
    EXPECT_EQ(input.keysHeld.count(sf::Keyboard::F7), 0u);
    // Reading a key that was never seen adds an entry holding false to keysHeld, as the counts
    // before and after show.
    EXPECT_FALSE(input.isKeyDown(sf::Keyboard::F7));
    EXPECT_EQ(input.keysHeld.count(sf::Keyboard::F7), 1u);
    EXPECT_FALSE(input.keysHeld.at(sf::Keyboard::F7));
}

TEST_F(InputManagerTest, MouseClickCountsOnReleaseFrameOnly)
{
    input.handleEvent(events::mouseMoved(300, 200));
    EXPECT_EQ(input.getMousePosition(), sf::Vector2i(300, 200));
    input.handleEvent(events::mouseButton(sf::Event::MouseButtonPressed, sf::Mouse::Left, 300, 200));
    EXPECT_TRUE(input.isMouseButtonPressed(sf::Mouse::Left));
    EXPECT_FALSE(input.isMouseButtonReleased(sf::Mouse::Left));
    input.resetFrame();
    // After resetFrame the press flag is gone, but the button reads down until its release
    // arrives.
    EXPECT_TRUE(input.isMouseButtonDown(sf::Mouse::Left));
    input.handleEvent(events::mouseButton(sf::Event::MouseButtonReleased, sf::Mouse::Left, 300, 200));
    EXPECT_TRUE(input.isMouseButtonReleased(sf::Mouse::Left));
    EXPECT_FALSE(input.isMouseButtonDown(sf::Mouse::Left));
    input.resetFrame();
    EXPECT_FALSE(input.isMouseButtonReleased(sf::Mouse::Left));
    EXPECT_EQ(input.getMousePosition(), sf::Vector2i(300, 200));
}

TEST_F(InputManagerTest, APointerReaderDecidesWhereMovesAndResizesFindThePointer)
{
    // A replay gives back the positions a recording kept, whatever the event or the real mouse say.
    sf::Vector2i kept(17, 23);
    // With a reader set, a move takes the reader's position instead of the event's coordinates.
    input.setPointerReader([&kept](const sf::Event&) { return kept; });
    input.handleEvent(events::mouseMoved(300, 200));
    EXPECT_EQ(input.getMousePosition(), sf::Vector2i(17, 23));
    kept = {5, 6};
    sf::Event resize{};
    resize.type = sf::Event::Resized;
    // A resize asks the reader for the pointer too, so it picks up the new 5,6.
    input.handleEvent(resize);
    EXPECT_EQ(input.getMousePosition(), sf::Vector2i(5, 6));

    // A null reader brings back the event's own coordinates for moves.
    input.setPointerReader(nullptr);
    input.handleEvent(events::mouseMoved(300, 200));
    EXPECT_EQ(input.getMousePosition(), sf::Vector2i(300, 200));
    input.handleEvent(resize);
    EXPECT_EQ(input.getMousePosition(), sf::Vector2i(300, 200)) << "without a window a resize moves nothing";
}
