// Global and local memory blocks: fixed blocks are their own pointers, movable
// ones are handles with a lock count.
#include <cstdlib>
#include <cstring>
#include <map>

#include "core/handles.h"
#include "windows.h"

using namespace plat;

namespace {

struct Block {
    void* data = nullptr;
    SIZE_T size = 0;
    UINT flags = 0;
    UINT locks = 0;
};

// The platform's blocks can never exceed the 32-bit address space.
constexpr SIZE_T kLargestBlock = 0x7FFFFFFF;

HandleTable<Block>& movable() {
    static HandleTable<Block> table(HandleKind::GlobalMemory);
    return table;
}
std::map<void*, SIZE_T>& fixedBlocks() {
    static std::map<void*, SIZE_T> blocks;
    return blocks;
}

void* allocate(SIZE_T bytes, bool zero) {
    if (bytes > kLargestBlock) return nullptr;
    void* p = zero ? calloc(bytes ? bytes : 1, 1) : malloc(bytes ? bytes : 1);
    return p;
}

}  // namespace

HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes) {
    bool zero = flags & GMEM_ZEROINIT;
    if (!(flags & GMEM_MOVEABLE)) {
        void* p = allocate(bytes, zero);
        if (!p) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        fixedBlocks()[p] = bytes;
        return p;
    }
    auto block = std::make_unique<Block>();
    block->flags = flags;
    block->size = bytes;
    if (bytes) {  // a movable block of size 0 starts out discarded
        block->data = allocate(bytes, zero);
        if (!block->data) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
    }
    return handleFromValue<HGLOBAL>(movable().add(std::move(block)));
}

LPVOID WINAPI GlobalLock(HGLOBAL memory) {
    if (fixedBlocks().count(memory)) return memory;
    Block* b = movable().get(memory);
    if (!b) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (!b->data) {
        SetLastError(ERROR_DISCARDED);
        return nullptr;
    }
    if (b->locks < GMEM_LOCKCOUNT) ++b->locks;
    return b->data;
}

BOOL WINAPI GlobalUnlock(HGLOBAL memory) {
    if (fixedBlocks().count(memory)) {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    Block* b = movable().get(memory);
    if (!b) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (b->locks == 0) {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    if (--b->locks) return TRUE;
    SetLastError(NO_ERROR);
    return FALSE;
}

HGLOBAL WINAPI GlobalFree(HGLOBAL memory) {
    if (!memory) return nullptr;
    auto fixed = fixedBlocks().find(memory);
    if (fixed != fixedBlocks().end()) {
        free(memory);
        fixedBlocks().erase(fixed);
        return nullptr;
    }
    auto b = movable().remove(memory);
    if (!b) {
        SetLastError(ERROR_INVALID_HANDLE);
        return memory;
    }
    free(b->data);
    return nullptr;
}

SIZE_T WINAPI GlobalSize(HGLOBAL memory) {
    auto fixed = fixedBlocks().find(memory);
    if (fixed != fixedBlocks().end()) return fixed->second;
    Block* b = movable().get(memory);
    if (!b) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return b->data ? b->size : 0;
}

UINT WINAPI GlobalFlags(HGLOBAL memory) {
    if (fixedBlocks().count(memory)) return 0;
    Block* b = movable().get(memory);
    if (!b) {
        SetLastError(ERROR_INVALID_HANDLE);
        return GMEM_INVALID_HANDLE;
    }
    return b->locks | (b->data ? 0 : GMEM_DISCARDED);
}

HGLOBAL WINAPI GlobalHandle(LPCVOID memory) {
    void* p = const_cast<void*>(memory);
    if (fixedBlocks().count(p)) return p;
    HGLOBAL found = nullptr;
    movable().forEach([&](uint32_t value, Block& b) {
        if (b.data == memory) found = handleFromValue<HGLOBAL>(value);
    });
    if (!found) SetLastError(ERROR_INVALID_HANDLE);
    return found;
}

HGLOBAL WINAPI GlobalReAlloc(HGLOBAL memory, SIZE_T bytes, UINT flags) {
    bool zero = flags & GMEM_ZEROINIT;
    auto fixed = fixedBlocks().find(memory);
    if (fixed != fixedBlocks().end()) {
        SIZE_T old = fixed->second;
        if (bytes > kLargestBlock) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        void* p = realloc(memory, bytes ? bytes : 1);
        if (!p) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        if (zero && bytes > old) memset(static_cast<char*>(p) + old, 0, bytes - old);
        // The old address is gone with realloc: drop its entry by position.
        fixedBlocks().erase(fixed);
        fixedBlocks()[p] = bytes;
        return p;
    }
    Block* b = movable().get(memory);
    if (!b) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (flags & GMEM_MODIFY) {
        b->flags = (b->flags & ~GMEM_DISCARDABLE) | (flags & GMEM_DISCARDABLE);
        return memory;
    }
    if (bytes > kLargestBlock) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    void* p = realloc(b->data, bytes ? bytes : 1);
    if (!p) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (zero && bytes > b->size) memset(static_cast<char*>(p) + (b->data ? b->size : 0), 0, bytes - (b->data ? b->size : 0));
    b->data = p;
    b->size = bytes;
    return memory;
}

VOID WINAPI GlobalMemoryStatus(LPMEMORYSTATUS status) {
    if (!status) return;
    *status = MEMORYSTATUS{};
    status->dwLength = sizeof(MEMORYSTATUS);
    status->dwTotalPhys = status->dwAvailPhys = 0x7FFFFFFF;
    status->dwTotalVirtual = status->dwAvailVirtual = 0x7FFFFFFF;
    status->dwTotalPageFile = status->dwAvailPageFile = 0x7FFFFFFF;
}

HLOCAL WINAPI LocalAlloc(UINT flags, SIZE_T bytes) { return GlobalAlloc(flags, bytes); }
HLOCAL WINAPI LocalFree(HLOCAL memory) { return GlobalFree(memory); }
