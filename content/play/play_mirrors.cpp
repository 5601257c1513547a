// The minimap and the mirrors of the driving HUD, with the cameras that draw them:
//
//   top right      the minimap under the top bar, x 1086..1264, y 426..604: the roads and
//                  the GPS route line from above, the way ahead up, a marker on the vehicle
//   upper middle   the mirror strip, in the driver's seat only: left door mirror, interior
//                  mirror, right door mirror side by side at the top of the windscreen,
//                  x 490..870, y 344..432, under the gauges and above the cab wheel
//
// Both pictures live under "PanelKontrol", so the hide key and the finish take them away
// with the controls. Their cameras draw at the lowest quality level into small textures,
// one of the four on each frame (each picture at 15 Hz), which keeps their
// cost to a small part of the frame (bench/mirrors_bench.cpp).
#include "cameras/CamInvert.h"
#include "cameras/CameraController.h"
#include "cameras/CameraMinimap.h"
#include "cameras/CameraSpion.h"
#include "content/common/UiKit.h"
#include "content/play/play_parts.h"
#include "core/GameManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace world {
namespace {

// A picture with a dark frame round it; the picture's texture comes at run time.
engine::RawImage& FramedPicture(const char* name, GameObject& parent, Vec2 corner, Vec2 size) {
    constexpr float kFrame = 3;
    GameObject& frame = ui::At(name, parent, corner, size);
    ui::Fill(frame, ui::kPanel).raycastTarget = false;
    GameObject& picture = ui::At("Gambar", frame, {kFrame, kFrame}, size - Vec2(2 * kFrame));
    auto& image = picture.AddComponent<engine::RawImage>();
    image.raycastTarget = false;
    return image;
}

engine::Camera& PictureCamera(GameObject& o, float fieldOfView, float nearClip, float farClip) {
    auto& camera = o.AddComponent<engine::Camera>();
    camera.depth = -10;   // before the main camera: its pictures are ready for this frame's HUD
    camera.fieldOfView = fieldOfView;
    camera.nearClip = nearClip;
    camera.farClip = farClip;
    camera.clearMode = engine::CameraClear::Sky;
    return camera;
}

void Minimap(std::vector<const GameObject*>& roots, GameObject& controls, const HudPictures& pics) {
    engine::RawImage& picture = FramedPicture("Minimap", controls, {1086, 426}, {178, 178});
    // The vehicle sits in the middle of the map: a marker on it, pointing ahead (up).
    GameObject& marker = ui::Rect("Posisi", picture.gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                  {22, 22});
    ui::Fill(marker, Color::Bytes(255, 214, 10), pics.left).raycastTarget = false;
    marker.transform().setLocalEulerAngles({0, 0, -90});

    GameObject& cameraObject = Object("MinimapCamera", nullptr);
    roots.push_back(&cameraObject);
    engine::Camera& camera = PictureCamera(cameraObject, 60, 1, 400);
    camera.clearMode = engine::CameraClear::Color;
    camera.backgroundColor = Color::Bytes(60, 82, 58);   // beyond the tile's ground: rice fields
    auto& map = cameraObject.AddComponent<CameraMinimap>();
    map.picture = &picture;
}

void Mirrors(std::vector<const GameObject*>& roots, GameObject& controls, GameObject& cameraObject) {
    GameObject& strip = ui::At("PanelSpion", controls, {490, 344}, {380, 88});
    engine::RawImage& left = FramedPicture("SpionKiri", strip, {0, 0}, {118, 88});
    engine::RawImage& middle = FramedPicture("SpionTengah", strip, {126, 0}, {128, 88});
    engine::RawImage& right = FramedPicture("SpionKanan", strip, {262, 0}, {118, 88});

    GameObject& mirrors = Object("KameraSpion", nullptr);   // (the vehicle's own housings are "Spion")
    roots.push_back(&mirrors);
    auto& spion = mirrors.AddComponent<CameraSpion>();
    const auto mirrorCamera = [&](const char* name, float fieldOfView) -> engine::Camera& {
        GameObject& o = Object(name, &mirrors);
        // At the lowest quality level meshes are drawn to 40 % of the far clip: 60 m behind.
        engine::Camera& c = PictureCamera(o, fieldOfView, 0.1f, 150);
        o.AddComponent<CamInvert>();
        return c;
    };
    spion.spionKiri = &mirrorCamera("KameraKiri", 34);
    spion.spionKanan = &mirrorCamera("KameraKanan", 34);
    spion.spionTengah = &mirrorCamera("KameraTengah", 30);
    spion.gambarKiri = &left;
    spion.gambarKanan = &right;
    spion.gambarTengah = &middle;
    spion.PanelSpion = &strip;
    spion.rig = cameraObject.GetComponent<CameraController>();
    // About the pictures' own sizes (112 x 82 and 122 x 82 reference pixels).
    spion.sideResolution = {136, 100};
    spion.interiorResolution = {144, 96};
    strip.SetActive(false);   // until the driver's seat
}

}  // namespace

void WriteMirrors(std::vector<const GameObject*>& roots, GameManager& gm, GameObject& cameraObject,
                  const HudPictures& pics) {
    if (!gm.PanelKontrol) return;
    Minimap(roots, *gm.PanelKontrol, pics);
    Mirrors(roots, *gm.PanelKontrol, cameraObject);
}

}  // namespace world
