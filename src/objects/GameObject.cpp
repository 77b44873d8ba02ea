#include "objects/GameObject.hpp"

#include <algorithm>
#include <stdexcept>

namespace {

// The id parts the game has named, in the order of their bits. Set while the game names its
// kinds and never changed after: the same for the whole process, like the kinds themselves.
std::vector<std::string>& tagParts()
{
    static std::vector<std::string> parts;
    return parts;
}

} // namespace

GameObject::Tag GameObject::tagFor(const std::string& idPart)
{
    auto& parts = tagParts();
    const auto found = std::find(parts.begin(), parts.end(), idPart);
    if (found != parts.end())
        return Tag{1} << (found - parts.begin());
    if (parts.size() >= 32)
        throw std::length_error("more than 32 kinds of object");
    parts.push_back(idPart);
    return Tag{1} << (parts.size() - 1);
}

void GameObject::learn(Tag kind) const
{
    const auto& parts = tagParts();
    for (std::size_t bit = 0; bit < parts.size(); ++bit) {
        const Tag tag = Tag{1} << bit;
        if ((kind & tag) && !(known & tag)) {
            if (idContains(parts[bit].c_str()))
                kinds |= tag;
            known |= tag;
        }
    }
}

GameObject::GameObject(std::string name) : id(std::move(name)) {}

void GameObject::addComponent(std::shared_ptr<Component> component)
{
    components.push_back(std::move(component));
    lookups.clear();
}
