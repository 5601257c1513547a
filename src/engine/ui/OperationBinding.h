// Calling a component's operation by name, as the UI binds its controls to the game: the
// control names an object (`target`) and "ComponentType.OperationName"; the call goes to the
// first component of that type on the target. Buttons, Sliders and EventTriggers share it.
#pragma once
#include "engine/reflect/Reflect.h"

#include <string>
#include <string_view>

namespace engine {

class GameObject;

// "Canvas/Panel/Tombol": enough to find an object in the scene that holds it.
std::string HierarchyName(const GameObject& object);

// Calls `operation` on `target` with `argument` (JSON text: "" or "null" for none, "3",
// "0.5", "\"Satu\"", "true"). When the call cannot be made as it stands, writes one warning
// line "<who>: cannot call "<operation>": <why>" and returns false.
bool CallBoundOperation(GameObject* target, std::string_view operation, std::string_view argument, std::string_view who);
// The same with the argument given as a value (a slider's new value).
bool CallBoundOperation(GameObject* target, std::string_view operation, const Json& argument, std::string_view who);

}  // namespace engine
