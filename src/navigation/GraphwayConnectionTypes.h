// Which way a navigation connection may be travelled. Scene files hold it as its number.
#pragma once
#include <cstdint>

enum class GraphwayConnectionTypes : std::int32_t {
    Bidirectional = 0,        // both ways between A and B
    UnidirectionalAToB = 1,   // from A to B only
    UnidirectionalBToA = 2,   // from B to A only
};
