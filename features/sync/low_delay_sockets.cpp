// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/sync/low_delay_sockets.h"

#include <cerrno>
#include <dlfcn.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace quillery {

void useLowDelaySockets()
{
}

} // namespace quillery

namespace {

using ConnectFunction = int (*)(int, const sockaddr *, socklen_t);

ConnectFunction realConnect()
{
    static const auto real = reinterpret_cast<ConnectFunction>(dlsym(RTLD_NEXT, "connect"));
    return real;
}

bool isTcp(int fd, const sockaddr *address)
{
    if (!address || (address->sa_family != AF_INET && address->sa_family != AF_INET6))
        return false;
    int type = 0;
    socklen_t length = sizeof type;
    return getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) == 0 && type == SOCK_STREAM;
}

} // namespace

// Found before the C library's own by every library of the program, Qt's
// among them. Only the option is added; the call itself is the C library's.
extern "C" __attribute__((visibility("default"))) int connect(int fd, const sockaddr *address, socklen_t length)
{
    if (isTcp(fd, address)) {
        const int on = 1;
        // A socket that refuses the option connects all the same.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    const ConnectFunction real = realConnect();
    if (!real) {
        errno = ENOSYS;
        return -1;
    }
    return real(fd, address, length);
}
