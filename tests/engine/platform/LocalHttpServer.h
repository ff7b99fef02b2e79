/*
 * The constructor opens a listening socket on a free port and starts one thread, which handles
 * connections one after another until the destructor stops and joins it. The test and that thread
 * share the recorded lines under a mutex and the stop flag as an atomic. The port is set before
 * the thread starts and does not change afterwards.
 */
#pragma once
// A one-purpose HTTP server on 127.0.0.1 for probe tests: answers every
// request with a fixed status, or accepts and never answers (to force a
// time-out). Records the request lines it received.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class LocalHttpServer {
public:
    // status 0: never answer.
    explicit LocalHttpServer(int status) : status_(status) {
        listen_ = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, which getsockname reads back for url().
        addr.sin_port = 0;
        bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        listen(listen_, 8);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LocalHttpServer() {
        stop_ = true;
        // Joined before anything is closed, because the thread uses listen_ and held_ without a
        // lock. Its polls wait at most 20 ms, so it soon sees the stop flag.
        thread_.join();
        for (int fd : held_) close(fd);
        close(listen_);
    }
    std::string url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::vector<std::string> requestLines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    void Serve() {
        while (!stop_) {
            pollfd p{listen_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            const int fd = accept(listen_, nullptr, nullptr);
            if (fd < 0) continue;
            std::string request;
            char buf[1024];
            // The headers may arrive in several pieces, so reading goes on until the blank line
            // that ends them.
            while (request.find("\r\n\r\n") == std::string::npos && !stop_) {
                pollfd r{fd, POLLIN, 0};
                if (poll(&r, 1, 20) <= 0) continue;
                const ssize_t n = read(fd, buf, sizeof buf);
                if (n <= 0) break;
                request.append(buf, size_t(n));
            }
            {
                // Recorded before the reply is written, so a client that has its answer will find
                // its line here.
                std::lock_guard lock(mutex_);
                lines_.push_back(request.substr(0, request.find("\r\n")));
            }
            if (status_ == 0) {
                held_.push_back(fd);  // silence until the server goes away
                continue;
            }
            const std::string reply = "HTTP/1.1 " + std::to_string(status_) + " " +
                                      (status_ == 200 ? "OK" : "Not Found") +
                                      "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            ssize_t ignored = write(fd, reply.data(), reply.size());
            (void)ignored;
            close(fd);
        }
    }

    int status_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::vector<int> held_;
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace testsupport
