#include "NodePool.h"

#include <algorithm>
#include <utility>

namespace {

const size_t kNodesPerBlock = 256;

size_t roundUp(size_t value, size_t multiple) { return (value + multiple - 1) / multiple * multiple; }

}  // namespace

NodePool::NodePool(size_t size, size_t alignment)
    : nodeSize(roundUp(std::max(size, sizeof(FreeNode)), std::max(alignment, alignof(FreeNode)))) {}

void* NodePool::take() {
    if (freeNodes) {
        FreeNode* node = freeNodes;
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
    }
    void* node = unused;
    unused += nodeSize;
    --unusedNodes;
    return node;
}

void NodePool::giveBack(void* node) {
    if (!node) return;
    FreeNode* freed = static_cast<FreeNode*>(node);
    freed->next = freeNodes;
    freeNodes = freed;
}
