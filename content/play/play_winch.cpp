// The winch key among the context keys on the right: shown while the vehicle's winch has an
// anchor post in reach or is hooked. A press hooks the nearest post and, held, reels in; a
// tap while hooked lets go (the keyboard's G does the same). It takes the ferry key's place:
// no anchor stands at a harbour.
#include "content/common/UiKit.h"
#include "content/play/play_parts.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "vehicle/WinchKey.h"

namespace world {

using engine::GameObject;

void WriteWinchKey(GameObject& hud, const HudPictures& pics) {
    engine::Transform* context = hud.transform().Find("PanelKontrol/ContextButtons");
    GameObject& parent = context ? context->gameObject() : hud;
    GameObject& holder = ui::At("WinchKey", parent, {0, 0}, {130, 88});
    auto& winch = holder.AddComponent<WinchKey>();
    winch.key = &ui::HoldButton("TombolWinch", holder, {0, 0}, {130, 88}, pics.key, "Winch", 26, &holder, "WinchKey.Tekan",
                                "true", "false");
    winch.key->SetActive(false);
}

}  // namespace world
