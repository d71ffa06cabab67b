#include "xfile_mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <new>

#include "kernel/plain_file.h"

namespace xfile {

namespace {

// The one mapping being read, for the bus-error handler; a second file open at the same
// time is read into memory instead.
std::atomic<uint8_t*> mappedStart{nullptr};
std::atomic<size_t> mappedSize{0};
std::atomic<bool> mappingCut{false};
uintptr_t pageSize = 4096;  // read before the handler is installed
struct sigaction previousBusHandler;

void onBusError(int signal, siginfo_t* info, void* context) {
    uint8_t* start = mappedStart.load();
    uint8_t* at = static_cast<uint8_t*>(info->si_addr);
    if (start && at >= start && at < start + mappedSize.load()) {
        // Zero pages over the rest of the mapping; the faulting read then goes on.
        uintptr_t page = reinterpret_cast<uintptr_t>(at) & ~(pageSize - 1);
        size_t rest = reinterpret_cast<uintptr_t>(start + mappedSize.load()) - page;
        if (mmap(reinterpret_cast<void*>(page), rest, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
            MAP_FAILED) {
            mappingCut.store(true);
            return;
        }
    }
    // Not ours: as it would have gone without this handler.
    if (previousBusHandler.sa_flags & SA_SIGINFO) {
        previousBusHandler.sa_sigaction(signal, info, context);
    } else if (previousBusHandler.sa_handler != SIG_IGN && previousBusHandler.sa_handler != SIG_DFL) {
        previousBusHandler.sa_handler(signal);
    } else {
        std::signal(SIGBUS, SIG_DFL);
        std::raise(SIGBUS);
    }
}

void watchForBusErrors() {
    static const bool installed = [] {
        pageSize = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
        struct sigaction action {};
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        return sigaction(SIGBUS, &action, &previousBusHandler) == 0;
    }();
    (void)installed;
}

}  // namespace

MappedFile::~MappedFile() { close(); }

bool MappedFile::cutShort() const { return mapped_ && mappingCut.load(); }

void MappedFile::close() {
    if (mapped_) {
        mappedStart.store(nullptr);
        munmap(const_cast<uint8_t*>(data_), size_);
    }
    read_.reset();
    data_ = nullptr;
    size_ = 0;
    mapped_ = false;
}

bool MappedFile::open(const char* hostPath) {
    close();
    int fd = plat::kernel::openPlainFile(hostPath, O_RDONLY);
    if (fd < 0) return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && st.st_size > 0;
    if (ok) {
        size_t size = size_t(st.st_size);
        // Populated up front: one call fills the page tables instead of a fault per page.
        void* view = mappedStart.load() ? MAP_FAILED : mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (view != MAP_FAILED) {
            watchForBusErrors();
            data_ = static_cast<const uint8_t*>(view);
            size_ = size;
            mapped_ = true;
            mappingCut.store(false);
            mappedSize.store(size);
            mappedStart.store(static_cast<uint8_t*>(view));
        } else {
            ok = readWhole(fd, size);
        }
    }
    ::close(fd);
    return ok;
}

bool MappedFile::readWhole(int fd, size_t size) {
    read_.reset(new (std::nothrow) uint8_t[size]);
    if (!read_) return false;
    if (!plat::kernel::readAll(fd, read_.get(), size)) {
        read_.reset();
        return false;
    }
    data_ = read_.get();
    size_ = size;
    return true;
}

}  // namespace xfile
