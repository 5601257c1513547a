// The privacy consent of the menu: whether this player must be asked, the panel that asks,
// and the answer kept in the store for good.
//
//   gdpr.onSettled = [this] { SetUpAds(); };   // the menu's ads wait for the consent
//   gdpr.PrivacyPolicy();                       // the menu's start
//
// Whether the player is in the EEA comes from EeaCheck, which asks the configuration service
// on a worker thread; no frame ever waits for it. Until it answers, and for good when it
// cannot (no network, a bad answer), the player counts as inside the EEA: the panel shows.
// An answer of "outside the EEA" hides it. The player's choice is stored under "Policy":
// 1 accepted, 2 declined (personalised ads refused). Either answer hides the panel and keeps
// it away in every later run; a declined player's ad requests are all non-personalised.
//
// The consent is settled, and `onSettled` runs once, when a stored answer is found, when the
// service says "outside the EEA", or when the player answers. The EEA answer is kept for the
// run: a menu loaded again settles at once without asking the service again.
#pragma once
#include "ads/EeaCheck.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
struct AdRequest;
}  // namespace engine

class GDPR : public engine::Behaviour {
public:
    // The configuration service asked by default; the game's --eea-address replaces it.
    static constexpr const char* EU_QUERY_URL = EeaCheck::kDefaultAddress;

    engine::GameObject* PanelPrivacy = nullptr;   // the consent panel
    std::string policyUrl;                        // the maker's privacy-policy page
    // The run's EEA answer once known (true: inside, or the check failed); empty until then.
    static inline std::optional<bool> m_isGDPRApplicable;
    // Runs once when the consent is settled (set by the menu before PrivacyPolicy).
    std::function<void()> onSettled;

    static void Reflect(engine::Reflector<GDPR>& r);

    // True while the player counts as inside the EEA: inside, failed, or not known yet.
    // Starts the run's one check if it has not started; never waits for it.
    static bool IsEEA();
    // The menu's start: the stored answer, the run's EEA answer, or the panel until one comes.
    void PrivacyPolicy();
    void AcceptPrivacyPolicy();    // "Setuju": personalised ads allowed
    void DeclinePrivacyPolicy();   // "Tolak": non-personalised ads only
    void TombolPrivacyPolicy();    // "Kebijakan privasi": the policy page in the browser

    // The consent is known: the ads may be set up.
    bool settled() const { return settled_; }

    // Whether ad requests may be personalised: the player accepted, or has not answered and
    // is outside the EEA. A decline always wins.
    static bool PersonalisedAds();
    // An ad request carrying `keywords`, non-personalised unless PersonalisedAds.
    static engine::AdRequest Request(std::vector<std::string> keywords = {});

    // Forgets the run's answer (test worlds).
    static void Reset() { m_isGDPRApplicable.reset(); }

protected:
    void OnFrame() override;

private:
    void Answer(int policy);   // the player's choice, stored
    void Settle();
    bool Known() const { return m_isGDPRApplicable.has_value(); }
    bool started_ = false;     // PrivacyPolicy ran
    bool settled_ = false;
    bool reported_ = false;    // "from EEA: ..." written
};
