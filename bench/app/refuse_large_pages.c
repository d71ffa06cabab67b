/* Preloaded into the program by bench_program_end_to_end for its figures beside the program as
 * built: every request for transparent huge pages (madvise MADV_HUGEPAGE) is refused as by a
 * system that offers none, whoever makes it; any other advice goes to the system. */
#define _GNU_SOURCE
#include <errno.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

int madvise(void* address, size_t length, int advice) {
    if (advice == MADV_HUGEPAGE) {
        errno = EINVAL;
        return -1;
    }
    return (int)syscall(SYS_madvise, address, length, advice);
}
