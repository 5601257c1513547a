#include "ads/GDPR.h"

#include "core/StoreKeys.h"
#include "engine/ads/Ads.h"
#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Show.h"
#include "engine/store/SettingsStore.h"
#include "vehicle/SndPlayer.h"

#include <utility>

namespace {

int StoredPolicy() { return engine::SettingsStore::Instance().GetInt(StoreKeys::Policy); }

bool Answered(int policy) { return policy == StoreKeys::kPolicyAccepted || policy == StoreKeys::kPolicyDeclined; }

}  // namespace

void GDPR::Reflect(engine::Reflector<GDPR>& r) {
    r.field("PanelPrivacy", &GDPR::PanelPrivacy);
    r.field("policyUrl", &GDPR::policyUrl);
    r.operation("PrivacyPolicy", &GDPR::PrivacyPolicy);
    r.operation("AcceptPrivacyPolicy", &GDPR::AcceptPrivacyPolicy);
    r.operation("DeclinePrivacyPolicy", &GDPR::DeclinePrivacyPolicy);
    r.operation("TombolPrivacyPolicy", &GDPR::TombolPrivacyPolicy);
}

bool GDPR::IsEEA() {
    if (m_isGDPRApplicable) return *m_isGDPRApplicable;
    EeaCheck::Begin();   // once a run; later calls do nothing
    if (!EeaCheck::settled()) return true;
    m_isGDPRApplicable = EeaCheck::answer() != EeaAnswer::OutsideEea;
    return *m_isGDPRApplicable;
}

void GDPR::PrivacyPolicy() {
    started_ = true;
    const bool inEea = IsEEA();
    const int policy = StoredPolicy();
    if (Answered(policy)) {
        // Asked once, answered for good, whatever the service says now.
        engine::Show(PanelPrivacy, false);
        engine::Log::Info(policy == StoreKeys::kPolicyAccepted ? "Privacy Policy  Accepted" : "Privacy Policy  Declined");
        Settle();
    } else if (Known() && !inEea) {
        engine::Show(PanelPrivacy, false);
        Settle();
    } else {
        // Inside the EEA, or not known yet: ask until the player answers.
        engine::Show(PanelPrivacy, true);
    }
    OnFrame();   // the answer may be known already (a menu loaded again): report it now
}

void GDPR::OnFrame() {
    if (!started_ || reported_) return;
    if (!Known()) IsEEA();
    if (!Known()) return;
    reported_ = true;
    engine::Log::Info(*m_isGDPRApplicable ? "from EEA: True" : "from EEA: False");
    if (!settled_ && !*m_isGDPRApplicable) {
        // Outside the EEA nobody needs to be asked.
        engine::Show(PanelPrivacy, false);
        Settle();
    }
}

void GDPR::AcceptPrivacyPolicy() { Answer(StoreKeys::kPolicyAccepted); }
void GDPR::DeclinePrivacyPolicy() { Answer(StoreKeys::kPolicyDeclined); }

void GDPR::Answer(int policy) {
    engine::SettingsStore::Instance().SetInt(StoreKeys::Policy, policy);
    engine::Show(PanelPrivacy, false);
    engine::Log::Info(policy == StoreKeys::kPolicyAccepted ? "Privacy Policy  Accepted" : "Privacy Policy  Declined");
    Settle();
}

void GDPR::TombolPrivacyPolicy() {
    if (policyUrl.empty()) {
        engine::Log::Warning("GDPR: no address set for the privacy policy; nothing is opened");
    } else {
        engine::Application::OpenURL(policyUrl);
    }
    SndPlayer::playClick();
}

void GDPR::Settle() {
    if (settled_) return;
    settled_ = true;
    auto handler = onSettled;   // the handler may replace it
    if (handler) handler();
}

bool GDPR::PersonalisedAds() {
    const int policy = StoredPolicy();
    if (policy == StoreKeys::kPolicyAccepted) return true;
    if (policy == StoreKeys::kPolicyDeclined) return false;
    // Not answered: only a player known to be outside the EEA needs no consent.
    if (m_isGDPRApplicable) return !*m_isGDPRApplicable;
    return EeaCheck::settled() && EeaCheck::answer() == EeaAnswer::OutsideEea;
}

engine::AdRequest GDPR::Request(std::vector<std::string> keywords) {
    engine::AdRequest request;
    request.keywords = std::move(keywords);
    request.nonPersonalised = !PersonalisedAds();
    return request;
}

ENGINE_REGISTER_TYPE(GDPR)
