// Loopback HTTP server: one thread accepts, one thread a connection.
#include "support/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace tg::test {

namespace {

// Serves canned replies over plain sockets. The accept loop starts a thread for each connection,
// which reads one request, looks up its path, waits if the reply is held, sends it and closes. The
// test's thread and the connection threads share routes, request counts and released paths under
// mutex_, and changed_ wakes waiters in both directions. Sending stops quietly when the client has
// gone, and MSG_NOSIGNAL keeps that from raising SIGPIPE.
void sendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += static_cast<size_t>(n);
    }
}

std::string reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    default:
        return "Status";
    }
}

} // namespace

LoopbackServer::LoopbackServer() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listenFd_ < 0 || ::pipe(wakeFds_) != 0)
        throw std::runtime_error("loopback server: no socket");
    int yes = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free one, which getsockname then reports for url().
    addr.sin_port = 0;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 16) != 0)
        throw std::runtime_error("loopback server: cannot listen");
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

LoopbackServer::~LoopbackServer() {
    {
        // Set under the mutex, so a held connection cannot miss it between its check and its
        // sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    // The accept loop sleeps in poll with no timeout, and this byte wakes it to return.
    char c = 0;
    (void)!::write(wakeFds_[1], &c, 1);
    // Only the accept loop adds to connections_, so it must end before the list is walked.
    acceptor_.join();
    for (auto& t : connections_)
        t.join();
    ::close(listenFd_);
    ::close(wakeFds_[0]);
    ::close(wakeFds_[1]);
}

void LoopbackServer::route(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(reply);
}

std::string LoopbackServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackServer::waitForRequest(const std::string& path, int count) {
    std::unique_lock lock(mutex_);
    // A path not yet asked for counts as zero.
    changed_.wait(lock, [&] { return requests_[path] >= count; });
}

void LoopbackServer::release(const std::string& path) {
    {
        std::lock_guard lock(mutex_);
        // The path stays released, so later requests for it are not held either.
        released_.insert(path);
    }
    changed_.notify_all();
}

void LoopbackServer::acceptLoop() {
    for (;;) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0)
            continue;
        if (fds[1].revents)
            return;
        int fd = ::accept(listenFd_, nullptr, nullptr);
        if (fd < 0)
            continue;
        connections_.emplace_back([this, fd] { serve(fd); });
    }
}

void LoopbackServer::serve(int fd) {
    std::string request;
    char buf[4096];
    // The headers may arrive in several pieces, so reading goes on until the blank line that ends
    // them.
    while (request.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) {
            ::close(fd);
            return;
        }
        request.append(buf, static_cast<size_t>(n));
    }
    // In "GET /a HTTP/1.1" the first space is at 3 and the next at 6, so the path is the two
    // characters from 4.
    size_t start = request.find(' ') + 1;
    std::string path = request.substr(start, request.find(' ', start) - start);

    Reply reply;
    {
        std::unique_lock lock(mutex_);
        auto it = routes_.find(path);
        reply = it != routes_.end() ? it->second : Reply{404, "not here"};
        // Counted before the hold, so waitForRequest can return while the reply is still waiting.
        ++requests_[path];
        changed_.notify_all();
        if (reply.held)
            changed_.wait(lock, [&] { return stopping_ || released_.count(path) > 0; });
    }
    std::string head =
        "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) + "\r\n";
    if (!reply.location.empty())
        head += "Location: " + reply.location + "\r\n";
    if (reply.announceLength)
        head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    sendAll(fd, head);
    sendAll(fd, reply.body);
    ::close(fd);
}

} // namespace tg::test
