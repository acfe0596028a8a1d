// A small HTTP server on 127.0.0.1 for the web client's tests: canned replies, some held back.
#pragma once
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tg::test {

class LoopbackServer {
public:
    struct Reply {
        // Positional, so a route reads as {status, body} with the rest left as they usually are.
        Reply(int status = 200, std::string body = {}, std::string location = {}, bool held = false,
              bool announceLength = true)
            : status(status), body(std::move(body)), location(std::move(location)), held(held),
              announceLength(announceLength) {}
        int status;
        std::string body;
        std::string location; // sent as a redirect target when set
        bool held;            // sent only once the test releases it
        bool announceLength;  // false: no Content-Length, the end is the connection's close
    };

    // Listens on an ephemeral port of the loopback address only.
    LoopbackServer();
    ~LoopbackServer();

    void route(const std::string& path, Reply reply);
    std::string url(const std::string& path) const;

    // Blocks until a request for `path` has arrived `count` times in all.
    void waitForRequest(const std::string& path, int count = 1);
    // Lets the held replies of `path` go.
    void release(const std::string& path);

private:
    void acceptLoop();
    void serve(int fd);

    int listenFd_ = -1;
    int wakeFds_[2] = {-1, -1};
    int port_ = 0;
    std::thread acceptor_;
    std::vector<std::thread> connections_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, Reply> routes_;
    std::map<std::string, int> requests_;
    std::set<std::string> released_;
    bool stopping_ = false;
};

} // namespace tg::test
