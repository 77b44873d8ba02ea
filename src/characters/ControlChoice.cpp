/*
 * Hands out the one control choice kept in the Locator.
 */
#include "characters/ControlChoice.hpp"

#include "core/Locator.hpp"

ControlChoice& ControlChoice::current() { return Locator::get<ControlChoice>(); }
