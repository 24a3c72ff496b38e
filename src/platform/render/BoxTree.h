// A bounding-volume tree over a table of boxes, for asking which of many boxes a view
// volume or a reach around a point may touch without testing every one of them.
#pragma once

#include <vector>

#include "platform/render/Bounds.h"

namespace platform {

class BoxTree {
 public:
  /// Builds the tree over `boxes` (copied in); queries report indices into that table.
  void build(const std::vector<Bounds>& boxes);
  void clear();
  size_t size() const { return size_; }

  /// How much of a node a query wants: none of it, some (look further down), or all.
  enum class Reach { None, Some, All };

  /// Calls visit(int index, bool all) for every box in a branch that
  /// mayTouch(const Bounds& node, float largest) does not turn away: `node` holds every
  /// box under it (a little larger, so rounding never shuts one out), `largest` is the
  /// length of the largest half-size under it. A node answered Reach::All hands over every
  /// box under it with `all` set, untested further. mayTouch must answer None only for a
  /// node holding no box the caller wants, and All only when it wants every one; the
  /// caller still tests each box handed over as Some. Indices come in no set order.
  template <class Test, class Visit>
  void query(Test&& mayTouch, Visit&& visit) const {
    if (nodes_.empty()) return;
    int stack[64];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
      const Node& n = nodes_[static_cast<size_t>(stack[--top])];
      const Reach reach = mayTouch(n.box, n.largest);
      if (reach == Reach::None) continue;
      if (reach == Reach::All || n.count > 0) {
        const bool all = reach == Reach::All;
        for (int i = n.begin; i < n.end; ++i) visit(order_[static_cast<size_t>(i)], all);
        continue;
      }
      stack[top++] = n.first;  // an inner node's children are first and first + 1
      stack[top++] = n.first + 1;
    }
  }

 private:
  struct Node {
    Bounds box;
    float largest = 0.0f;
    /// The entries of order_ under this node.
    int begin = 0, end = 0;
    /// An inner node's first child; `count` is 0 there and end - begin at a leaf.
    int first = 0;
    int count = 0;
  };
  int buildNode(int node, int begin, int end, const std::vector<Bounds>& boxes, int depth);

  std::vector<Node> nodes_;
  std::vector<int> order_;
  size_t size_ = 0;
};

}  // namespace platform
