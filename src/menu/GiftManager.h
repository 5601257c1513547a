// A gift button with its count and nothing stored: the simple stand-in for the menu's own
// gift countdown, for a scene that wants only a button and a panel. Opening the gift panel
// takes a gift and cancelling gives it back, so opening and cancelling leaves the count as it
// was; the button hides when no gift is left. The count never goes below 0 and cancelling
// gives back only what opening took.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class GiftManager : public engine::Behaviour {
public:
    engine::GameObject* giftButton = nullptr;
    engine::GameObject* giftPanel = nullptr;
    engine::Text* giftNumber = nullptr;   // gifts left
    int counter = 2;                      // gifts left

    static void Reflect(engine::Reflector<GiftManager>& r);

    // The count into `giftNumber`. Scenes may bind it; the component also runs it when it
    // starts, so the number is right without a binding.
    void start();
    void TombolGift();         // open the panel, one gift taken
    void TombolCancelGift();   // close it, the gift given back

protected:
    void OnStart() override;

private:
    void ShowCount();
    bool Holding() const;   // the panel is open with the gift it took
    bool open_ = false;   // the panel was opened and took a gift
};
