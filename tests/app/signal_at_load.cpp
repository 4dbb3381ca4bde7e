// An audit module for the dynamic loader (LD_AUDIT): as the loader opens Qt Core,
// the process is sent the signal numbered in VOSTAL_AUDIT_SIGNAL, as a logout or a
// Ctrl+C may come while the game's libraries are still loading. The file named in
// VOSTAL_AUDIT_MARK is created then, so a test knows the signal was sent.
#include <link.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

extern "C" unsigned int la_version(unsigned int /*version*/)
{
    return LAV_CURRENT;
}

extern "C" unsigned int la_objopen(struct link_map* map, Lmid_t /*namespace*/, uintptr_t* /*cookie*/)
{
    static bool sent = false;
    const char* number = std::getenv("VOSTAL_AUDIT_SIGNAL");
    if (sent || !number || !map->l_name || !std::strstr(map->l_name, "libQt6Core.so"))
        return 0;
    sent = true;
    if (const char* mark = std::getenv("VOSTAL_AUDIT_MARK")) {
        const int fd = ::open(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0)
            ::close(fd);
    }
    ::kill(::getpid(), std::atoi(number));
    return 0;
}
