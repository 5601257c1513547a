// The kit shop's money: its copy of the wallet, shown in the kit sections, the charge of a
// purchase, the buy and error sounds, and the offer shown when money is short. The wallet is
// the stored "Currency": other parts of the garage (a vehicle bought, an ad's reward) change
// it directly, so the copy is refreshed from the store before every use and every frame
// while the panel is shown.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class SoundClip;
class SoundSource;
class Text;
}  // namespace engine

class T_Money : public engine::Behaviour {
public:
    int totalMoney = 0;
    engine::Text* totalMoneyText = nullptr;
    std::vector<engine::Text*> moreMoneyTexts;     // the same amount in the other kit sections
    engine::GameObject* showOfferWindow = nullptr; // money short: free money, or close
    engine::SoundSource* audioSource = nullptr;    // found on the same object
    engine::SoundClip* buyClip = nullptr;
    engine::SoundClip* errorClip = nullptr;

    int GetMoney() const { return totalMoney; }
    // Adds a signed amount to the refreshed wallet, shows and stores it.
    void ChangeMoney(int value);
    void UpdateDisplay();
    // 0: the buy sound; anything else: the error sound.
    void PlayAudio(int id);
    // The copy from the stored wallet.
    void Refresh();
    void TutupOffer();   // "tutup": close the offer

    // An amount as the shop shows it: up to 50 plain, from 51 in digit groups (the wallet's
    // separator), then " $".
    static std::string MoneyText(int amount);

    static void Reflect(engine::Reflector<T_Money>& r);

protected:
    void OnStart() override;
    void OnFrame() override;
};
