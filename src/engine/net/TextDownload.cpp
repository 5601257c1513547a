/*
 * Fetches a text over https, or over plain http from this machine when the settings allow it,
 * without holding up the main loop. Start checks the address and hands a Job to a worker thread,
 * which walks through the redirects itself and fills in the job's result. Frame, called on the
 * main thread, joins finished workers, moves each result into its TextDownload and calls the
 * handler. The two threads meet in the Job through two atomic flags: abort goes in, done comes
 * out. The job list keeps a job alive until its worker is joined, even when the handle is long
 * gone.
 */
#include "engine/net/TextDownload.h"

#include "engine/app/Log.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

const char* DownloadFailureName(DownloadFailure failure) {
    // Without a default label, a compiler that warns about unhandled enumerators can point at a
    // newly added one; the return below the switch answers for values outside the list.
    switch (failure) {
        case DownloadFailure::None: return "none";
        case DownloadFailure::BadAddress: return "bad address";
        case DownloadFailure::PlainHttp: return "plain http refused";
        case DownloadFailure::NoHost: return "no such host";
        case DownloadFailure::Refused: return "connection refused";
        case DownloadFailure::Timeout: return "timed out";
        case DownloadFailure::Tls: return "secure connection failed";
        case DownloadFailure::TooBig: return "answer too big";
        case DownloadFailure::Status: return "error status";
        case DownloadFailure::BadRedirect: return "redirect refused";
        case DownloadFailure::TooManyRedirects: return "too many redirects";
        case DownloadFailure::Network: return "network error";
        case DownloadFailure::Abandoned: return "abandoned";
    }
    return "unknown";
}

// Until done is true, result belongs to the worker and the main thread must not read it. The owner
// is held weakly because the handle holds the job: two strong pointers would keep each other
// alive, and dropping the handle would no longer abandon the download.
struct TextDownload::Job {
    std::string address;
    DownloadSettings settings;
    std::thread worker;
    std::atomic<bool> abort{false};
    std::atomic<bool> done{false};   // set by the worker after it wrote `result`
    DownloadResult result;
    std::weak_ptr<TextDownload> owner;
};

namespace {

// Every job not yet delivered or abandoned; touched only on the main thread. A program that
// ends without the main loop's shutdown still stops and joins its workers here.
struct JobList : std::vector<std::shared_ptr<TextDownload::Job>> {
    ~JobList() {
        // Raising all the flags before the first join lets the workers wind down side by side. The
        // joins can't be left out, since destroying a std::thread that is still joinable
        // terminates the program.
        for (auto& job : *this) job->abort.store(true);
        for (auto& job : *this) {
            if (job->worker.joinable()) job->worker.join();
        }
    }
};
JobList& Jobs() {
    static JobList jobs;
    return jobs;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// 127.0.0.0/8 written as a dotted quad, ::1, or the name localhost (which libcurl resolves
// to loopback itself, never through the network's name servers).
bool IsLoopbackHost(const std::string& host) {
    const std::string h = Lower(host);
    if (h == "localhost" || h == "[::1]" || h == "::1") return true;
    int parts = 0;
    const char* p = h.data();
    const char* end = h.data() + h.size();
    int first = -1;
    while (p < end) {
        int value = 0;
        auto [next, ec] = std::from_chars(p, end, value);
        if (ec != std::errc() || next == p || value < 0 || value > 255) return false;
        if (parts == 0) first = value;
        ++parts;
        p = next;
        if (p < end) {
            if (*p != '.') return false;
            ++p;
            // A trailing dot would otherwise end the loop with four good parts.
            if (p == end) return false;
        }
    }
    return parts == 4 && first == 127;
}

struct AddressCheck {
    DownloadFailure failure = DownloadFailure::None;
    std::string reason;
    bool loopback = false;
};

std::string Quoted(const std::string& address) { return Log::Excerpt(address); }

// Whether `address` may be fetched: https anywhere, http only to loopback when allowed.
AddressCheck CheckAddress(const std::string& address, bool allowLoopbackHttp) {
    AddressCheck check;
    CURLU* url = curl_url();
    if (!url) {
        check.failure = DownloadFailure::Network;
        check.reason = "out of memory reading the address";
        return check;
    }
    CURLUcode rc = curl_url_set(url, CURLUPART_URL, address.c_str(), 0);
    char* scheme = nullptr;
    char* host = nullptr;
    if (rc == CURLUE_OK) rc = curl_url_get(url, CURLUPART_SCHEME, &scheme, 0);
    // libcurl hands an IPv6 host back in its brackets, which is why IsLoopbackHost knows "[::1]"
    // as well as the bare form.
    if (rc == CURLUE_OK) rc = curl_url_get(url, CURLUPART_HOST, &host, 0);
    if (rc != CURLUE_OK) {
        check.failure = DownloadFailure::BadAddress;
        check.reason = fmt::format("{}: not an address ({})", Quoted(address), curl_url_strerror(rc));
    } else {
        const std::string s = Lower(scheme);
        // Set for https addresses too, as Run also uses it to decide about the proxy.
        check.loopback = IsLoopbackHost(host);
        if (s == "http") {
            if (!allowLoopbackHttp || !check.loopback) {
                check.failure = DownloadFailure::PlainHttp;
                check.reason = fmt::format("{}: plain http is refused, the address must start with https://", Quoted(address));
            }
        } else if (s != "https") {
            check.failure = DownloadFailure::BadAddress;
            check.reason = fmt::format("{}: only https:// addresses are fetched", Quoted(address));
        }
    }
    // Both strings were allocated by libcurl and must go back through curl_free, which accepts the
    // null left by a failed step.
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(url);
    return check;
}

// One request and its answer (a download is one or more of them, across redirects).
struct Hop {
    std::string body;
    bool tooBig = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* hop = static_cast<Hop*>(user);
    const size_t n = size * count;
    // The limit is checked before appending, so body never grows past it; an answer of exactly
    // kMaxBodyBytes still fits. libcurl may call this many times per answer, and each redirect
    // starts over with a fresh Hop.
    if (hop->body.size() + n > TextDownload::kMaxBodyBytes) {
        hop->tooBig = true;
        return 0;   // anything but n stops the transfer
    }
    hop->body.append(data, n);
    return n;
}

DownloadFailure FailureOf(CURLcode code, bool tooBig) {
    // The flag comes first because a transfer stopped by WriteBody ends with libcurl's write
    // error, which the switch would report as a network failure.
    if (tooBig) return DownloadFailure::TooBig;
    switch (code) {
        case CURLE_FILESIZE_EXCEEDED: return DownloadFailure::TooBig;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return DownloadFailure::NoHost;
        case CURLE_COULDNT_CONNECT: return DownloadFailure::Refused;
        case CURLE_OPERATION_TIMEDOUT: return DownloadFailure::Timeout;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_USE_SSL_FAILED: return DownloadFailure::Tls;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT: return DownloadFailure::BadAddress;
        default: return DownloadFailure::Network;
    }
}

const char* Explain(DownloadFailure failure) {
    switch (failure) {
        case DownloadFailure::NoHost: return "the host name does not resolve";
        case DownloadFailure::Refused: return "nothing answers at that address";
        case DownloadFailure::Timeout: return "no full answer in time";
        case DownloadFailure::Tls: return "the secure connection failed";
        case DownloadFailure::TooBig: return "the answer is longer than 64 KiB";
        default: return "the exchange broke off";
    }
}

// Runs one request to its end (or until abandoned); false when abandoned.
bool Perform(CURL* easy, CURLM* multi, const std::atomic<bool>& abort, CURLcode& code) {
    // The multi interface is used for this single request because curl_easy_perform would block
    // until the transfer ended, whereas this loop gets to look at abort between steps.
    curl_multi_add_handle(multi, easy);
    int running = 1;
    while (!abort.load()) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) break;
        if (running == 0) break;
        curl_multi_poll(multi, nullptr, 0, 50, nullptr);   // ms: how soon an abandon is seen
    }
    code = CURLE_OK;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        // The transfer's own result arrives only in this message; the return value of
        // curl_multi_perform speaks for the multi handle, not for the request.
        if (msg->msg == CURLMSG_DONE) code = msg->data.result;
    }
    // The easy handle has to leave the multi handle before the next hop can add it again, and
    // before either is cleaned up.
    curl_multi_remove_handle(multi, easy);
    // An abort raised just as the transfer finished still counts as abandoned, even with a
    // complete answer in hand.
    return !abort.load();
}

void Run(TextDownload::Job& job) {
    using Clock = std::chrono::steady_clock;
    // One deadline covers the whole chain of redirects: with a timeout of 10 s and a first hop
    // that took 4 s, the second gets about 6000 ms. The steady clock keeps changes to the system
    // time out of it.
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<float>(job.settings.timeoutSeconds));
    DownloadResult& r = job.result;
    std::string address = job.address;
    // Start has already accepted this address; the check is repeated only for its loopback flag.
    bool loopback = CheckAddress(address, job.settings.allowLoopbackHttp).loopback;
    CURL* easy = curl_easy_init();
    CURLM* multi = curl_multi_init();
    if (!easy || !multi) {
        r.failure = DownloadFailure::Network;
        r.reason = fmt::format("{}: could not set up the download", Quoted(address));
    }
    char error[CURL_ERROR_SIZE] = {};   // libcurl's own words for the last failure
    for (int redirects = 0; easy && multi; ++redirects) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // This must catch 0 as well as negative values: the count is cut to whole milliseconds,
        // and libcurl takes a timeout of 0 as no limit at all.
        if (left <= 0) {
            r.failure = DownloadFailure::Timeout;
            r.reason = fmt::format("{}: {}", Quoted(address), Explain(r.failure));
            break;
        }
        Hop hop;
        error[0] = '\0';
        // Clears the options of the previous hop, so the proxy exemption of a loopback address
        // does not carry over to a redirect target elsewhere. Open connections survive the reset
        // and can be reused.
        curl_easy_reset(easy);
        curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, job.settings.allowLoopbackHttp ? "http,https" : "https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);   // redirects are checked here, one by one
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(left));
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(left));
        // Lets libcurl refuse an answer whose announced length is already over the limit;
        // WriteBody counts the bytes that really arrive, which also covers answers with no
        // announced length.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(TextDownload::kMaxBodyBytes));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &hop);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error);
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Lintas");
        // An abandoned download does not wait for a name lookup still running in libcurl's
        // resolver thread (with no network that can take many seconds): the lookup ends
        // on its own.
        curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
        // A proxy from the environment is used for the network, never for this machine.
        if (loopback) curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");

        CURLcode code = CURLE_OK;
        if (!Perform(easy, multi, job.abort, code)) {
            r.failure = DownloadFailure::Abandoned;
            r.reason = fmt::format("{}: abandoned before the answer came", Quoted(address));
            break;
        }
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        // Stored before the checks below, so a failed download still shows the status of its last
        // hop; it is 0 when no response came.
        r.status = status;
        if (code != CURLE_OK || hop.tooBig) {
            r.failure = FailureOf(code, hop.tooBig);
            r.reason = fmt::format("{}: {} ({})", Quoted(address), Explain(r.failure),
                                   error[0] ? error : curl_easy_strerror(code));
            break;
        }
        if (status >= 300 && status < 400) {
            char* location = nullptr;
            // libcurl gives the target as an absolute address, with a relative Location already
            // resolved against the current one. Without such a header the pointer stays null, and
            // a 3xx answer falls through to the status failure below.
            curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location);
            if (location) {
                // The string belongs to the easy handle and would not outlive the next request,
                // hence the copy.
                const std::string next = location;
                // redirects counts those already followed: with maxRedirects 2 the hops at 0 and 1
                // go on and the third redirect fails, and with 0 the first one does.
                if (redirects >= job.settings.maxRedirects) {
                    r.failure = DownloadFailure::TooManyRedirects;
                    r.reason = fmt::format("{}: more than {} redirects", Quoted(job.address), job.settings.maxRedirects);
                    break;
                }
                // Each target passes the same rules as the first address, so an https server can't
                // send the download on to plain http on another host.
                AddressCheck check = CheckAddress(next, job.settings.allowLoopbackHttp);
                if (check.failure != DownloadFailure::None) {
                    r.failure = DownloadFailure::BadRedirect;
                    r.reason = fmt::format("{}: redirect refused: {}", Quoted(address), check.reason);
                    break;
                }
                address = next;
                loopback = check.loopback;
                continue;
            }
        }
        if (status < 200 || status >= 300) {
            r.failure = DownloadFailure::Status;
            r.reason = fmt::format("{}: the server answered with status {}", Quoted(address), status);
            break;
        }
        r.body = std::move(hop.body);
        // The address that finally answered, which after redirects differs from the one given to
        // Start.
        r.address = address;
        break;
    }
    if (multi) curl_multi_cleanup(multi);
    if (easy) curl_easy_cleanup(easy);
}

}  // namespace

std::shared_ptr<TextDownload> TextDownload::Start(std::string address, const DownloadSettings& settings) {
    // curl_global_init has to run before other libcurl calls and before a worker exists, so it
    // comes ahead of CheckAddress; the once_flag keeps it to one run per process.
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    std::shared_ptr<TextDownload> handle(new TextDownload(address));
    auto job = std::make_shared<Job>();
    job->address = std::move(address);
    job->settings = settings;
    float& timeout = job->settings.timeoutSeconds;
    // Written as a negated comparison so that NaN is caught along with zero and negatives; all of
    // them, like values over the maximum, become kMaxTimeoutSeconds. Run can then turn the value
    // into a clock duration without overflow.
    if (!(timeout > 0.0f) || timeout > kMaxTimeoutSeconds) timeout = kMaxTimeoutSeconds;
    job->settings.maxRedirects = std::max(0, job->settings.maxRedirects);
    job->owner = handle;
    handle->job_ = job;

    // A refused address gets no thread but still goes through the list as a finished job. Its
    // failure is delivered by Frame like any other, which leaves the caller time to set onFinished
    // after Start returns.
    AddressCheck check = CheckAddress(job->address, settings.allowLoopbackHttp);
    if (check.failure != DownloadFailure::None) {
        job->result.failure = check.failure;
        job->result.reason = std::move(check.reason);
        job->done.store(true);
    } else {
        Job* j = job.get();   // the list below owns the job until its worker is joined
        job->worker = std::thread([j] {
            // done must be the worker's last touch of the job. The release store pairs with the
            // acquire load in Frame, so whoever sees true also sees the complete result.
            Run(*j);
            j->done.store(true, std::memory_order_release);
        });
    }
    Jobs().push_back(std::move(job));
    return handle;
}

TextDownload::~TextDownload() {
    // Only asks the worker to stop and does not wait for it; the job stays in the list until a
    // later Frame or Shutdown joins the thread.
    if (job_) job_->abort.store(true);
}

void TextDownload::Frame() {
    auto& jobs = Jobs();
    if (jobs.empty()) return;
    std::vector<std::shared_ptr<TextDownload>> ready;
    for (auto it = jobs.begin(); it != jobs.end();) {
        Job& job = **it;
        if (!job.done.load(std::memory_order_acquire)) {
            ++it;
            continue;
        }
        // The worker has nothing left to do after setting done, so this join returns almost at
        // once. A job with a refused address has no thread to join.
        if (job.worker.joinable()) job.worker.join();
        // When the handle is gone there is no one to tell, and the result is dropped with the job.
        // Otherwise the locked pointer moves into ready and keeps the download alive through its
        // handler.
        if (auto owner = job.owner.lock()) {
            owner->result_ = std::move(job.result);
            owner->finished_ = true;
            owner->job_.reset();
            ready.push_back(std::move(owner));
        }
        it = jobs.erase(it);
    }
    // After the list is settled: a handler may start another download.
    for (auto& download : ready) {
        if (download->onFinished) {
            // Calls a copy, so the handler may replace or clear onFinished while it is running.
            auto handler = download->onFinished;
            handler(download->result_);
        }
    }
}

void TextDownload::Shutdown() {
    std::vector<std::shared_ptr<Job>> jobs = std::move(Jobs());
    // A moved-from vector is valid but its contents are unspecified, so the clear makes the list
    // surely empty.
    Jobs().clear();
    for (auto& job : jobs) job->abort.store(true);
    for (auto& job : jobs) {
        if (job->worker.joinable()) job->worker.join();
        if (auto owner = job->owner.lock()) {
            // The result is overwritten even if the worker had finished but Frame had not
            // delivered it yet. Handlers are not called from here, and finished_ is left as it
            // was.
            owner->job_.reset();
            owner->result_ = DownloadResult{};
            owner->result_.failure = DownloadFailure::Abandoned;
            owner->result_.reason = fmt::format("{}: abandoned at shutdown", Quoted(owner->address_));
        }
    }
}

// A job counts until Frame or Shutdown takes it off the list, so refused addresses, finished
// downloads awaiting delivery and those whose handle was dropped are included.
int TextDownload::pendingCount() { return static_cast<int>(Jobs().size()); }

}  // namespace engine
