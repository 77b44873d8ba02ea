#include "objects/GameObject.hpp"

namespace {

struct KindName {
    GameObject::Kind kind;
    const char* part;
};
const KindName kindNames[] = {
    {GameObject::player, "Player"},
    {GameObject::boss, "Boss"},
    {GameObject::skeleton, "Skeleton"},
    {GameObject::boundary, "Boundary"},
};

} // namespace

GameObject::GameObject(std::string name) : id(std::move(name))
{
    for (const KindName& named : kindNames)
        if (idContains(named.part))
            kinds |= named.kind;
}

void GameObject::addComponent(std::shared_ptr<Component> component)
{
    components.push_back(std::move(component));
    lookups.clear();
}
