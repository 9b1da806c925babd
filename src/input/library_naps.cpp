// Allegro's Unix port waits in naps of one millisecond: its background
// thread looks at the X connection a thousand times a second (each look a
// round trip to the X server), and rest(1), on which vsync() loops under
// X11, is such a nap too. Every wake-up is a trip through the scheduler,
// and together they cost more of a core than the game itself. This file is
// linked into the programs (not into a library), so the game's own `select`
// comes before the C library's for Allegro's calls: exactly those naps (no
// descriptors, a 1 ms timeout, called from Allegro's code) are lengthened.
// The background thread then reads input 100 times a second, still four
// times a logic tick; a retrace wait on the main thread overshoots by at
// most 5 ms. Every other call goes through unchanged.
#include <dlfcn.h>
#include <link.h>
#include <pthread.h>
#include <sys/select.h>

#include <cstdint>
#include <cstring>

namespace {

using select_fn = int (*)(int, fd_set *, fd_set *, fd_set *, struct timeval *);

struct code_range {
    uintptr_t start = 0;
    uintptr_t end = 0;
};

// The address range of Allegro's executable code, found once.
int find_allegro(struct dl_phdr_info *info, size_t, void *data) {
    if (info->dlpi_name == nullptr || std::strstr(info->dlpi_name, "liballeg") == nullptr) return 0;
    auto *range = static_cast<code_range *>(data);
    for (int i = 0; i < info->dlpi_phnum; i++) {
        const ElfW(Phdr) &ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD || (ph.p_flags & PF_X) == 0) continue;
        range->start = info->dlpi_addr + ph.p_vaddr;
        range->end = range->start + ph.p_memsz;
        return 1;
    }
    return 0;
}

const code_range &allegro_code() {
    static const code_range range = [] {
        code_range r;
        dl_iterate_phdr(find_allegro, &r);
        return r;
    }();
    return range;
}

bool from_allegro(const void *caller) {
    auto at = reinterpret_cast<uintptr_t>(caller);
    const code_range &r = allegro_code();
    return at >= r.start && at < r.end;
}

// How long one of Allegro's naps lasts instead: on the main thread (the
// retrace wait), and on the library's own threads (input).
constexpr long MAIN_NAP_US = 5000;
constexpr long BACKGROUND_NAP_US = 10000;

// Static objects are made on the main thread, before main.
const pthread_t main_thread = pthread_self();

bool is_library_nap(int nfds, const fd_set *r, const fd_set *w, const fd_set *e,
                    const struct timeval *timeout) {
    return nfds == 0 && r == nullptr && w == nullptr && e == nullptr && timeout != nullptr &&
           timeout->tv_sec == 0 && timeout->tv_usec == 1000;
}

}  // namespace

extern "C" int select(int nfds, fd_set *r, fd_set *w, fd_set *e, struct timeval *timeout) {
    static const auto real = reinterpret_cast<select_fn>(dlsym(RTLD_NEXT, "select"));
    if (is_library_nap(nfds, r, w, e, timeout) && from_allegro(__builtin_return_address(0)))
        timeout->tv_usec = pthread_equal(pthread_self(), main_thread) ? MAIN_NAP_US : BACKGROUND_NAP_US;
    return real(nfds, r, w, e, timeout);
}
