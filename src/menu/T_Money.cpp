/*
 * Keeps totalMoney in step with the stored currency and writes it to the captions. Start and every
 * frame go through Refresh, which loads the store into Keuangan::currency and copies it.
 * ChangeMoney loads first too, then writes the sum back and saves it.
 */
#include "menu/T_Money.h"

#include "core/Keuangan.h"
#include "engine/app/NumberFormat.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Show.h"
#include "engine/ui/Text.h"

ENGINE_REGISTER_TYPE(T_Money)

void T_Money::Reflect(engine::Reflector<T_Money>& r) {
    r.field("totalMoney", &T_Money::totalMoney);
    r.field("totalMoneyText", &T_Money::totalMoneyText);
    r.field("moreMoneyTexts", &T_Money::moreMoneyTexts);
    r.field("showOfferWindow", &T_Money::showOfferWindow);
    r.field("audioSource", &T_Money::audioSource);
    r.field("buyClip", &T_Money::buyClip);
    r.field("errorClip", &T_Money::errorClip);
    r.operation("UpdateDisplay", &T_Money::UpdateDisplay);
    r.operation("ChangeMoney", &T_Money::ChangeMoney);
    r.operation("PlayAudio", &T_Money::PlayAudio);
    r.operation("TutupOffer", &T_Money::TutupOffer);
}

std::string T_Money::MoneyText(int amount) {
    const std::string digits = amount > 50 ? engine::NumberFormat::N0(amount)
                                           : std::to_string(amount);
    return digits + " $";
}

void T_Money::OnStart() {
    audioSource = GetComponent<engine::SoundSource>();
    Refresh();
    UpdateDisplay();
}

void T_Money::OnFrame() {
    // The old amount is kept so the captions are rewritten only when the load brought a different
    // one.
    const int before = totalMoney;
    Refresh();
    if (totalMoney != before) UpdateDisplay();
}

void T_Money::Refresh() {
    Keuangan::LoadCurrency();
    totalMoney = Keuangan::currency;
}

void T_Money::ChangeMoney(int value) {
    // Loading first keeps changes made elsewhere: with 500 stored, a copy still at 300 and a value
    // of -200, the result is 300, not 100.
    Refresh();
    totalMoney += value;
    Keuangan::currency = totalMoney;
    Keuangan::SaveCurrency();
    UpdateDisplay();
}

void T_Money::UpdateDisplay() {
    const std::string text = MoneyText(totalMoney);
    if (totalMoneyText) totalMoneyText->text = text;
    for (engine::Text* t : moreMoneyTexts)
        if (t) t->text = text;
}

void T_Money::PlayAudio(int id) {
    engine::SoundClip* clip = id == 0 ? buyClip : errorClip;
    // With no source or no clip the call stays silent.
    if (audioSource && clip) audioSource->PlayOneShot(*clip);
}

void T_Money::TutupOffer() { engine::Show(showOfferWindow, false); }
