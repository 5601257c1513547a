// The stage the content picture tests shoot their models on: a flat ground slab of the given
// size and colour (top at y = 0) and a directional sun. The stage owns the ground's mesh and
// material; keep it alive while the pictures are taken.
#pragma once
#include "content/common/MeshKit.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "support/World.h"

#include <memory>

namespace test {

struct PictureStage {
    PictureStage(World& world, float groundSize, engine::Color groundColor, engine::Vec3 sunEuler, float sunIntensity)
        : paint(engine::Shader::Find("Lit"), "Ground") {
        world::MeshBuilder ground;
        ground.color = groundColor;
        ground.Box({0, -0.05f, 0}, {groundSize, 0.1f, groundSize});
        mesh = ground.Finish("Ground");
        auto& renderer = world.Object("Ground").AddComponent<engine::MeshRenderer>();
        renderer.mesh = mesh.get();
        renderer.setSharedMaterial(&paint);
        engine::GameObject& sun = world.Object("Sun");
        sun.transform().setEulerAngles(sunEuler);
        auto& light = sun.AddComponent<engine::Light>();
        light.type = engine::LightType::Directional;
        light.intensity = sunIntensity;
    }

    engine::Material paint;
    std::unique_ptr<engine::Mesh> mesh;
};

}  // namespace test
