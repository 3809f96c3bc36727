#pragma once
// Component fields to and from JSON, through the Inspector: the scene loader writes fields
// from files, the console reads and sets them.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/inspector.h"

namespace uptilt {

// Ordered, so fields print in the order the component declares them.
using Json = nlohmann::ordered_json;

// A float as the shortest decimal that reads back to the same 32-bit float.
Json json_float(float value);
Json json_vec(const float* values, int count);

// Every field of a component as one JSON object; references print as object names.
Json read_fields(Component& component);
// One field (FIELD or FIELD[i]); null when there is no such field.
std::optional<Json> read_field(Component& component, std::string_view field);

// A pending object reference: the field to set once every object of the scene exists.
struct ObjectRefRequest {
  std::string field;
  std::string target;  // object name or path; empty for none
};

// Applies the fields of `values` (an object; "type" and "enabled" are skipped) to a component.
// Object references are not resolved but returned in `refs`. Returns false with `error` naming
// the field on a wrong type or an unknown field.
bool write_fields(Component& component, const Json& values, std::vector<ObjectRefRequest>& refs,
                  std::string& error);

// Sets one field (FIELD or FIELD[i]) from console text: numbers, true/false, text, or
// "x y z" for vectors. Object references take an object name resolved by `resolve`.
bool write_field_text(Component& component, std::string_view field, std::string_view text,
                      const std::function<GameObject*(std::string_view)>& resolve,
                      std::string& error);

// Sets the object references of a component, by field name.
void write_object_ref(Component& component, const std::string& field, GameObject* target);

}  // namespace uptilt
