/*
 * Looks up custom properties by name and reads them only when their stored type matches the
 * getter, so a type mismatch or an absent name gives a zero value. typeName gives each type's
 * Tiled name for messages.
 */
#include "map/TiledProperties.hpp"

namespace tiled {

const Property* TiledProperties::find(const std::string& name) const
{
    // A linear scan that returns the first match, so when two properties share a name the earlier
    // entry wins.
    for (const auto& property : list)
        if (property.name == name)
            return &property;
    return nullptr;
}

int TiledProperties::getInt(const std::string& name) const
{
    const Property* property = find(name);
    // Object properties also hold intValue but read as 0 here, since only the Int type matches.
    return property && property->type == PropertyType::Int ? static_cast<int>(property->intValue) : 0;
}

float TiledProperties::getFloat(const std::string& name) const
{
    const Property* property = find(name);
    return property && property->type == PropertyType::Float ? static_cast<float>(property->floatValue) : 0.f;
}

bool TiledProperties::getBool(const std::string& name) const
{
    const Property* property = find(name);
    return property && property->type == PropertyType::Bool && property->boolValue;
}

std::string TiledProperties::getString(const std::string& name) const
{
    const Property* property = find(name);
    return property && property->type == PropertyType::String ? property->stringValue : std::string();
}

const char* typeName(PropertyType type)
{
    switch (type) {
    case PropertyType::String:
        return "string";
    case PropertyType::Int:
        return "int";
    case PropertyType::Float:
        return "float";
    case PropertyType::Bool:
        return "bool";
    case PropertyType::Color:
        return "color";
    case PropertyType::File:
        return "file";
    case PropertyType::Object:
        return "object";
    case PropertyType::Class:
        return "class";
    }
    // Reached only for a value outside the listed enumerators.
    return "string";
}

} // namespace tiled
