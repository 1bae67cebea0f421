#pragma once
// A small HTTP server for tests, on 127.0.0.1 and a port the system picks. It answers one
// connection at a time on its own thread with the reply the test set, records each request's
// target, and can hold a reply back until the test releases it (a server that does not answer).
// It sends exactly the headers it is given, plus Content-Length and Connection: close.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class LoopbackHttpServer {
public:
    struct Reply {
        int status = 200;
        std::string reason = "OK";
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        bool hold = false;  // wait for Release() before answering
    };

    LoopbackHttpServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener_ < 0 ||
            ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(listener_, 8) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackHttpServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        released_.notify_all();
        if (thread_.joinable()) thread_.join();
        if (listener_ >= 0) ::close(listener_);
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    bool Running() const { return port_ != 0; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

    void SetReply(Reply reply) {
        std::lock_guard lock(mutex_);
        reply_ = std::move(reply);
    }
    // The reply for targets that start with `prefix`, instead of the one of SetReply.
    void SetReplyFor(std::string prefix, Reply reply) {
        std::lock_guard lock(mutex_);
        byPrefix_.emplace_back(std::move(prefix), std::move(reply));
    }
    // Lets held replies go out.
    void Release() {
        {
            std::lock_guard lock(mutex_);
            hold_released_ = true;
        }
        released_.notify_all();
    }
    // The request targets ("/path?query") in arrival order.
    std::vector<std::string> Targets() const {
        std::lock_guard lock(mutex_);
        return targets_;
    }
    // Replies written out so far (held ones count once they are sent).
    int RepliesSent() const { return sent_.load(); }

private:
    void Serve() {
        for (;;) {
            {
                std::lock_guard lock(mutex_);
                if (stopping_) return;
            }
            pollfd waiting{listener_, POLLIN, 0};
            if (::poll(&waiting, 1, 20) <= 0) continue;
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            Answer(client);
            ::close(client);
        }
    }

    void Answer(int client) {
        std::string head;
        char buffer[4096];
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
            pollfd readable{client, POLLIN, 0};
            if (::poll(&readable, 1, 2000) <= 0) return;
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            head.append(buffer, static_cast<size_t>(n));
        }
        const size_t start = head.find(' ') + 1;
        Reply reply;
        {
            std::unique_lock lock(mutex_);
            targets_.push_back(head.substr(start, head.find(' ', start) - start));
            reply = reply_;
            for (const auto& [prefix, r] : byPrefix_)
                if (targets_.back().rfind(prefix, 0) == 0) reply = r;
            if (reply.hold) released_.wait(lock, [this] { return hold_released_ || stopping_; });
            if (stopping_ && !hold_released_ && reply.hold) return;
        }
        std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + reply.reason + "\r\n";
        for (const auto& [name, value] : reply.headers) out += name + ": " + value + "\r\n";
        out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
        out += "Connection: close\r\n\r\n" + reply.body;
        for (size_t done = 0; done < out.size();) {
            // The client may have gone away (a request given up on): no SIGPIPE for that.
            const ssize_t n = ::send(client, out.data() + done, out.size() - done, MSG_NOSIGNAL);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        ++sent_;
    }

    int listener_ = -1;
    unsigned short port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool stopping_ = false;
    bool hold_released_ = false;
    Reply reply_;
    std::vector<std::pair<std::string, Reply>> byPrefix_;
    std::vector<std::string> targets_;
    std::atomic<int> sent_{0};
};
