#pragma once

#include <string>
#include <vector>

namespace tiled {

enum class PropertyType { String, Int, Float, Bool, Color, File, Object, Class };

struct Property {
    std::string name;
    PropertyType type = PropertyType::String;
    std::string stringValue; // string, color, file
    long long intValue = 0;  // int, object
    double floatValue = 0.0;
    bool boolValue = false;
};

// Custom properties of a layer or an object, read by exact name and type: a value stored with
// another Tiled type reads as 0, 0.0, false or "".
class TiledProperties {
public:
    bool has(const std::string& name) const { return find(name) != nullptr; }
    const Property* find(const std::string& name) const;
    int getInt(const std::string& name) const;
    float getFloat(const std::string& name) const;
    bool getBool(const std::string& name) const;
    std::string getString(const std::string& name) const;

    std::vector<Property> list;
};

const char* typeName(PropertyType type);

} // namespace tiled
