#pragma once

#include "core/DrawnText.hpp"

#include <gtest/gtest.h>

#include <SFML/System/Vector2.hpp>

#include <string>
#include <vector>

// Listens to every text the game draws while it lives, and checks what a player must be able to
// read: letters large enough, every text inside the window and its own box, no two texts on top
// of each other.
class DrawnTexts {
public:
    DrawnTexts()
    {
        DrawnText::listen([this](const DrawnText::Seen& seen) { texts.push_back(seen); });
    }
    ~DrawnTexts() { DrawnText::listen({}); }
    DrawnTexts(const DrawnTexts&) = delete;
    DrawnTexts& operator=(const DrawnTexts&) = delete;

    void clear() { texts.clear(); }

    // The smallest letters a player may be asked to read, in window pixels.
    static constexpr float leastLetterPixels = 9.f;

    void expectLegible(const sf::Vector2u& window, float leastLetters = leastLetterPixels) const
    {
        // Half a pixel of slack for the rounding of a scaled picture.
        constexpr float slack = 0.5f;
        const sf::FloatRect screen(-slack, -slack, static_cast<float>(window.x) + 2.f * slack,
                                   static_cast<float>(window.y) + 2.f * slack);
        for (const DrawnText::Seen& text : texts) {
            SCOPED_TRACE("\"" + text.words + "\" at " + describe(text.bounds));
            EXPECT_GE(text.letterPixels, leastLetters);
            EXPECT_TRUE(inside(text.bounds, screen)) << "leaves the window";
            if (text.box) {
                const sf::FloatRect box(text.box->left - slack, text.box->top - slack, text.box->width + 2.f * slack,
                                        text.box->height + 2.f * slack);
                EXPECT_TRUE(inside(text.bounds, box)) << "leaves its box " << describe(*text.box);
            }
        }
        for (std::size_t i = 0; i < texts.size(); ++i)
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                sf::FloatRect common;
                const bool touch = texts[i].bounds.intersects(texts[j].bounds, common);
                EXPECT_FALSE(touch && common.width > slack && common.height > slack)
                    << "\"" << texts[i].words << "\" " << describe(texts[i].bounds) << " overlaps \"" << texts[j].words
                    << "\" " << describe(texts[j].bounds);
            }
    }

    std::vector<DrawnText::Seen> texts;

private:
    static bool inside(const sf::FloatRect& inner, const sf::FloatRect& outer)
    {
        return inner.left >= outer.left && inner.top >= outer.top &&
               inner.left + inner.width <= outer.left + outer.width &&
               inner.top + inner.height <= outer.top + outer.height;
    }
    static std::string describe(const sf::FloatRect& r)
    {
        return "(" + std::to_string(static_cast<int>(r.left)) + ", " + std::to_string(static_cast<int>(r.top)) + ", " +
               std::to_string(static_cast<int>(r.width)) + " x " + std::to_string(static_cast<int>(r.height)) + ")";
    }
};
