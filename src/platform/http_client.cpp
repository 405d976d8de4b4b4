/*
 * libcurl is opened with dlopen at the first request and its functions are looked up once into a
 * shared table; Curl() hands that table to every caller or throws EHttpError when loading failed.
 * Perform then builds a fresh easy handle per request, connects WriteBody (size cap) and CheckIdle
 * (idle time-out) through stack state, runs the transfer and sorts any failure into a
 * THttpFailure. The deleters free handles and header lists through the same table.
 */
#include "platform/http_client.h"

#include <curl/curl.h>
#include <chrono>
#include <dlfcn.h>
#include <memory>
#include <mutex>

namespace {

// libcurl is loaded at the first request: with the TLS, name and directory
// libraries it brings, loading it costs every start of the program several
// milliseconds and megabytes, and most runs never look a disc up.
struct TCurl {
    // Set only when every function below was found; otherwise Failure says why.
    bool Loaded = false;
    QString Failure;
    CURLcode (*GlobalInit)(long) = nullptr;
    CURL* (*EasyInit)() = nullptr;
    CURLcode (*EasySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*EasyPerform)(CURL*) = nullptr;
    CURLcode (*EasyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    void (*EasyCleanup)(CURL*) = nullptr;
    const char* (*EasyStrerror)(CURLcode) = nullptr;
    curl_slist* (*SlistAppend)(curl_slist*, const char*) = nullptr;
    void (*SlistFreeAll)(curl_slist*) = nullptr;
};

// False when the symbol is absent, so the caller can stop at the first missing one.
template <typename F>
bool Resolve(void* library, F& function, const char* name)
{
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
}

const TCurl& Curl()
{
    static TCurl curl;
    static std::once_flag once;
    // Loading is tried once: a failure is remembered, and every later call throws the same error
    // without trying dlopen again. The library is never closed, so the looked-up pointers stay
    // valid for the whole run.
    std::call_once(once, [] {
        // The library of the interface version the program was built for.
        void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            curl.Failure = QString::fromLocal8Bit(dlerror());
            return;
        }
        // The && chain stops at the first missing symbol and leaves Loaded false.
        curl.Loaded = Resolve(library, curl.GlobalInit, "curl_global_init") &&
                      Resolve(library, curl.EasyInit, "curl_easy_init") &&
                      Resolve(library, curl.EasySetopt, "curl_easy_setopt") &&
                      Resolve(library, curl.EasyPerform, "curl_easy_perform") &&
                      Resolve(library, curl.EasyGetinfo, "curl_easy_getinfo") &&
                      Resolve(library, curl.EasyCleanup, "curl_easy_cleanup") &&
                      Resolve(library, curl.EasyStrerror, "curl_easy_strerror") &&
                      Resolve(library, curl.SlistAppend, "curl_slist_append") &&
                      Resolve(library, curl.SlistFreeAll, "curl_slist_free_all");
        if (!curl.Loaded) {
            curl.Failure = QStringLiteral("libcurl lacks a function the program needs");
            return;
        }
        // Global set-up runs here, inside the once, before any easy handle exists.
        curl.GlobalInit(CURL_GLOBAL_DEFAULT);
    });
    if (!curl.Loaded)
        throw EHttpError(QStringLiteral("The HTTP client cannot be started: %1").arg(curl.Failure));
    return curl;
}

struct TReceiveState {
    QByteArray* Body;
    qint64 Limit;
    bool TooLarge = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user)
{
    auto* state = static_cast<TReceiveState*>(user);
    const size_t bytes = size * count;
    // The whole chunk is refused when it would pass the limit: with a 4 MiB limit (4,194,304), a
    // body of 4,190,000 and a chunk of 16,384 make 4,206,384, so nothing of that chunk is kept.
    if (state->Body->size() + static_cast<qint64>(bytes) > state->Limit) {
        state->TooLarge = true;
        return 0; // makes libcurl stop with a write error
    }
    state->Body->append(data, static_cast<qsizetype>(bytes));
    return bytes;
}

// The reply's bytes so far and when they last grew: a server that takes the
// request and then stays silent is given up after the idle time. (libcurl's
// low-speed limit counts in whole seconds of average speed and gave up on a
// silent server only after about twice the time.)
struct TIdleState {
    int LimitMs;
    curl_off_t Received;
    std::chrono::steady_clock::time_point Since;
    bool Expired;
};

// Progress callback: any change in the received count restarts the clock. The clock starts when
// the request is set up, so a server that sends nothing at all also runs out; with LimitMs 5000
// and no new byte for 5 s the transfer ends.
int CheckIdle(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t)
{
    auto* state = static_cast<TIdleState*>(user);
    const auto now = std::chrono::steady_clock::now();
    if (received != state->Received) {
        state->Received = received;
        state->Since = now;
        return 0;
    }
    if (now - state->Since >= std::chrono::milliseconds(state->LimitMs)) {
        state->Expired = true;
        return 1; // ends the transfer
    }
    return 0;
}

// Some of the reply (its status line at least) had come when the transfer ended.
bool ReplyBegun(CURL* c, const QByteArray& body)
{
    // Status 0 means no status line was read.
    long status = 0;
    Curl().EasyGetinfo(c, CURLINFO_RESPONSE_CODE, &status);
    return status != 0 || !body.isEmpty();
}

struct TCurlDeleter {
    void operator()(CURL* curl) const { Curl().EasyCleanup(curl); }
};
struct TSlistDeleter {
    void operator()(curl_slist* list) const { Curl().SlistFreeAll(list); }
};

} // namespace

THttpResponse THttpClient::Post(const QString& url, const QByteArray& body, const QByteArray& contentType)
{
    return Perform(url, &body, contentType);
}

THttpResponse THttpClient::Get(const QString& url) { return Perform(url, nullptr, QByteArray()); }

THttpResponse THttpClient::Perform(const QString& url, const QByteArray* postBody, const QByteArray& contentType)
{
    const TCurl& lib = Curl();
    // The handle is freed on every way out, throws included.
    std::unique_ptr<CURL, TCurlDeleter> curl(lib.EasyInit());
    if (!curl)
        throw EHttpError(QStringLiteral("The HTTP client cannot be started"));
    CURL* c = curl.get();

    THttpResponse response;
    // The receive state, idle state and error buffer live on this stack frame, which outlasts
    // EasyPerform, the only time libcurl calls back into them.
    TReceiveState state{&response.Body, MaxReplySize};
    char errorText[CURL_ERROR_SIZE] = {};
    const QByteArray urlBytes = url.toUtf8();
    const QByteArray proxy = ProxyHost.toUtf8();

    lib.EasySetopt(c, CURLOPT_URL, urlBytes.constData());
    // Only HTTP and HTTPS are allowed, for the first request and for redirects alike.
    lib.EasySetopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    lib.EasySetopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    lib.EasySetopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    lib.EasySetopt(c, CURLOPT_MAXREDIRS, 5L);
    // A POST stays a POST after 301, 302 and 303 redirects instead of turning into a GET.
    lib.EasySetopt(c, CURLOPT_POSTREDIR, static_cast<long>(CURL_REDIR_POST_ALL));
    // libcurl then raises no signals for its time-outs, as it must not in a program with threads.
    lib.EasySetopt(c, CURLOPT_NOSIGNAL, 1L);
    lib.EasySetopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(ConnectTimeoutMs));
    lib.EasySetopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(TimeoutMs));
    TIdleState idle{IdleTimeoutMs, 0, std::chrono::steady_clock::now(), false};
    // The callback only runs with progress reporting on, so both are set only when an idle limit
    // is wanted.
    if (IdleTimeoutMs > 0) {
        lib.EasySetopt(c, CURLOPT_NOPROGRESS, 0L);
        lib.EasySetopt(c, CURLOPT_XFERINFOFUNCTION, CheckIdle);
        lib.EasySetopt(c, CURLOPT_XFERINFODATA, &idle);
    }
    lib.EasySetopt(c, CURLOPT_ERRORBUFFER, errorText);
    lib.EasySetopt(c, CURLOPT_WRITEFUNCTION, WriteBody);
    lib.EasySetopt(c, CURLOPT_WRITEDATA, &state);
    // An empty proxy switches off the environment's proxy as well.
    lib.EasySetopt(c, CURLOPT_PROXY, proxy.constData());
    // A port is given only with a host; otherwise libcurl's default applies.
    if (!ProxyHost.isEmpty() && ProxyPort > 0)
        lib.EasySetopt(c, CURLOPT_PROXYPORT, static_cast<long>(ProxyPort));

    // No "Expect: 100-continue" round trip: some servers never answer it.
    curl_slist* list = lib.SlistAppend(nullptr, "Expect:");
    QByteArray contentTypeHeader;
    if (postBody) {
        contentTypeHeader = "Content-Type: " + contentType;
        // When appending fails the old list stays valid, and the request goes without the
        // Content-Type header.
        if (curl_slist* more = lib.SlistAppend(list, contentTypeHeader.constData()))
            list = more;
        lib.EasySetopt(c, CURLOPT_POST, 1L);
        // libcurl does not copy these bytes; the caller's body stays alive until Perform returns.
        // The size is given so that zero bytes in the body are sent too.
        lib.EasySetopt(c, CURLOPT_POSTFIELDS, postBody->constData());
        lib.EasySetopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody->size()));
    }
    std::unique_ptr<curl_slist, TSlistDeleter> headers(list);
    lib.EasySetopt(c, CURLOPT_HTTPHEADER, headers.get());

    const CURLcode rc = lib.EasyPerform(c);
    // Order matters: an oversized reply also shows as a write error, so it is tested first. A
    // time-out after the status line or some body is TooSlow; a plain time-out, or the idle end
    // (which libcurl reports as an abort by callback), is NoAnswer.
    if (rc != CURLE_OK) {
        QString reason;
        THttpFailure failure = THttpFailure::Other;
        if (state.TooLarge) {
            reason = QStringLiteral("the reply is larger than %1 bytes").arg(MaxReplySize);
            failure = THttpFailure::TooLarge;
        } else if (rc == CURLE_OPERATION_TIMEDOUT && !idle.Expired && ReplyBegun(c, response.Body)) {
            reason = QStringLiteral("the reply did not arrive whole in time");
            failure = THttpFailure::TooSlow;
        } else if (rc == CURLE_OPERATION_TIMEDOUT || idle.Expired) {
            reason = QStringLiteral("the server did not answer in time");
            failure = THttpFailure::NoAnswer;
        } else {
            // The error buffer, when filled, is more specific than the generic text for the code.
            reason = QString::fromUtf8(errorText[0] ? errorText : lib.EasyStrerror(rc));
            if (rc == CURLE_COULDNT_CONNECT || rc == CURLE_COULDNT_RESOLVE_HOST || rc == CURLE_COULDNT_RESOLVE_PROXY ||
                rc == CURLE_GOT_NOTHING)
                failure = THttpFailure::NoAnswer;
            else if (rc == CURLE_PARTIAL_FILE || rc == CURLE_RECV_ERROR)
                failure = THttpFailure::CutShort;
        }
        // The partial body goes with the error for the caller.
        throw EHttpError(QStringLiteral("HTTP request to %1 failed: %2").arg(url, reason), response.Body, failure);
    }
    // Any HTTP status, error statuses included, is returned rather than thrown.
    long status = 0;
    lib.EasyGetinfo(c, CURLINFO_RESPONSE_CODE, &status);
    response.StatusCode = static_cast<int>(status);
    char* type = nullptr;
    // The type string belongs to the handle, so it is copied before the handle is freed.
    if (lib.EasyGetinfo(c, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
        response.ContentType = QByteArray(type);
    return response;
}
