#include "cameras/CameraPicture.h"

#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "engine/ui/RawImage.h"

#include <algorithm>

std::unique_ptr<engine::RenderTexture> MakeCameraPicture(engine::Camera* camera, engine::RawImage* picture,
                                                         engine::Vec2 size, const std::string& name) {
    const int w = std::max(1, static_cast<int>(size.x));
    const int h = std::max(1, static_cast<int>(size.y));
    auto target = std::make_unique<engine::RenderTexture>(w, h, name);
    if (engine::Object::IsAlive(camera)) camera->targetTexture = target.get();
    if (engine::Object::IsAlive(picture)) picture->texture = target.get();
    return target;
}
