// The showroom: the camera, the spot the vehicle on show stands on, and the vehicle list.
#include "content/common/WorldPlan.h"
#include "content/play/menu_parts.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "menu/MenuManager.h"

#include <string>

using engine::Color;
using engine::GameObject;

namespace world {

void WriteShowroom(MenuBuild& b) {
    GameObject& cameraObject = GameObject::Create("MainCamera");
    cameraObject.setTag("MainCamera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.clearMode = engine::CameraClear::Color;
    camera.backgroundColor = Color::Bytes(14, 22, 34);
    b.roots.push_back(&cameraObject);

    GameObject& spot = GameObject::Create("RespawnPoint");
    b.roots.push_back(&spot);
    b.menu.RespawnPoint = &spot;
    for (std::string_view path : kVehicles)
        b.menu.vehicles.push_back(engine::Resources::LoadTemplate(std::string(path)));
}

}  // namespace world
