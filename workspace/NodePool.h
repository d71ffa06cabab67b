// Nodes of one size taken from blocks and given back to a free list, never to
// the system: a pane's point list of a large mesh is emptied and filled again
// on every open, and this keeps that from paying for fresh memory each time.
// One thread only, as the panes are. Under AddressSanitizer a node is
// unaddressable from when it is given back until it is taken again, and the
// blocks' nodes not yet taken likewise, so a node used after it was freed is
// caught as with the system's allocator.
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

class NodePool {
public:
    NodePool(size_t size, size_t alignment);
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;
    ~NodePool();

    void* take();
    void giveBack(void* node);

private:
    struct FreeNode {
        FreeNode* next;
    };
    size_t nodeSize;
    FreeNode* freeNodes = nullptr;
    char* unused = nullptr;  // the rest of the newest block
    size_t unusedNodes = 0;
    std::vector<std::unique_ptr<char[]>> blocks;
};

// A list allocator drawing single nodes from one pool per node type.
template <class T>
class PooledAllocator {
    static_assert(alignof(T) <= alignof(std::max_align_t), "the pool's blocks are aligned for fundamental types only");

public:
    using value_type = T;

    PooledAllocator() = default;
    template <class U>
    PooledAllocator(const PooledAllocator<U>&) {}

    T* allocate(size_t n) {
        if (n != 1) return std::allocator<T>().allocate(n);
        return static_cast<T*>(pool().take());
    }
    void deallocate(T* node, size_t n) {
        if (n != 1) return std::allocator<T>().deallocate(node, n);
        pool().giveBack(node);
    }

    template <class U>
    bool operator==(const PooledAllocator<U>&) const { return true; }
    template <class U>
    bool operator!=(const PooledAllocator<U>&) const { return false; }

private:
    // Never destroyed: lists of static objects give their nodes back at exit.
    static NodePool& pool() {
        static NodePool* const shared = new NodePool(sizeof(T), alignof(T));
        return *shared;
    }
};
