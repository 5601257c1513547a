// The privacy check: is this player in the European Economic Area? Asked once a run of the
// ads platform's configuration service, whose JSON answer carries the boolean field
// "is_request_in_eea_or_unknown".
//
//   EeaCheck::Begin();                       // the menu's start: the download runs meanwhile
//   if (EeaCheck::ConsentNeeded()) ...       // every frame: show the consent panel or not
//
// The download runs off the main thread (engine/net/TextDownload.h), so a machine with no
// network starts the menu at once. Until the answer comes, and for good when the check fails
// (no server, timeout, an error status, an answer that is too big, not JSON, or has no
// boolean field), the answer is Unknown, which counts as inside the EEA: the consent panel
// shows. Only an explicit false from the service counts as outside.
#pragma once
#include <string>
#include <string_view>

enum class EeaAnswer {
    Unknown,      // not asked yet, still waiting, or the check failed
    InEea,        // the service said true
    OutsideEea,   // the service said false
};
const char* EeaAnswerName(EeaAnswer answer);

class EeaCheck {
public:
    // The service the game ships with. The local ads platform runs no configuration service
    // of its own, so this stands for the one an operator sets (--eea-address); a name under
    // .example never resolves, and the check then fails safe.
    static constexpr const char* kDefaultAddress = "https://config.lintas.example/eea.json";
    static constexpr const char* kField = "is_request_in_eea_or_unknown";

    struct Settings {
        std::string address = kDefaultAddress;
        float timeoutSeconds = 5.0f;        // at most 5 (the download's own ceiling)
        bool allowLoopbackHttp = false;     // http:// to this machine (tests)
    };
    static void Configure(const Settings& settings);
    static const Settings& settings();

    // Starts the run's one check; a later call does nothing (the answer is kept for the run).
    static void Begin();
    // True once the check has an answer or has failed.
    static bool settled();
    static EeaAnswer answer();
    // The consent panel is offered inside the EEA and while the answer is unknown.
    static bool ConsentNeeded() { return answer() != EeaAnswer::OutsideEea; }

    // The answer a service's text gives: its top-level boolean field kField, else Unknown
    // (with the reason in `why`).
    static EeaAnswer Parse(std::string_view body, std::string* why = nullptr);

    // Forgets the answer and the settings (test worlds).
    static void Reset();
};
