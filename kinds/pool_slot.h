#pragma once
// One slot of a fixed pool of one class family: room for the family's
// largest class, the object built in that room and destroyed when the slot
// is emptied or goes away. Effects and projectiles come and go every few
// frames, and this way none of them asks the heap for memory. The slot reads
// like the owning pointer it replaces (get, reset, ->, *, == nullptr).
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

template <typename Base, std::size_t Bytes, std::size_t Align = alignof(Base)>
class PoolSlot {
    static_assert(std::has_virtual_destructor_v<Base>, "the slot destroys what it holds through the base");
    static_assert(Bytes >= sizeof(Base) && Align >= alignof(Base));

  public:
    // Whether a class can live in the slot.
    template <typename T>
    static constexpr bool fits = std::is_base_of_v<Base, T> && sizeof(T) <= Bytes && alignof(T) <= Align;

    PoolSlot() = default;
    ~PoolSlot() { reset(); }
    // The object may be pointed at from elsewhere; it never moves.
    PoolSlot(const PoolSlot&) = delete;
    PoolSlot& operator=(const PoolSlot&) = delete;

    // Destroys what the slot held, then builds a T in its room. Should T's
    // constructor throw, the slot is left empty.
    template <typename T, typename... Args>
    T& emplace(Args&&... args) {
        static_assert(fits<T>, "the slot is too small or too loosely aligned for this class");
        reset();
        T* made = ::new (static_cast<void*>(room_)) T(std::forward<Args>(args)...);
        object_ = made;
        return *made;
    }

    // Empty first, then destroyed, so the slot never names a dying object.
    void reset() noexcept {
        if (Base* held = std::exchange(object_, nullptr)) held->~Base();
    }

    Base* get() const noexcept { return object_; }
    Base& operator*() const noexcept { return *object_; }
    Base* operator->() const noexcept { return object_; }
    explicit operator bool() const noexcept { return object_ != nullptr; }
    bool operator==(std::nullptr_t) const noexcept { return object_ == nullptr; }

  private:
    alignas(Align) std::byte room_[Bytes];
    Base* object_ = nullptr;
};
