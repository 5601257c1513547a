/*
 * Copies the system memory size into deviceMem once, on creation, and writes it as text to the
 * label if one is set and still alive.
 */
#include "ambience/MemoriManager.h"

#include "engine/app/Application.h"
#include "engine/ui/Text.h"

#include <string>

void MemoriManager::Reflect(engine::Reflector<MemoriManager>& r) {
    r.field("deviceMem", &MemoriManager::deviceMem);
    r.field("deviceMemNeeded", &MemoriManager::deviceMemNeeded);
    r.field("memoriText", &MemoriManager::memoriText);
}

void MemoriManager::OnCreate() {
    deviceMem = engine::Application::systemMemorySize();
    if (memoriText && engine::Object::IsAlive(memoriText)) memoriText->text = std::to_string(deviceMem);
}

ENGINE_REGISTER_TYPE(MemoriManager)
