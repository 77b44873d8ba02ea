#pragma once

#include <SFML/Window/Keyboard.hpp>

#include <optional>
#include <string>

// Keyboard keys by the names SFML gives them ("W", "Space", "LAlt", "Numpad8"), as the
// settings file writes them, and the short labels the controls sheet prints on its key caps.
namespace KeyNames {

// The key of that name, whatever its letter case; empty for a name SFML does not have.
std::optional<sf::Keyboard::Key> find(const std::string& name);
// SFML's name of the key; "Unknown" for a value outside SFML's table.
std::string name(sf::Keyboard::Key key);
// What a key cap shows: upper case, modifiers spelled out ("LEFT ALT", "PAD 8").
std::string label(sf::Keyboard::Key key);

} // namespace KeyNames
