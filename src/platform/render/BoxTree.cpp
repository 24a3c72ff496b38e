#include "platform/render/BoxTree.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace platform {

namespace {

constexpr int kLeafSize = 4;
/// Deep enough for any table a scene holds with leaves of four; the query's stack fits it.
constexpr int kMaxDepth = 48;

float axisOf(Vec3 v, int axis) {
  return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

}  // namespace

void BoxTree::clear() {
  nodes_.clear();
  order_.clear();
  size_ = 0;
}

void BoxTree::build(const std::vector<Bounds>& boxes) {
  clear();
  size_ = boxes.size();
  if (boxes.empty()) return;
  order_.resize(boxes.size());
  std::iota(order_.begin(), order_.end(), 0);
  nodes_.reserve(2 * boxes.size() / kLeafSize + 2);
  nodes_.emplace_back();
  buildNode(0, 0, static_cast<int>(boxes.size()), boxes, 0);
}

int BoxTree::buildNode(int node, int begin, int end, const std::vector<Bounds>& boxes, int depth) {
  Vec3 lo = boxes[static_cast<size_t>(order_[static_cast<size_t>(begin)])].min();
  Vec3 hi = boxes[static_cast<size_t>(order_[static_cast<size_t>(begin)])].max();
  Vec3 clo = boxes[static_cast<size_t>(order_[static_cast<size_t>(begin)])].center, chi = clo;
  float largest = 0.0f;
  for (int i = begin; i < end; ++i) {
    const Bounds& b = boxes[static_cast<size_t>(order_[static_cast<size_t>(i)])];
    lo = Vec3::min(lo, b.min());
    hi = Vec3::max(hi, b.max());
    clo = Vec3::min(clo, b.center);
    chi = Vec3::max(chi, b.center);
    largest = std::max(largest, b.extents.length());
  }
  // A margin for rounding: a box's own test and its node's test are worked out from
  // different numbers, and a node must never turn away what its box would let through.
  Bounds box = Bounds::fromMinMax(lo, hi);
  const float margin =
      1e-3f + 1e-5f * (std::fabs(box.center.x) + std::fabs(box.center.y) + std::fabs(box.center.z) +
                       box.extents.x + box.extents.y + box.extents.z);
  box.extents = box.extents + Vec3{margin, margin, margin};
  Node& n = nodes_[static_cast<size_t>(node)];
  n.box = box;
  n.largest = largest * 1.0001f + margin;
  n.begin = begin;
  n.end = end;
  if (end - begin <= kLeafSize || depth >= kMaxDepth) {
    n.count = end - begin;
    return node;
  }
  // Split at the median of the centres along the widest spread of centres.
  const Vec3 spread = chi - clo;
  const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : spread.y >= spread.z ? 1 : 2;
  const int mid = begin + (end - begin) / 2;
  std::nth_element(order_.begin() + begin, order_.begin() + mid, order_.begin() + end,
                   [&](int a, int b) {
                     return axisOf(boxes[static_cast<size_t>(a)].center, axis) <
                            axisOf(boxes[static_cast<size_t>(b)].center, axis);
                   });
  const int children = static_cast<int>(nodes_.size());
  nodes_.emplace_back();
  nodes_.emplace_back();
  nodes_[static_cast<size_t>(node)].first = children;
  nodes_[static_cast<size_t>(node)].count = 0;
  buildNode(children, begin, mid, boxes, depth + 1);
  buildNode(children + 1, mid, end, boxes, depth + 1);
  return node;
}

}  // namespace platform
