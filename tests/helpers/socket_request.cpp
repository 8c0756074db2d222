// Sends one request line to a local socket and prints the answer: the tests'
// stand-in for a client that knows the path, whoever runs it.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: socket_request PATH LINE\n");
        return 2;
    }
    // A server that cuts the connection off must not kill the client.
    std::signal(SIGPIPE, SIG_IGN);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, argv[1], sizeof address.sun_path - 1);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        std::perror("connect");
        return 3;
    }
    // Connected: whatever follows, the answer (none when cut off) is printed.
    const size_t length = std::strlen(argv[2]);
    if (::write(fd, argv[2], length) != ssize_t(length) || ::write(fd, "\n", 1) != 1)
        return 0;
    char answer[256];
    const ssize_t got = ::read(fd, answer, sizeof answer - 1);
    std::printf("%.*s", got > 0 ? int(got) : 0, answer);
    ::close(fd);
    return 0;
}
