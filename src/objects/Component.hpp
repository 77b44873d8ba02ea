#pragma once

#include <memory>
#include <string>

class GameObject;
class StateHash;

// The base of every ...CP class: one piece of behaviour owned by a GameObject.
class Component {
public:
    Component(std::weak_ptr<GameObject> owner, std::string id);
    virtual ~Component() = default;

    virtual void update(float dt) = 0;
    virtual std::string getId() const { return id; }
    virtual void setId(const std::string& newId) { id = newId; }
    // Called once the whole level is built, when siblings can be found.
    virtual void init() = 0;
    // Feeds in what of this component shapes the next tick; the run report asks, it keeps no list
    // of anyone's fields. A component whose state is all set when it is made has nothing to add.
    virtual void hashState(StateHash&) const {}

    std::weak_ptr<GameObject> owner;

protected:
    std::string id;
};
