// Object: the base of scene objects and components, and Ref<T>, the handle everyone else holds.
//
// A Ref never dangles: it tests false once its object is destroyed (from the moment Destroy is
// called, although the memory lives until the end of the step or frame) or freed.
#pragma once

#include <cassert>
#include <memory>

namespace tt {

class Object {
  public:
    Object() : life_(std::make_shared<char>(0)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    bool IsDestroyed() const { return destroyed_; }  // Destroy was called on it or an ancestor
    std::weak_ptr<const char> LifeToken() const { return life_; }

  protected:
    friend class Scene;
    bool destroyed_ = false;

  private:
    std::shared_ptr<const char> life_;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) life_ = p->LifeToken();
    }
    Ref(T& p) : Ref(&p) {}
    template <class U>
    Ref(const Ref<U>& other) : ptr_(other.Raw()), life_(other.Token()) {}

    // The object, or nullptr when it is missing (never set, destroyed or freed).
    T* Get() const { return (ptr_ && !life_.expired() && !ptr_->IsDestroyed()) ? ptr_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        assert(Get() && "use of a missing object");
        return ptr_;
    }
    T& operator*() const { return *operator->(); }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    void Reset() { *this = Ref(); }

    T* Raw() const { return ptr_; }  // for conversions only; may dangle
    const std::weak_ptr<const char>& Token() const { return life_; }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<const char> life_;
};

}  // namespace tt
