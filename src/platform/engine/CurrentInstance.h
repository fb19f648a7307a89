#pragma once
// The instance of a class that game code reaches without a handle (the engine, its scheduler,
// tweener and pool). A new one becomes current; when the current one goes, the one current
// before it comes back. Tools keep several engines alive and close them in any order, so an
// instance that goes first hands its predecessor on to whoever came after it: nobody is ever
// given back an instance that is already destroyed. Each thread has its own current instance,
// so that games on different threads (the agents' boards) never reach each other's.

#include <algorithm>
#include <vector>

namespace sh {

template <class T>
class CurrentInstance {
 public:
  static T* Get() { return current_; }
  static void Set(T* instance) { current_ = instance; }

  // On construction: `instance` becomes current.
  static void Add(T* instance) {
    Live().push_back({instance, current_});
    current_ = instance;
  }

  // On destruction: if `instance` is current, the one before it (still alive) comes back.
  static void Remove(T* instance) {
    std::vector<Entry>& live = Live();
    auto it = std::find_if(live.begin(), live.end(),
                           [instance](const Entry& e) { return e.instance == instance; });
    if (it == live.end()) return;
    T* before = it->before;
    live.erase(it);
    for (Entry& e : live)
      if (e.before == instance) e.before = before;
    // With nothing before it, the newest one left takes over rather than nobody.
    if (current_ == instance)
      current_ = before ? before : live.empty() ? nullptr : live.back().instance;
  }

 private:
  struct Entry {
    T* instance;
    T* before;
  };
  static std::vector<Entry>& Live() {
    static thread_local std::vector<Entry> live;
    return live;
  }
  static inline thread_local T* current_ = nullptr;
};

}  // namespace sh
