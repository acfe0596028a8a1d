// Web client: `WebResponse r = co_await web.get(url);` in a routine, resumed on the main thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/routine.h"
#include "platform/core/system.h"

namespace tg {

struct WebResponse {
    bool ok = false;
    long status = 0; // the HTTP status, 0 when none arrived
    std::vector<uint8_t> body;
    std::string error; // why it failed, for a log line
};

// Transfers run on a worker thread; each frame the finished ones are handed to their routines.
// A download whose routine ended (its object destroyed or switched off) is abandoned.
class Web : public System {
public:
    static constexpr size_t kMaxBytes = 16u << 20;
    static constexpr long kConnectSeconds = 10;
    static constexpr long kTotalSeconds = 60;

    Web();
    ~Web() override;
    Web(const Web&) = delete;
    Web& operator=(const Web&) = delete;

    class Download;
    // Only http and https addresses are fetched, redirects included; TLS is verified.
    Download get(const std::string& url);

    void update(World&) override;

    // Transfers the worker has finished so far, and a wait for the next ones: tests act on
    // this report instead of a clock.
    size_t finishedCount() const;
    void waitForFinished(size_t count) const;

    struct Job;
    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
};

class Web::Download {
public:
    Download(std::shared_ptr<Job> job, std::weak_ptr<Impl> web);
    Download(Download&& other) noexcept;
    Download& operator=(Download&&) = delete;
    ~Download();

    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle h) const;
    WebResponse await_resume();

private:
    std::shared_ptr<Job> job_;
    std::weak_ptr<Impl> web_;
};

} // namespace tg
