// rollway-static-reply: the ceiling of the load figures. The reference servers' own listener (same
// HTTP library, same limits and thread pool) answering {"result":0} to every GET and POST without
// reading a store.
//   rollway-static-reply <port>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "server/HttpListener.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: rollway-static-reply <port>\n");
        return 2;
    }
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    rollway::server::HttpListener listener;
    const auto reply = [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"result":0})", "application/json");
    };
    listener.server.Get(".*", reply);
    listener.server.Post(".*", reply);
    if (!listener.Start(std::atoi(argv[1]), "static reply", rollway::server::Limits{}, nullptr)) {
        return 1;
    }
    int signal = 0;
    sigwait(&stop, &signal);
    listener.Stop();
    return 0;
}
