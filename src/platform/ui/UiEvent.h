// UiEvent: a list of listeners that a widget calls when something happens to it.
#pragma once

#include <functional>
#include <vector>

namespace tt {

template <class... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener f) { listeners_.push_back(std::move(f)); }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    // Calls every listener in the order added. A listener may add or remove listeners; the
    // change applies from the next call.
    void Invoke(Args... args) const {
        if (listeners_.empty()) return;
        auto copy = listeners_;
        for (auto& f : copy) f(args...);
    }

  private:
    std::vector<Listener> listeners_;
};

}  // namespace tt
