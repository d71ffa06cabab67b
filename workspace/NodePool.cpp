#include "NodePool.h"

#include <algorithm>
#include <utility>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NODE_POOL_POISONS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define NODE_POOL_POISONS 1
#endif
#if defined(NODE_POOL_POISONS)
#include <sanitizer/asan_interface.h>
#endif

namespace {

const size_t kNodesPerBlock = 256;
#if defined(NODE_POOL_POISONS)
// The sanitizer marks memory in granules of eight bytes: nodes start and end on them.
const size_t kGranule = 8;
#else
const size_t kGranule = 1;
#endif

size_t roundUp(size_t value, size_t multiple) { return (value + multiple - 1) / multiple * multiple; }

void poison(void* memory, size_t size) {
#if defined(NODE_POOL_POISONS)
    ASAN_POISON_MEMORY_REGION(memory, size);
#else
    (void)memory, (void)size;
#endif
}

void unpoison(void* memory, size_t size) {
#if defined(NODE_POOL_POISONS)
    ASAN_UNPOISON_MEMORY_REGION(memory, size);
#else
    (void)memory, (void)size;
#endif
}

}  // namespace

NodePool::NodePool(size_t size, size_t alignment)
    : nodeSize(roundUp(std::max(size, sizeof(FreeNode)), std::max({alignment, alignof(FreeNode), kGranule}))) {}

NodePool::~NodePool() {
    for (const std::unique_ptr<char[]>& block : blocks) unpoison(block.get(), nodeSize * kNodesPerBlock);
}

void* NodePool::take() {
    if (freeNodes) {
        FreeNode* node = freeNodes;
        unpoison(node, nodeSize);
        freeNodes = node->next;
        return node;
    }
    if (unusedNodes == 0) {
        // new char[] is aligned for any fundamental type, and nodeSize keeps
        // every node after the first as aligned as the node type needs.
        std::unique_ptr<char[]> block(new char[nodeSize * kNodesPerBlock]);
        blocks.push_back(std::move(block));
        unused = blocks.back().get();
        unusedNodes = kNodesPerBlock;
        poison(unused, nodeSize * kNodesPerBlock);
    }
    void* node = unused;
    unpoison(node, nodeSize);
    unused += nodeSize;
    --unusedNodes;
    return node;
}

void NodePool::giveBack(void* node) {
    if (!node) return;
    FreeNode* freed = static_cast<FreeNode*>(node);
    freed->next = freeNodes;
    freeNodes = freed;
    poison(freed, nodeSize);
}
