/*
 * Turns the object schema into the files Tiled reads: one template per kind and the project's enum
 * property types. templateText gathers a kind's properties (for an enemy kind, the Spawner kind's
 * properties with the enemy's overrides and its own properties added), sorts them by name and
 * dumps them with ordered JSON so each object's keys keep the order they were set in. projectText
 * parses the existing project text and replaces only its "propertyTypes". writeAll writes each
 * template and then rewrites the project, stopping at the first write that fails.
 */
#include "map/ObjectTemplates.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

namespace objecttemplates {

namespace {

using ordered = nlohmann::ordered_json;
// Taken relative to the folder passed to writeAll.
const char* const projectFile = "quillmere.tiled-project";
const char* const templateFolder = "templates";
// Tiled indents templates by one blank and the project by four.
constexpr int templateIndent = 1;
// Passed to dump as the number of blanks per nesting level.
constexpr int projectIndent = 4;

// Object properties are written as their integer id; any type not listed here is written from
// stringValue. For example, a Mass of 1.0 comes out as 1, while a ReloadTime of 1.6 stays 1.6.
ordered valueOf(const tiled::Property& property)
{
    switch (property.type) {
    case tiled::PropertyType::Int:
    case tiled::PropertyType::Object:
        return property.intValue;
    case tiled::PropertyType::Float:
        // Tiled writes a float that holds a whole number without its ".0".
        if (std::floor(property.floatValue) == property.floatValue)
            return static_cast<long long>(property.floatValue);
        return property.floatValue;
    case tiled::PropertyType::Bool:
        return property.boolValue;
    default:
        return property.stringValue;
    }
}

// Ordered JSON keeps the keys as name, type, value, in the order they are set here.
ordered propertyJson(const std::string& name, const char* type, ordered value)
{
    ordered json;
    json["name"] = name;
    json["type"] = type;
    json["value"] = std::move(value);
    return json;
}

// The enum's values follow the table's order, so a kind added with registerKind comes last.
nlohmann::json enumType(int id, const std::string& name, const std::vector<const schema::ObjectKind*>& kinds)
{
    nlohmann::json values = nlohmann::json::array();
    for (const auto* kind : kinds)
        values.push_back(kind->name);
    return {{"id", id},       {"name", name},     {"storageType", "string"},
            {"type", "enum"}, {"values", values}, {"valuesAsFlags", false}};
}

// A missing or unreadable file gives an empty string, which projectText then fails to parse and
// replaces with an empty object.
std::string readText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in)
        text << in.rdbuf();
    return text.str();
}

// Truncates any existing file; the result is false if opening or writing failed.
bool writeText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

} // namespace

std::string templateText(const schema::ObjectKind& kind)
{
    // An enemy kind is placed as a spawner of that kind: the spawner's properties with the kind's
    // values, and the kind's own properties besides.
    const schema::ObjectKind* spawner = kind.enemy ? schema::find("Spawner") : nullptr;
    // If no Spawner kind is found, an enemy kind falls back to its own properties and name.
    std::vector<schema::KindProperty> listed = spawner ? spawner->properties : kind.properties;
    if (spawner) {
        // Each spawner value replaces the spawner property of the same name, or is appended. For
        // the archer, EnemyName "Skeleton" becomes "Archer", Health 75 becomes 40 and SpawnTime
        // 4.0 becomes 5.0.
        for (const auto& value : kind.spawnerValues) {
            auto same = std::find_if(listed.begin(), listed.end(), [&](const schema::KindProperty& known) {
                return known.property.name == value.property.name;
            });
            if (same != listed.end())
                *same = value;
            else
                listed.push_back(value);
        }
        // The kind's own properties, such as the archer's ArrowSpeed, are appended without
        // checking for names already listed.
        listed.insert(listed.end(), kind.properties.begin(), kind.properties.end());
    }
    // Tiled keeps an object's custom properties sorted by name.
    std::vector<std::pair<std::string, ordered>> properties;
    // An enemy template's ObjectGroup is "Spawner", because the level builder reads it as a
    // spawner.
    properties.push_back({"ObjectGroup", propertyJson("ObjectGroup", "string", spawner ? spawner->name : kind.name)});
    for (const auto& entry : listed)
        properties.push_back(
            {entry.property.name,
             propertyJson(entry.property.name, tiled::typeName(entry.property.type), valueOf(entry.property))});
    std::sort(properties.begin(), properties.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    ordered object;
    // Keeps the kind's own name even for an enemy template, e.g. "Archer", while its ObjectGroup
    // says "Spawner".
    object["name"] = kind.name;
    object["type"] = "";
    object["width"] = kind.templateWidth;
    object["height"] = kind.templateHeight;
    object["rotation"] = 0;
    object["visible"] = true;
    object["properties"] = ordered::array();
    for (auto& property : properties)
        object["properties"].push_back(std::move(property.second));
    ordered file;
    file["type"] = "template";
    file["object"] = std::move(object);
    return file.dump(templateIndent) + "\n";
}

std::string projectText(const std::string& project)
{
    // Parsing with exceptions off returns a discarded value instead of throwing on bad text. Plain
    // json stores its keys sorted, so the project's other keys are kept but written in
    // alphabetical order.
    nlohmann::json json = nlohmann::json::parse(project, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        json = nlohmann::json::object();
    // Replaces the whole array; types defined in the project by hand are dropped.
    json["propertyTypes"] = {enumType(1, "ObjectGroup", schema::placedKinds()),
                             enumType(2, "EnemyName", schema::enemyKinds())};
    return json.dump(projectIndent) + "\n";
}

std::string writeAll(const std::filesystem::path& folder)
{
    std::error_code error;
    // A failure here is not reported directly; it shows up as the first template write failing.
    std::filesystem::create_directories(folder / templateFolder, error);
    std::vector<const schema::ObjectKind*> placed = schema::placedKinds();
    const std::vector<const schema::ObjectKind*> enemies = schema::enemyTemplateKinds();
    // Placed kinds come first, then enemy kinds with a template; each is written as <name>.tj.
    placed.insert(placed.end(), enemies.begin(), enemies.end());
    for (const auto* kind : placed) {
        const std::filesystem::path file = folder / templateFolder / (kind->name + ".tj");
        // Templates written before a failure stay on disk, and the project is left untouched.
        if (!writeText(file, templateText(*kind)))
            return "cannot write " + file.string();
    }
    const std::filesystem::path project = folder / projectFile;
    if (!writeText(project, projectText(readText(project))))
        return "cannot write " + project.string();
    return "";
}

} // namespace objecttemplates
