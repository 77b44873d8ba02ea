#include "objects/GameObject.hpp"

GameObject::GameObject(std::string name) : id(std::move(name)) {}

void GameObject::addComponent(std::shared_ptr<Component> component)
{
    components.push_back(std::move(component));
    lookups.clear();
}
