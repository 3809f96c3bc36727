#pragma once
// A component's link to the state the physics world keeps for it. A copy of the component
// (instantiate of a template) starts unlinked: the world makes its own state when it joins.

namespace uptilt::detail {

template <class T>
class StatePtr {
 public:
  StatePtr() = default;
  StatePtr(const StatePtr&) {}
  StatePtr& operator=(const StatePtr&) { return *this; }

  T* get() const { return ptr_; }
  void set(T* ptr) { ptr_ = ptr; }
  explicit operator bool() const { return ptr_ != nullptr; }
  T* operator->() const { return ptr_; }

 private:
  T* ptr_ = nullptr;
};

}  // namespace uptilt::detail
