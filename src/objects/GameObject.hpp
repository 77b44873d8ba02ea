#pragma once

#include "objects/Component.hpp"

#include <memory>
#include <string>
#include <vector>

// A named bag of components. The name carries the object's kind ("Player1", "Skeleton11").
class GameObject {
public:
    explicit GameObject(std::string id);

    std::string getId() const { return id; }
    // The id by reference, for the substring tests run every frame.
    const std::string& idRef() const { return id; }
    bool idContains(const char* part) const { return id.find(part) != std::string::npos; }

    void addComponent(std::shared_ptr<Component> component);

    // Every component whose dynamic type is T or derived from T, in the order they were added.
    template <typename T>
    std::vector<std::shared_ptr<T>> getComponents() const
    {
        std::vector<std::shared_ptr<T>> found;
        for (const auto& component : components)
            if (auto typed = std::dynamic_pointer_cast<T>(component))
                found.push_back(std::move(typed));
        return found;
    }

    // The first component of type T, or an empty pointer; allocates nothing.
    template <typename T>
    std::shared_ptr<T> getComponent() const
    {
        for (const auto& component : components)
            if (auto typed = std::dynamic_pointer_cast<T>(component))
                return typed;
        return nullptr;
    }

    template <typename T>
    bool hasComponent() const
    {
        for (const auto& component : components)
            if (dynamic_cast<T*>(component.get()))
                return true;
        return false;
    }

    const std::vector<std::shared_ptr<Component>>& getAllComponents() const { return components; }

private:
    std::string id;
    std::vector<std::shared_ptr<Component>> components;
};
