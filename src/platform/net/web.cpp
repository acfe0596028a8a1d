// The web client on libcurl's multi interface, driven by one worker thread.
#include "platform/net/web.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace tg {

// Fetches web addresses on one worker thread and hands the results to coroutines on the main
// thread. Web::get queues a Job and wakes the worker, whose loop in Impl::run feeds libcurl and
// moves ended jobs to a finished list; Web::update then marks them delivered, which is the
// condition a suspended routine waits for. The two lists, the count and the stop flag are shared
// under one mutex, while a job's response belongs to the worker until the job passes through the
// finished list. Destroying a Download early sets the job's atomic flag, which the worker checks.
struct Web::Job {
    std::string url;
    WebResponse response;  // written by the worker, read on the main thread once delivered
    bool tooLarge = false; // worker only
    std::atomic<bool> abandoned{false};
    bool delivered = false; // main thread only
};

struct Web::Impl {
    mutable std::mutex mutex;
    mutable std::condition_variable finishedChanged;
    std::vector<std::shared_ptr<Job>> incoming; // main thread to worker
    std::vector<std::shared_ptr<Job>> finished; // worker to main thread
    size_t finishedCount = 0;
    bool stopping = false;
    CURLM* multi = nullptr;
    std::thread worker;

    void start();
    void run();
    // A wake sent while the worker is not polling makes its next poll return at once, so a newly
    // queued job is not left waiting. `multi` is null before the first download and after ~Web.
    void wake() {
        if (multi)
            curl_multi_wakeup(multi);
    }
};

namespace {

std::once_flag curlInit;

// Returning fewer bytes than were given makes libcurl end the transfer with a write error;
// `tooLarge` lets run report the true reason. A body of exactly 16777216 bytes passes, one more
// byte does not.
size_t writeBody(char* data, size_t size, size_t count, void* user) {
    auto* job = static_cast<Web::Job*>(user);
    size_t n = size * count;
    // The announced length is checked by libcurl; a stream without one is checked here.
    if (job->response.body.size() + n > Web::kMaxBytes) {
        job->tooLarge = true;
        return 0;
    }
    if (job->abandoned.load())
        return 0;
    job->response.body.insert(job->response.body.end(), data, data + n);
    return n;
}

bool httpOrHttps(const std::string& url) {
    size_t colon = url.find("://");
    if (colon == std::string::npos)
        return false;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme == "http" || scheme == "https";
}

// The handle keeps plain pointers to `job` and `errors`, so both must outlive it; run holds them
// in an Active.
CURL* makeEasy(Web::Job& job, char* errors) {
    CURL* e = curl_easy_init();
    if (!e)
        return nullptr;
    curl_easy_setopt(e, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, Web::kConnectSeconds);
    curl_easy_setopt(e, CURLOPT_TIMEOUT, Web::kTotalSeconds);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(Web::kMaxBytes));
    // Keeps libcurl from using signals, which do not mix with threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "truckgame");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &job);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errors);
    curl_easy_setopt(e, CURLOPT_PRIVATE, &job);
    return e;
}

} // namespace

void Web::Impl::run() {
    struct Active {
        std::shared_ptr<Job> job;
        CURL* easy;
        // Active sits behind a unique_ptr so that this buffer's address holds when the vector
        // grows or erases.
        char errors[CURL_ERROR_SIZE];
    };
    std::vector<std::unique_ptr<Active>> active;
    // Erases from `active`, which is why the sweep over abandoned jobs runs backwards. An
    // abandoned job is neither listed nor counted here.
    auto finish = [&](size_t index) {
        std::unique_ptr<Active> a = std::move(active[index]);
        active.erase(active.begin() + static_cast<long>(index));
        curl_multi_remove_handle(multi, a->easy);
        curl_easy_cleanup(a->easy);
        if (a->job->abandoned.load())
            return;
        std::lock_guard lock(mutex);
        finished.push_back(std::move(a->job));
        ++finishedCount;
        finishedChanged.notify_all();
    };

    for (;;) {
        std::vector<std::shared_ptr<Job>> fresh;
        {
            std::lock_guard lock(mutex);
            if (stopping)
                break;
            fresh.swap(incoming);
        }
        for (auto& job : fresh) {
            auto a = std::make_unique<Active>();
            a->errors[0] = 0;
            a->job = job;
            a->easy = makeEasy(*job, a->errors);
            if (!a->easy || curl_multi_add_handle(multi, a->easy) != CURLM_OK) {
                if (a->easy)
                    curl_easy_cleanup(a->easy);
                // This job never entered `active`, so it is passed on here instead of through
                // finish.
                job->response.error = "the download could not be started";
                std::lock_guard lock(mutex);
                finished.push_back(job);
                ++finishedCount;
                finishedChanged.notify_all();
                continue;
            }
            active.push_back(std::move(a));
        }
        // Abandoned ones stop now rather than at their end.
        for (size_t i = active.size(); i-- > 0;)
            if (active[i]->job->abandoned.load())
                finish(i);

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE)
                continue;
            auto it = std::find_if(active.begin(), active.end(),
                                   [&](const auto& a) { return a->easy == msg->easy_handle; });
            if (it == active.end())
                continue;
            Active& a = **it;
            WebResponse& r = a.job->response;
            curl_easy_getinfo(a.easy, CURLINFO_RESPONSE_CODE, &r.status);
            // Read before finish, since removing the handle makes `msg` invalid.
            CURLcode code = msg->data.result;
            // Size comes first because a stream cut off by writeBody ends as a write error. An
            // HTTP error is no failure to libcurl here: a 404 arrives with CURLE_OK, is caught by
            // the status test and loses its body.
            if (a.job->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
                r.error = "larger than 16 MiB";
            } else if (code != CURLE_OK) {
                r.error = a.errors[0] ? a.errors : curl_easy_strerror(code);
            } else if (r.status >= 400) {
                r.error = "HTTP status " + std::to_string(r.status);
            } else {
                r.ok = true;
            }
            if (!r.ok)
                r.body.clear();
            finish(static_cast<size_t>(it - active.begin()));
        }
        // Sleeps until a transfer has activity or wake is called, for a second at most.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    for (auto& a : active) {
        curl_multi_remove_handle(multi, a->easy);
        curl_easy_cleanup(a->easy);
    }
}

Web::Web() : impl_(std::make_shared<Impl>()) {}

// The worker and libcurl start with the first download: most runs never fetch anything.
void Web::Impl::start() {
    if (worker.joinable())
        return;
    std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    // Made before the thread starts, as run uses it from its first pass.
    multi = curl_multi_init();
    worker = std::thread([this] { run(); });
}

Web::~Web() {
    if (!impl_->worker.joinable())
        return;
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->wake();
    // The worker must end before the multi handle is freed. Joining happens outside the lock
    // because run takes the mutex to see `stopping`; transfers still active are dropped
    // undelivered.
    impl_->worker.join();
    curl_multi_cleanup(impl_->multi);
    impl_->multi = nullptr;
}

Web::Download Web::get(const std::string& url) {
    auto job = std::make_shared<Job>();
    job->url = url;
    if (!httpOrHttps(url)) {
        // Refused here, before any connection: ready at once.
        job->response.error = "refused: only http and https addresses are fetched";
        job->delivered = true;
        return Download(job, impl_);
    }
    impl_->start();
    {
        std::lock_guard lock(impl_->mutex);
        impl_->incoming.push_back(job);
    }
    impl_->wake();
    return Download(job, impl_);
}

void Web::update(World&) {
    std::vector<std::shared_ptr<Job>> done;
    {
        std::lock_guard lock(impl_->mutex);
        done.swap(impl_->finished);
    }
    // Checked again, because a job may be abandoned after the worker listed it.
    for (auto& job : done)
        if (!job->abandoned.load())
            job->delivered = true;
}

size_t Web::finishedCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->finishedCount;
}

// `count` is a running total: to await two more, pass finishedCount() + 2. Refused addresses add
// nothing to it, and update must still run before a routine sees its result.
void Web::waitForFinished(size_t count) const {
    std::unique_lock lock(impl_->mutex);
    impl_->finishedChanged.wait(lock, [&] { return impl_->finishedCount >= count; });
}

Web::Download::Download(std::shared_ptr<Job> job, std::weak_ptr<Impl> web)
    : job_(std::move(job)), web_(std::move(web)) {}

// Empties the source, so its destructor does not abandon the job.
Web::Download::Download(Download&& other) noexcept
    : job_(std::move(other.job_)), web_(std::move(other.web_)) {}

Web::Download::~Download() {
    if (!job_ || job_->delivered)
        return;
    // The routine ended first: the transfer is dropped and never delivered.
    job_->abandoned.store(true);
    if (auto web = web_.lock())
        web->wake();
}

bool Web::Download::await_ready() const noexcept {
    return job_->delivered;
}

// Leaves a condition on the promise instead of resuming from the worker. The lambda shares
// ownership of the job, so it does not depend on this Download.
void Web::Download::await_suspend(Routine::Handle h) const {
    h.promise().ready = [job = job_] { return job->delivered; };
}

// Moves the response out, so a Download yields it once.
WebResponse Web::Download::await_resume() {
    return std::move(job_->response);
}

} // namespace tg
