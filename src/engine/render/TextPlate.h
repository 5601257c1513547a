// Text standing in the world: a UTF-8 line laid out in the UI font, drawn into a picture of its
// own and shown on a quad on its object by a MeshRenderer on the same object (added at start when there is none)
// with its own blended, unlit material. The text lies in the object's x-y plane and reads the
// right way round seen from -z (like Mesh::Quad); the line's centre sits at the object's
// origin. Signs, name boards and the like set `text` in the scene or call SetText.
//
// The mesh and material are built when the plate starts, so a scene written by the world
// builder holds only the plate's fields. Units: metres.
#pragma once
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <memory>
#include <string>

namespace engine {

class MeshRenderer;

class TextPlate : public Behaviour {
public:
    std::string text;
    float lineHeight = 0.5f;         // metres from the font's ascent to its descent
    float maxWidth = 0.0f;           // metres; a longer line is scaled down to fit (0: no limit)
    Color color = Color::White();
    int pixelHeight = 64;            // size of the glyph atlas the plate samples
    bool bold = false;               // the bold face: its strokes stay legible further off

    static void Reflect(Reflector<TextPlate>& r);

    // Changes the text and, once the plate has started, its mesh at once.
    void SetText(std::string value);
    // The width of the laid-out line, metres (0 before the plate has started or without a font).
    float width() const { return width_; }
    const Mesh* mesh() const { return mesh_.get(); }

    ~TextPlate() override;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void Rebuild();

    std::unique_ptr<Mesh> mesh_;
    std::unique_ptr<Material> material_;
    std::unique_ptr<Texture> picture_;
    MeshRenderer* renderer_ = nullptr;
    bool started_ = false;
    float width_ = 0;
};

}  // namespace engine
