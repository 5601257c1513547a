/*
 * Looks up the player's vehicle controller once on start and copies its four inputs to whichever
 * of the texts are assigned, every frame.
 */
#include "vehicle/TestInput.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "engine/vehicles/VehicleController.h"

#include <charconv>

void TestInput::Reflect(engine::Reflector<TestInput>& r) {
    r.field("Setir", &TestInput::Setir);
    r.field("Gas", &TestInput::Gas);
    r.field("rem", &TestInput::rem);
    r.field("Handrem", &TestInput::Handrem);
}

// to_chars writes no terminating zero, so the string is built from the range up to `result.ptr`.
std::string TestInput::FloatText(float v) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

void TestInput::OnStart() {
    player_ = engine::FindWithTag("Player");
    if (player_) vehicle_ = player_->GetComponent<engine::VehicleController>();
}

void TestInput::OnFrame() {
    // Without a player or a controller on it the texts keep what they had.
    if (!vehicle_) return;
    if (Setir) Setir->text = FloatText(vehicle_->steerInput());
    if (Gas) Gas->text = FloatText(vehicle_->throttleInput());
    if (rem) rem->text = FloatText(vehicle_->brakeInput());
    if (Handrem) Handrem->text = FloatText(vehicle_->handbrakeInput());
}

ENGINE_REGISTER_TYPE(TestInput)
