#include "ItemArray.h"

#include <cstdlib>
#include <cstring>

CItemArray::CItemArray(ItemArrayKind kind, UINT itemSize)
    : kind(kind),
      data(nullptr),
      itemSize(kind == PointerItems ? static_cast<UINT>(sizeof(void*)) : itemSize),
      count(0),
      capacity(0) {}

CItemArray::~CItemArray() { free(data); }

HRESULT CItemArray::Add(const void* item) {
    if (itemSize == 0) return E_FAIL;
    if (data == nullptr || count + 1 > capacity) {
        const UINT newCapacity = capacity == 0 ? 16 : capacity * 2;
        if (newCapacity <= capacity || static_cast<size_t>(newCapacity) > SIZE_MAX / itemSize) return E_OUTOFMEMORY;
        BYTE* grown = static_cast<BYTE*>(malloc(static_cast<size_t>(newCapacity) * itemSize));
        if (grown == nullptr) return E_OUTOFMEMORY;
        if (data != nullptr) memcpy(grown, data, static_cast<size_t>(count) * itemSize);
        free(data);
        data = grown;
        capacity = newCapacity;
    }
    BYTE* slot = data + static_cast<size_t>(count) * itemSize;
    if (kind == PointerItems)
        memcpy(slot, &item, sizeof(void*));
    else
        memcpy(slot, item, itemSize);
    ++count;
    return S_OK;
}

void CItemArray::Remove(UINT index) {
    if (index >= count) return;
    BYTE* slot = data + static_cast<size_t>(index) * itemSize;
    memmove(slot, slot + itemSize, static_cast<size_t>(count - index - 1) * itemSize);
    --count;
}

void* CItemArray::GetItem(UINT index) {
    if (index >= count) return nullptr;
    BYTE* slot = data + static_cast<size_t>(index) * itemSize;
    if (kind == PointerItems) {
        void* pointer;
        memcpy(&pointer, slot, sizeof(void*));
        return pointer;
    }
    return slot;
}

bool CItemArray::Contains(const void* item) {
    for (UINT i = 0; i < count; ++i) {
        const BYTE* slot = data + static_cast<size_t>(i) * itemSize;
        if (kind == PointerItems) {
            const void* pointer;
            memcpy(&pointer, slot, sizeof(void*));
            if (pointer == item) return true;
        } else if (memcmp(slot, item, itemSize) == 0) {
            return true;
        }
    }
    return false;
}
