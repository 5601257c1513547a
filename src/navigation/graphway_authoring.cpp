#include "navigation/Graphway.h"

// Filled in with the graph generator.
void Graphway::clearGPS() {}
void Graphway::DrawArrow(const engine::Vec3&, const engine::Vec3&, const engine::Color&) {}
engine::Vec3 Graphway::RaiseHeight(const engine::Vec3& position) { return position + engine::Vec3{0, 0.01f, 0}; }
