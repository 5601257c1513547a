#include "engine/ui/OperationBinding.h"

#include "engine/app/JsonInput.h"
#include "engine/app/Log.h"
#include "engine/scene/GameObject.h"

#include <optional>

namespace engine {
namespace {

// The argument is parsed only after the binding itself checked out, so a broken binding
// reports what is wrong with it first.
bool Call(GameObject* target, std::string_view operation, std::optional<std::string_view> text, const Json* value,
          std::string_view who) {
    auto warn = [&](std::string_view why) {
        Log::Warning("{}: cannot call \"{}\": {}", who, operation, why);
        return false;
    };
    const std::size_t dot = operation.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == operation.size()) {
        return warn("expected ComponentType.OperationName");
    }
    const std::string_view typeName = operation.substr(0, dot);
    const std::string_view opName = operation.substr(dot + 1);
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type || !type->isComponent()) return warn(fmt::format("no component type {}", typeName));
    const OperationInfo* op = type->operation(opName);
    if (!op) return warn(fmt::format("{} has no operation {}", typeName, opName));
    // `who` starts with the kind of control: "button Canvas/Tombol", "slider Menu/Volume".
    if (!Object::IsAlive(target)) return warn(fmt::format("the {} has no target", who.substr(0, who.find(' '))));

    Component* receiver = nullptr;
    for (const auto& c : target->components()) {
        const TypeInfo* t = c->type();
        if (t && t->IsA(*type) && Object::IsAlive(c.get())) {
            receiver = c.get();
            break;
        }
    }
    if (!receiver) return warn(fmt::format("the target {} has no {}", HierarchyName(*target), typeName));

    Json parsed = nullptr;
    if (value) {
        parsed = *value;
    } else if (text && !text->empty() && *text != "null") {
        // The argument text comes from a scene file: nested or out-of-range values are refused
        // here, before the message below prints them back.
        std::string why;
        if (!JsonInput::Parse(*text, parsed, why)) {
            return warn(fmt::format("the argument {} is not a JSON value: {}", Log::Excerpt(*text), why));
        }
    }
    OpArg arg;
    if (!op->ConvertArg(parsed, arg)) {
        return warn(fmt::format("it takes {}, the argument is {}", ArgKindName(op->arg), Log::Excerpt(parsed.dump())));
    }
    op->call(type->Self(receiver), arg);
    return true;
}

}  // namespace

std::string HierarchyName(const GameObject& object) {
    std::string out = object.name();
    for (const Transform* p = object.transform().parent(); p; p = p->parent()) {
        // Each parent goes in front, so the path reads from the root down.
        out = p->gameObject().name() + "/" + out;
    }
    return out;
}

bool CallBoundOperation(GameObject* target, std::string_view operation, std::string_view argument, std::string_view who) {
    return Call(target, operation, argument, nullptr, who);
}

bool CallBoundOperation(GameObject* target, std::string_view operation, const Json& argument, std::string_view who) {
    return Call(target, operation, std::nullopt, &argument, who);
}

}  // namespace engine
