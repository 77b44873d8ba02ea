/*
 * Tests the singleton screen manager by registering four JournalState screens that each add
 * "name.event" entries to one shared journal, then comparing that journal with the expected order
 * of init, exit and update calls. SetUp resets the singleton before registering, and TearDown
 * resets it again, so registrations and the current screen from one test do not reach the next. A
 * screen can also ask for a switch from inside its own update, which checks that the nested
 * setCurrent finishes before update returns.
 */
#include "core/GameStateManager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A screen that writes what happens to it into a shared journal.
class JournalState : public GameState {
public:
    JournalState(std::string stateName, std::vector<std::string>& log) : name(std::move(stateName)), journal(log) {}
    void init(sf::RenderWindow& target) override
    {
        // Kept so that update can hand the same window to setCurrent when it switches; it stays
        // null until init has run.
        window = &target;
        journal.push_back(name + ".init");
    }
    void exit() override { journal.push_back(name + ".exit"); }
    void update(float) override
    {
        journal.push_back(name + ".update");
        // An empty switchTo keeps the screen current; any name makes the screen switch away in the
        // middle of its own update.
        if (!switchTo.empty())
            GameStateManager::instance().setCurrent(*window, switchTo);
    }
    void draw() override {}

    std::string name;
    std::vector<std::string>& journal;
    std::string switchTo;
    sf::RenderWindow* window = nullptr;
};

class GameStateManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The manager is one process-wide instance, so screens left from an earlier test must be
        // cleared before these are registered.
        manager.reset();
        for (const char* name : {"Menu", "Gameplay", "Win", "Loose"}) {
            auto state = std::make_shared<JournalState>(name, journal);
            states.push_back(state);
            manager.registerState(name, state);
        }
    }
    void TearDown() override { manager.reset(); }

    GameStateManager& manager = GameStateManager::instance();
    std::vector<std::string> journal;
    std::vector<std::shared_ptr<JournalState>> states;
    sf::RenderWindow window; // never opened: screens only keep a reference to it
};

TEST_F(GameStateManagerTest, OldScreenExitsBeforeNewScreenInits)
{
    manager.setCurrent(window, "Menu");
    manager.setCurrent(window, "Gameplay");
    EXPECT_EQ(journal, (std::vector<std::string>{"Menu.init", "Menu.exit", "Gameplay.init"}));
    // states[1] is Gameplay, because SetUp registers the screens in the order Menu, Gameplay, Win,
    // Loose.
    EXPECT_EQ(manager.getCurrent(), states[1]);
}

TEST_F(GameStateManagerTest, SwitchingToTheCurrentScreenDoesNothing)
{
    manager.setCurrent(window, "Menu");
    manager.setCurrent(window, "Menu");
    EXPECT_EQ(journal, (std::vector<std::string>{"Menu.init"}));
}

TEST_F(GameStateManagerTest, SwitchFromInsideUpdateCompletesBeforeUpdateReturns)
{
    manager.setCurrent(window, "Gameplay");
    states[1]->switchTo = "Win";
    // Gameplay.exit and Win.init land in the journal right after Gameplay.update, which shows the
    // switch ran inside update.
    manager.getCurrent()->update(0.016f);
    manager.setCurrent(window, "Loose");
    EXPECT_EQ(journal, (std::vector<std::string>{"Gameplay.init", "Gameplay.update", "Gameplay.exit", "Win.init",
                                                 "Win.exit", "Loose.init"}));
    EXPECT_EQ(manager.getCurrent(), states[3]);
}

TEST_F(GameStateManagerTest, UnknownNameLeavesTheCurrentScreen)
{
    manager.setCurrent(window, "Menu");
    manager.setCurrent(window, "Credits");
    EXPECT_EQ(manager.getCurrent(), states[0]);
    EXPECT_EQ(journal, (std::vector<std::string>{"Menu.init"}));
}

} // namespace
