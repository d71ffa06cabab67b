// The framework's growable array: fixed-size values copied in, or pointers
// that the array stores but does not own.
#pragma once
#include <windows.h>

enum ItemArrayKind { ValueItems = 0, PointerItems = 1 };

class CItemArray {
public:
    CItemArray(ItemArrayKind kind, UINT itemSize);
    ~CItemArray();
    CItemArray(const CItemArray&) = delete;
    CItemArray& operator=(const CItemArray&) = delete;

    HRESULT Add(const void* item);
    void Remove(UINT index);
    void* GetItem(UINT index);
    bool Contains(const void* item);
    UINT Count() const { return count; }
    UINT Capacity() const { return capacity; }
    UINT ItemSize() const { return itemSize; }
    void Clear() { count = 0; }

private:
    ItemArrayKind kind;
    BYTE* data;
    UINT itemSize;
    UINT count;
    UINT capacity;
};
