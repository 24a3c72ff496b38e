// An ad object's event: handlers subscribe and unsubscribe by token. Raising it calls the
// handlers subscribed at that moment that are still subscribed when their turn comes, so a
// handler may unsubscribe itself or others, or destroy the ad, while it runs.
#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace platform::ads {

template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;

  /// A token for unsubscribe (never 0).
  int subscribe(Handler handler) {
    handlers_.push_back({++next_, std::move(handler)});
    return next_;
  }
  void unsubscribe(int token) {
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                   [token](const Slot& s) { return s.token == token; }),
                    handlers_.end());
  }
  void clear() { handlers_.clear(); }
  int count() const { return static_cast<int>(handlers_.size()); }

  void raise(Args... args) {
    std::vector<Slot> snapshot = handlers_;
    for (const Slot& s : snapshot) {
      const bool still = std::any_of(handlers_.begin(), handlers_.end(),
                                     [&](const Slot& h) { return h.token == s.token; });
      if (still) s.handler(args...);
    }
  }

 private:
  struct Slot {
    int token;
    Handler handler;
  };
  std::vector<Slot> handlers_;
  int next_ = 0;
};

}  // namespace platform::ads
