/*
 * Runs one download per run and turns its JSON body into an EeaAnswer. Begin starts the download,
 * Settle receives the result and hands a good body to Parse, and callers poll settled() and
 * answer(). All of them share the single CheckState in State(), so Configure must come before
 * Begin, which reads the settings once.
 */
#include "ads/EeaCheck.h"

#include "engine/app/JsonInput.h"
#include "engine/app/Log.h"
#include "engine/net/TextDownload.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace {

// begun without settled means the download is still out; answer stays Unknown during that time, so
// it cannot tell waiting from failure.
struct CheckState {
    EeaCheck::Settings settings;
    std::shared_ptr<engine::TextDownload> download;
    bool begun = false;
    bool settled = false;
    EeaAnswer answer = EeaAnswer::Unknown;
};

CheckState& State() {
    static CheckState state;
    return state;
}

// The service's answer is a handful of fields: anything nested deeper is not it.
constexpr int kAnswerDepth = 8;

// Ends the check on either outcome. A failed download and an unusable body both leave Unknown, and
// begun stays true, so nothing retries.
void Settle(const engine::DownloadResult& result) {
    CheckState& s = State();
    s.settled = true;
    s.download.reset();
    if (!result.ok()) {
        s.answer = EeaAnswer::Unknown;
        engine::Log::Warning("EEA check: {} ({}); the answer stays unknown", result.reason,
                             engine::DownloadFailureName(result.failure));
        return;
    }
    std::string why;
    s.answer = EeaCheck::Parse(result.body, &why);
    if (s.answer == EeaAnswer::Unknown) {
        engine::Log::Warning("EEA check: {}: {}; the answer stays unknown", engine::Log::Excerpt(result.address), why);
    } else {
        engine::Log::Info("EEA check: {}", EeaAnswerName(s.answer));
    }
}

}  // namespace

const char* EeaAnswerName(EeaAnswer answer) {
    switch (answer) {
        case EeaAnswer::Unknown: return "unknown";
        case EeaAnswer::InEea: return "in the EEA";
        case EeaAnswer::OutsideEea: return "outside the EEA";
    }
    return "unknown";
}

void EeaCheck::Configure(const Settings& settings) { State().settings = settings; }
const EeaCheck::Settings& EeaCheck::settings() { return State().settings; }

void EeaCheck::Begin() {
    CheckState& s = State();
    if (s.begun) return;
    s.begun = true;
    engine::DownloadSettings d;
    d.timeoutSeconds = s.settings.timeoutSeconds;
    d.allowLoopbackHttp = s.settings.allowLoopbackHttp;
    s.download = engine::TextDownload::Start(s.settings.address, d);
    s.download->onFinished = &Settle;
}

bool EeaCheck::settled() { return State().settled; }
EeaAnswer EeaCheck::answer() { return State().answer; }

// Accepts a real JSON boolean only: a field of false gives OutsideEea, while 0 or "false" in
// quotes gives Unknown with a reason.
EeaAnswer EeaCheck::Parse(std::string_view body, std::string* why) {
    auto fail = [&](std::string reason) {
        if (why) *why = std::move(reason);
        return EeaAnswer::Unknown;
    };
    nlohmann::json doc;
    std::string error;
    if (!engine::JsonInput::Parse(body, doc, error, kAnswerDepth)) return fail("not JSON (" + error + ")");
    if (!doc.is_object()) return fail("not a JSON object");
    auto it = doc.find(kField);
    if (it == doc.end()) return fail(std::string("no field \"") + kField + "\"");
    if (!it->is_boolean()) return fail(std::string("the field \"") + kField + "\" is not true or false");
    return it->get<bool>() ? EeaAnswer::InEea : EeaAnswer::OutsideEea;
}

// Clears begun too, so Begin can download again. GDPR caches its own copy of the answer, which
// needs GDPR::Reset.
void EeaCheck::Reset() { State() = CheckState{}; }
