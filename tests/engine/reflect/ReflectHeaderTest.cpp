// Reflect.h is included by nearly every source file, so it must not bring the full json
// header with it (that alone doubled the build). This file includes nothing that needs json
// and registers a type with a field of every kind, which instantiates every codec: it stops
// compiling if a codec or the table builder starts to need a complete json value again.
// (Built without the precompiled header, which holds json.hpp; see tests/CMakeLists.txt.)
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <gtest/gtest.h>

#ifdef INCLUDE_NLOHMANN_JSON_HPP_
#error "engine/reflect/Reflect.h pulls in the full nlohmann/json.hpp; it should need only json_fwd.hpp"
#endif

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

enum class HeaderProbeMode : std::uint8_t { Off, On };

struct HeaderProbeInner {
    std::uint64_t big = 0;
    static void Reflect(engine::Reflector<HeaderProbeInner>& r) { r.field("big", &HeaderProbeInner::big); }
};

class HeaderProbe : public engine::Behaviour {
public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    double distance = 0;
    std::string label;
    HeaderProbeMode mode = HeaderProbeMode::Off;
    engine::Vec3 offset{0};
    engine::Quat turn{1, 0, 0, 0};
    engine::Color tint{1, 1, 1, 1};
    engine::GameObject* target = nullptr;
    std::vector<std::int16_t> samples;
    std::array<bool, 2> lamps{};
    std::vector<HeaderProbeInner> inner;

    float gain() const { return gain_; }
    void setGain(float g) { gain_ = g; }
    void Reset() { count = 0; }

    static void Reflect(engine::Reflector<HeaderProbe>& r) {
        r.field("flag", &HeaderProbe::flag);
        r.field("count", &HeaderProbe::count);
        r.field("speed", &HeaderProbe::speed);
        r.field("distance", &HeaderProbe::distance);
        r.field("label", &HeaderProbe::label);
        r.field("mode", &HeaderProbe::mode);
        r.field("offset", &HeaderProbe::offset);
        r.field("turn", &HeaderProbe::turn);
        r.field("tint", &HeaderProbe::tint);
        r.field("target", &HeaderProbe::target);
        r.field("samples", &HeaderProbe::samples);
        r.field("lamps", &HeaderProbe::lamps);
        r.field("inner", &HeaderProbe::inner);
        r.property<float>("gain", &HeaderProbe::gain, &HeaderProbe::setGain);
        r.operation("Reset", &HeaderProbe::Reset);
    }

private:
    float gain_ = 1;
};

class HeaderProbeDerived : public HeaderProbe {
public:
    static void Reflect(engine::Reflector<HeaderProbeDerived>& r) { r.base<HeaderProbe>(); }
};

ENGINE_REGISTER_TYPE(HeaderProbe)
ENGINE_REGISTER_TYPE(HeaderProbeDerived)

TEST(ReflectHeader, TablesBuiltWithoutTheFullJsonHeaderWork) {
    const engine::TypeInfo* info = engine::TypeRegistry::Find("HeaderProbeDerived");
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->field("inner"), nullptr);
    EXPECT_EQ(info->field("inner")->kind, engine::FieldKind::List);
    EXPECT_EQ(info->field("inner")->elementKind, engine::FieldKind::Struct);
    EXPECT_TRUE(info->hasRefs());

    // Copying through the base type's table (no json involved) reaches the derived object.
    HeaderProbeDerived a, b;
    a.count = 7;
    a.setGain(0.5f);
    a.inner.push_back({42});
    info->CopyFields(engine::TypeRegistry::Of<HeaderProbeDerived>()->Self(&b),
                     engine::TypeRegistry::Of<HeaderProbeDerived>()->Self(&a), [](engine::Object* o) { return o; });
    EXPECT_EQ(b.count, 7);
    EXPECT_EQ(b.gain(), 0.5f);
    ASSERT_EQ(b.inner.size(), 1u);
    EXPECT_EQ(b.inner[0].big, 42u);
}

}  // namespace
