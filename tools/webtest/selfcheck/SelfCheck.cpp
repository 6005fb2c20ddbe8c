// A small page that drives the browser backends against the test's local server: the HTTP client
// over fetch, and the store in IndexedDB. The test opens it, waits for its report, closes the tab and
// opens it again in the same browser: the second visit must find what the first one flushed. The
// page mounts IndexedDB at /store and restores it before main, as the game's page does.
//
// The report is JSON in Module.selfCheckReport: {"done", "visit", "checks": [{"name", "ok", "detail"}]}.
#include <emscripten.h>

#include <cmath>
#include <cstring>
#include <fmt/format.h>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backends/web/PersistentFolder.h"
#include "engine/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/store/Prefs.h"

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResult;

constexpr const char* kFolder = "/store";
constexpr const char* kStorePath = "/store/prefs.db";
// The explicit length carries the text past its embedded zero byte; built from the bare literal,
// the string would end there and the store's handling of zeros would go untested.
const std::string kText("gold \xe2\x9c\x93 and a \0 inside", 24);

struct CheckResult {
    std::string name;
    bool ok = false;
    std::string detail;
};

// One request whose outcome is judged later. The request is owned here, so it stays alive across
// frames until Frame reads its result.
struct Pending {
    std::string name;
    std::unique_ptr<HttpRequest> request;
    std::function<std::string(const HttpResult&)> judge; // empty text: as expected
    bool completed = false;
    // Starts true and is cleared for good by a completion that arrives while g_inPoll is false.
    bool deliveredInPoll = true;
};

// These live at namespace scope because Start returns before the replies arrive; the frames that
// follow still need the clients, the requests and the results.
std::vector<CheckResult> g_results;
std::vector<Pending> g_pending;
std::unique_ptr<HttpClient> g_client;
std::unique_ptr<HttpClient> g_quickClient; // a short time-out and a small reply cap
std::unique_ptr<engine::Prefs> g_prefs;
// True only while Frame is inside the two Poll calls, which lets a completion callback tell where
// it was called from.
bool g_inPoll = false;
int g_visit = 0;
int g_abortCallbacks = 0;

void Record(std::string name, bool ok, std::string detail = {}) {
    g_results.push_back({std::move(name), ok, std::move(detail)});
}

std::string Quote(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            out += fmt::format("\\u{:04x}", c);
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string Describe(const HttpResult& r) {
    // The body is cut to 80 bytes so that a failed check on a large reply does not flood the
    // report.
    return fmt::format("status {} network {} http {} error '{}' body '{}'", r.status, r.isNetworkError,
                       r.isHttpError, r.error, r.text.substr(0, 80));
}

// Only queues the check. The request has already been made by the caller's argument, and its
// completion callback is attached at the end of StartHttpChecks.
void Expect(HttpClient& client, std::string name, std::unique_ptr<HttpRequest> request,
            std::function<std::string(const HttpResult&)> judge) {
    g_pending.push_back({std::move(name), std::move(request), std::move(judge)});
    (void)client;
}

// Replaces the whole report each time it is called. With done false it shows the checks recorded
// so far, which lets the waiting test see progress.
void Publish(bool done) {
    std::string json = fmt::format("{{\"done\":{},\"visit\":{},\"checks\":[", done, g_visit);
    for (size_t i = 0; i < g_results.size(); ++i) {
        const auto& r = g_results[i];
        json += fmt::format("{}{{\"name\":{},\"ok\":{},\"detail\":{}}}", i ? "," : "", Quote(r.name), r.ok,
                            Quote(r.detail));
    }
    json += "]}";
    // UTF8ToString stops at the first zero byte; Quote has escaped any in the names and details,
    // so the JSON arrives whole. The script runs before the call returns, while json is still
    // alive.
    EM_ASM({ Module.selfCheckReport = UTF8ToString($0); }, json.c_str());
}

// ---- the store

void CheckStore() {
    g_prefs = std::make_unique<engine::Prefs>();
    const bool opened = g_prefs->Open(kStorePath);
    Record("store opens", opened);
    // Read before the new count is written below: a result above 1 means an earlier page's flush
    // survived, so its values are checked instead of written.
    g_visit = g_prefs->GetInt("visits") + 1;
    if (g_visit > 1) {
        // What the first visit flushed, literally.
        const float f = g_prefs->GetFloat("float");
        Record("store keeps an integer", g_prefs->GetInt("int") == -123456789,
               std::to_string(g_prefs->GetInt("int")));
        // Compared exactly, with no tolerance: the float must come back as the same value that was
        // set.
        Record("store keeps a float", f == 0.1f, fmt::format("{}", f));
        Record("store keeps a string", g_prefs->GetString("text") == kText);
        Record("store keeps a deletion", !g_prefs->HasKey("deleted"));
        // A NaN is unequal even to itself, so it needs isnan rather than a comparison.
        Record("store keeps a NaN", std::isnan(g_prefs->GetFloat("nan")));
    } else {
        g_prefs->SetInt("int", -123456789);
        g_prefs->SetFloat("float", 0.1f);
        g_prefs->SetString("text", kText);
        g_prefs->SetFloat("nan", std::nanf(""));
        // The key is flushed first and deleted afterwards, so the deletion has to reach a file
        // that already holds it. The flush after the visit count carries it, and the second visit
        // looks for its absence.
        g_prefs->SetInt("deleted", 1);
        Record("store flushes", g_prefs->Flush());
        g_prefs->DeleteKey("deleted");
    }
    g_prefs->SetInt("visits", g_visit);
    Record("store flushes the visit", g_prefs->Flush());
    // Opening for reading does not create the file, so the stream is good only if a flush left the
    // temporary file behind.
    std::ifstream temp(std::string(kStorePath) + ".tmp");
    Record("store leaves no temporary file", !temp.good());

    // A file that does not read back exactly is moved aside and an empty store replaces it; the
    // damage is made from the real store's bytes.
    std::ifstream in(kStorePath, std::ios::binary);
    // Taken after the flushes above, so these are the bytes of a complete store holding the key
    // \"int\" among others.
    const std::string good{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string flipped = good;
    // Flips a single bit in the middle byte; the length stays the same, so the size alone cannot
    // reveal the damage.
    flipped[flipped.size() / 2] ^= 0x20;
    std::string countOff = good;
    countOff[countOff.size() - 8] ^= 1; // the row count (the hash then fails too)
    const std::pair<const char*, std::string> damages[] = {
        {"text", "this is not a store"}, {"cut in half", good.substr(0, good.size() / 2)},
        {"one byte flipped", flipped},   {"a byte more", good + "x"},
        {"the count changed", countOff},
    };
    const std::string bad = std::string(kFolder) + "/bad.db";
    // The name expected from the fixed clock passed to Prefs below, which stands at the epoch;
    // with the real time the name could not be known in advance.
    const std::string movedName = bad + ".corrupt-19700101-000000";
    for (const auto& [what, bytes] : damages) {
        // Set up before the store is opened so that the error logged by Open is caught, and
        // renewed for each kind of damage.
        engine::LogCapture capture;
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before Open reads it.
        std::ofstream(bad, std::ios::binary | std::ios::trunc) << bytes;
        engine::Prefs damaged([] { return std::chrono::system_clock::time_point{}; });
        const bool reopened = damaged.Open(bad);
        std::ifstream moved(movedName, std::ios::binary);
        const std::string movedBytes{std::istreambuf_iterator<char>(moved), std::istreambuf_iterator<char>()};
        bool logged = false;
        for (const auto& line : capture.Lines()) {
            logged = logged || (line.level == engine::LogLevel::Error &&
                                line.text.find("moved it to " + movedName) != std::string::npos);
        }
        // Passes when four things hold: Open succeeded, the moved file has exactly the damaged
        // bytes, an error names the new path, and the replacement store lacks \"int\", a key the
        // original held.
        Record(fmt::format("a store file {} is moved aside whole", what),
               reopened && movedBytes == bytes && logged && !damaged.HasKey("int"),
               fmt::format("opened {} moved {} logged {}", reopened, movedBytes == bytes, logged));
        // Closed and deleted so that the next kind of damage starts with neither file present;
        // every round uses the same two names.
        damaged.Close();
        std::remove(bad.c_str());
        std::remove(movedName.c_str());
    }
    {
        // Opening with trunc creates a file of zero bytes. Unlike the damaged files, it must open
        // without an error in the log.
        std::ofstream(bad, std::ios::binary | std::ios::trunc).flush();
        engine::LogCapture capture;
        engine::Prefs empty;
        Record("an empty file is a new store",
               empty.Open(bad) && capture.Count(engine::LogLevel::Error) == 0);
        // A wipe and a set after it, in one flush, as the file then holds them.
        empty.SetInt("a", 1);
        empty.Flush();
        // The wipe and the set of b share one flush. After reopening, a must be gone and b must be
        // 2, so the wipe must neither be lost nor swallow the later set.
        empty.DeleteAll();
        empty.SetInt("b", 2);
        empty.Flush();
        empty.Close();
        engine::Prefs reopened;
        reopened.Open(bad);
        Record("DeleteAll and a later set reach the file",
               !reopened.HasKey("a") && reopened.GetInt("b") == 2);
        reopened.Close();
        std::remove(bad.c_str());
    }
}

// ---- HTTP

void StartHttpChecks() {
    const std::string origin = emscripten_run_script_string("location.origin");
    g_client = std::make_unique<HttpClient>(20.0f);
    g_quickClient = std::make_unique<HttpClient>(0.5f);
    // The cap is inclusive: the 1000-byte reply below must arrive whole, while those of 5000 and
    // 200000 bytes must fail.
    g_quickClient->maxReplyBytes = 1000;
    auto& c = *g_client;
    auto& q = *g_quickClient;

    Expect(c, "GET answers 2xx with its body", c.Get(origin + "/echo?a=1"), [](const HttpResult& r) {
        return r.ok() && r.status == 200 && r.text == "GET /echo?a=1" ? "" : Describe(r);
    });
    // Form encoding turns the space into +, the ampersand into %26 and the two UTF-8 bytes into
    // %C3%A9, with the fields kept in the order given.
    Expect(c, "POST sends a form body", c.PostForm(origin + "/echo", {{"name", "a b&c"}, {"v", "\xc3\xa9"}}),
           [](const HttpResult& r) {
               return r.ok() && r.text == "POST /echo application/x-www-form-urlencoded name=a+b%26c&v=%C3%A9"
                          ? ""
                          : Describe(r);
           });
    Expect(c, "a 500 is an HTTP error with its status line and body", c.Get(origin + "/status/500"),
           [](const HttpResult& r) {
               return r.isHttpError && !r.isNetworkError && r.status == 500 && r.text == "status 500" &&
                              r.error == "HTTP 500 Internal Server Error"
                          ? ""
                          : Describe(r);
           });
    Expect(c, "a 404 is an HTTP error", c.Get(origin + "/status/404"),
           [](const HttpResult& r) { return r.isHttpError && r.status == 404 ? "" : Describe(r); });
    Expect(q, "a reply over the cap that announces its size fails", q.Get(origin + "/big?bytes=5000"),
           [](const HttpResult& r) {
               return r.isNetworkError && r.text.empty() &&
                              r.error.find("larger than 1000") != std::string::npos
                          ? ""
                          : Describe(r);
           });
    // A chunked reply does not announce its length, so the cap has to be noticed while the body is
    // arriving.
    Expect(q, "a chunked reply over the cap fails", q.Get(origin + "/big?bytes=200000&chunked=1"),
           [](const HttpResult& r) {
               return r.isNetworkError && r.error.find("larger than 1000") != std::string::npos ? ""
                                                                                                : Describe(r);
           });
    Expect(q, "a reply under the cap arrives whole", q.Get(origin + "/big?bytes=1000"),
           [](const HttpResult& r) { return r.ok() && r.text == std::string(1000, 'x') ? "" : Describe(r); });
    Expect(q, "no reply within the time-out is a network error", q.Get(origin + "/hang"),
           [](const HttpResult& r) {
               return r.isNetworkError && r.error.find("no reply within") != std::string::npos ? ""
                                                                                               : Describe(r);
           });
    // The test passes a port in the page's query on which nothing listens.
    const std::string closedPort =
        emscripten_run_script_string("new URLSearchParams(location.search).get('closed')");
    Expect(c, "a refused connection is a network error", c.Get("http://127.0.0.1:" + closedPort + "/"),
           [](const HttpResult& r) { return r.isNetworkError && r.status == 0 ? "" : Describe(r); });
    Expect(c, "a protocol other than http is refused", c.Get("file:///etc/passwd"), [](const HttpResult& r) {
        return r.isNetworkError && r.error.find("unsupported protocol") != std::string::npos ? ""
                                                                                             : Describe(r);
    });
    // The delays run backwards, from 210 ms for the first request to 0 ms for the last, so replies
    // tend to arrive in reverse order. Each echo contains its own n and delay, which exposes a
    // reply handed to the wrong request.
    for (int i = 0; i < 8; ++i) {
        Expect(c, fmt::format("request {} of 8 in flight gets its own reply", i + 1),
               c.Get(origin + fmt::format("/echo?n={}&delay={}", i, (7 - i) * 30)), [i](const HttpResult& r) {
                   return r.ok() && r.text == fmt::format("GET /echo?n={}&delay={}", i, (7 - i) * 30)
                              ? ""
                              : Describe(r);
               });
    }
    // At least 8 rather than exactly 8, because earlier requests on the same client may still be
    // open.
    Record("eight requests in flight at once", c.inFlight() >= 8, std::to_string(c.inFlight()));

    // Aborted and destroyed requests: no call, ever, and the browser's late report lands nowhere.
    auto aborted = c.Get(origin + "/echo?delay=100");
    // The callback is set before Abort, so a call made by Abort itself would be counted too.
    aborted->onComplete = [](const HttpResult&) { ++g_abortCallbacks; };
    aborted->Abort();
    Record("Abort finishes the request as a network error",
           aborted->isDone() && aborted->result().isNetworkError && aborted->result().error == "aborted",
           Describe(aborted->result()));
    {
        // Leaving this block destroys the request while its reply is still on the way.
        auto dropped = c.Get(origin + "/echo?delay=100");
        dropped->onComplete = [](const HttpResult&) { ++g_abortCallbacks; };
    }

    for (auto& p : g_pending) {
        // The pointer stays valid only while g_pending does not grow, since growth moves the
        // elements. That is why the callbacks are attached here, after the last Expect.
        Pending* self = &p;
        p.request->onComplete = [self](const HttpResult&) {
            self->completed = true;
            self->deliveredInPoll = self->deliveredInPoll && g_inPoll;
        };
    }
}

double g_startMs = 0;
bool g_reported = false;

// Runs once per browser frame: delivers replies, then publishes an unfinished report until
// everything is in, and after that the final one.
void Frame() {
    g_inPoll = true;
    g_client->Poll();
    g_quickClient->Poll();
    g_inPoll = false;
    bool all = true;
    for (const auto& p : g_pending) {
        all = all && p.completed;
    }
    // The late reports of the aborted requests come about 100 ms after they were sent.
    const bool settled = emscripten_get_now() - g_startMs > 400;
    // The folder must be saved as well: the test closes the tab once the report is done, and the
    // next visit reads what was stored.
    if (!all || !settled || !engine::web::PersistentFolderSaved()) {
        Publish(false);
        return;
    }
    // The loop keeps running after the final report, so this guard keeps the verdicts from being
    // added again on each frame.
    if (!g_reported) {
        g_reported = true;
        for (const auto& p : g_pending) {
            const std::string verdict = p.judge(p.request->result());
            // A correct reply still fails its check if it was delivered outside Poll.
            Record(p.name, verdict.empty() && p.deliveredInPoll,
                   p.deliveredInPoll ? verdict : "delivered outside Poll");
        }
        Record("aborted and destroyed requests call nothing", g_abortCallbacks == 0);
        Record("nothing left in flight", g_client->inFlight() == 0 && g_quickClient->inFlight() == 0,
               fmt::format("{} {}", g_client->inFlight(), g_quickClient->inFlight()));
    }
    Publish(true);
}

void Start() {
    CheckStore();
    StartHttpChecks();
    // Taken after the requests were sent, so the settling time in Frame is counted from then.
    g_startMs = emscripten_get_now();
    // Zero frames per second means the browser's own animation rate, and false makes the call
    // return at once, so main ends while Frame goes on being called.
    emscripten_set_main_loop(&Frame, 0, false);
}

} // namespace

int main() {
    // The page has restored the folder from IndexedDB before main runs.
    Start();
    return 0;
}
