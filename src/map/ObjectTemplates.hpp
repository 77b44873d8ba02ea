#pragma once

#include "map/ObjectSchema.hpp"

#include <filesystem>
#include <string>

// The editor's side of the object schema: the object templates a designer drops from Tiled's
// Templates view and the property types of the Tiled project, written from the schema so that
// the editor offers what the game reads.
namespace objecttemplates {

// The .tj template of a kind placed on the map: its name, size and every property with the
// value a new object gets, as Tiled 1.8 writes one. An enemy kind's template is a spawner that
// releases that kind.
std::string templateText(const schema::ObjectKind& kind);
// The project file `project` (its text) with its property types made from the schema: enums of
// the map objects' "ObjectGroup" and of the enemy kinds a spawner may name.
std::string projectText(const std::string& project);
// Writes `folder`/templates/<kind>.tj for every placed kind and enemy kind with a template and the property types into
// `folder`/quillmere.tiled-project; answers an empty text, or what could not be written.
std::string writeAll(const std::filesystem::path& folder);

} // namespace objecttemplates
