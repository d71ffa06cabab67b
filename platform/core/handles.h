// Handle values of the layer: small, 32-bit, never reused during a run.
// A value carries its kind in bits 24..30 and a serial number below that, so a
// stale or foreign handle is recognised and rejected in one place.
#pragma once
#include <cstdint>
#include <map>
#include <memory>

namespace plat {

enum class HandleKind : uint32_t {
    Window = 0x01,
    Instance = 0x02,
    Menu = 0x03,
    Icon = 0x04,  // icons and cursors
    Accel = 0x05,
    GlobalMemory = 0x06,
    File = 0x07,
    RegistryKey = 0x08,
    DeviceContext = 0x10,
    Pen = 0x11,
    Brush = 0x12,
    Font = 0x13,
    Bitmap = 0x14,
    Region = 0x15,
    Palette = 0x16,
};

constexpr uint32_t kSerialBits = 24;
constexpr uint32_t kSerialMask = (1u << kSerialBits) - 1;

inline HandleKind handleKindOf(uint32_t value) { return static_cast<HandleKind>((value >> kSerialBits) & 0x7f); }
inline uint32_t handleValue(const void* h) {
    auto v = reinterpret_cast<uintptr_t>(h);
    return v > 0x7fffffffu ? 0 : static_cast<uint32_t>(v);
}
template <class H>
inline H handleFromValue(uint32_t value) {
    return reinterpret_cast<H>(static_cast<uintptr_t>(value));
}

// Owns the objects of one kind, keyed by handle value.
template <class T>
class HandleTable {
public:
    explicit HandleTable(HandleKind kind) : kind_(kind) {}

    uint32_t add(std::unique_ptr<T> object) {
        if (next_ > kSerialMask) return 0;
        uint32_t value = (static_cast<uint32_t>(kind_) << kSerialBits) | next_++;
        items_[value] = std::move(object);
        return value;
    }
    T* get(uint32_t value) const {
        auto it = items_.find(value);
        return it == items_.end() ? nullptr : it->second.get();
    }
    T* get(const void* handle) const { return get(handleValue(handle)); }
    std::unique_ptr<T> remove(uint32_t value) {
        auto it = items_.find(value);
        if (it == items_.end()) return nullptr;
        auto object = std::move(it->second);
        items_.erase(it);
        return object;
    }
    std::unique_ptr<T> remove(const void* handle) { return remove(handleValue(handle)); }
    // Visits live objects in creation order.
    template <class F>
    void forEach(F&& visit) const {
        for (auto& [value, object] : items_) visit(value, *object);
    }
    size_t size() const { return items_.size(); }
    HandleKind kind() const { return kind_; }

private:
    HandleKind kind_;
    uint32_t next_ = 1;
    std::map<uint32_t, std::unique_ptr<T>> items_;
};

}  // namespace plat
