/*
 * Builds an ability holding the name getId answers.
 */
#include "boss/BossAbility.hpp"

#include <utility>

BossAbility::BossAbility(std::string name) : id(std::move(name)) {}
