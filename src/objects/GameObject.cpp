#include "objects/GameObject.hpp"
#include "objects/StateHash.hpp"

#include <typeinfo>

#include <algorithm>
#include <stdexcept>

namespace {

// The kind names the game has given out, in the order of their bits. Set while the game names its
// kinds and never changed after: the same for the whole process, like the kinds themselves.
std::vector<std::string>& tagParts()
{
    static std::vector<std::string> parts;
    return parts;
}

} // namespace

GameObject::Tag GameObject::tagFor(const std::string& kind)
{
    auto& parts = tagParts();
    const auto found = std::find(parts.begin(), parts.end(), kind);
    if (found != parts.end())
        return Tag{1} << (found - parts.begin());
    if (parts.size() >= 32)
        throw std::length_error("more than 32 kinds of object");
    parts.push_back(kind);
    return Tag{1} << (parts.size() - 1);
}

GameObject::GameObject(std::string name, Tag kinds) : id(std::move(name)), kindTags(kinds) {}

void GameObject::addComponent(std::shared_ptr<Component> component)
{
    components.push_back(std::move(component));
    lookups.clear();
}

void GameObject::hashState(StateHash& hash) const
{
    hash.add(id);
    for (const auto& component : components) {
        const Component& c = *component;
        hash.add(typeid(c).name()).add(c.getId());
        c.hashState(hash);
    }
}
