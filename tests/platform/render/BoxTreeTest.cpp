// The box tree hands back every box a view volume or a reach could touch: each query over a
// random table, filtered by the exact test, matches testing every box.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/render/BoxTree.h"
#include "platform/render/Frustum.h"

using namespace platform;

namespace {

std::vector<Bounds> randomBoxes(std::mt19937& rng, int count) {
  std::uniform_real_distribution<float> at(-300.0f, 300.0f), size(0.0f, 6.0f), height(-2.0f, 20.0f);
  std::vector<Bounds> boxes;
  for (int i = 0; i < count; ++i) {
    // Some flat, some long, some repeated exactly (parked copies of one thing).
    Bounds b{{at(rng), height(rng), at(rng)}, {size(rng), size(rng) * 0.2f, size(rng) * 3.0f}};
    if (i % 7 == 3 && !boxes.empty()) b = boxes[static_cast<size_t>(i) / 2];
    boxes.push_back(b);
  }
  return boxes;
}

BoxTree::Reach classify(const Frustum& frustum, const Bounds& node) {
  if (frustum.encloses(node)) return BoxTree::Reach::All;
  return frustum.intersects(node) ? BoxTree::Reach::Some : BoxTree::Reach::None;
}

/// Returns how many boxes came in whole branches.
template <class Exact, class NodeTest>
int expectSame(const BoxTree& tree, const std::vector<Bounds>& boxes, Exact exact, NodeTest node,
               const char* what) {
  std::vector<int> brute, found;
  int whole = 0;
  for (size_t i = 0; i < boxes.size(); ++i)
    if (exact(boxes[i])) brute.push_back(static_cast<int>(i));
  // Boxes handed over whole are taken untested, as the renderer takes them.
  tree.query(node, [&](int i, bool all) {
    whole += all;
    if (all || exact(boxes[static_cast<size_t>(i)])) found.push_back(i);
  });
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, brute) << what;
  return whole;
}

}  // namespace

TEST(BoxTree, QueriesMatchTestingEveryBox) {
  std::mt19937 rng(25);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f), angle(0.0f, 360.0f);
  int whole = 0;
  for (int count : {0, 1, 3, 5, 64, 1500}) {
    const std::vector<Bounds> boxes = randomBoxes(rng, count);
    BoxTree tree;
    tree.build(boxes);
    ASSERT_EQ(tree.size(), boxes.size());
    for (int q = 0; q < 20; ++q) {
      // A camera somewhere over the table, looking any way, near and far planes like a
      // game's (and a narrow mirror's).
      const Vec3 eye{unit(rng) * 200.0f, 2.0f + 30.0f * (unit(rng) + 1.0f), unit(rng) * 200.0f};
      const Quat look = Quat::euler({angle(rng) * 0.25f - 45.0f, angle(rng), 0.0f});
      const float fov = q % 3 == 0 ? 15.0f : 60.0f;
      const Mat4 view = Mat4::trs(eye, look, Vec3::one()).inverse();
      const Mat4 projection = Mat4::perspective(fov, 16.0f / 9.0f, 0.3f, q % 2 ? 600.0f : 80.0f);
      const Frustum frustum = Frustum::fromMatrix(projection * view);
      whole += expectSame(
          tree, boxes, [&](const Bounds& b) { return frustum.intersects(b); },
          [&](const Bounds& node, float) { return classify(frustum, node); }, "view volume");

      // Within a reach of a point, counted from each box's centre plus its size (as a
      // shadow's reach is).
      const float reach = 5.0f + 50.0f * (unit(rng) + 1.0f);
      auto near = [&](const Bounds& b) {
        const float r = reach + b.extents.length();
        return (b.center - eye).sqrLength() <= r * r;
      };
      expectSame(
          tree, boxes, near,
          [&](const Bounds& node, float largest) {
            const Vec3 d = Vec3::max(Vec3::max(node.min() - eye, eye - node.max()), Vec3::zero());
            const float r = reach + largest;
            return d.sqrLength() <= r * r ? BoxTree::Reach::Some : BoxTree::Reach::None;
          },
          "reach");
    }
  }
  EXPECT_GT(whole, 0) << "no branch was wholly in view: the shortcut went untested";
}

TEST(BoxTree, ABoxOnAPlaneIsNotLostToRounding) {
  // A row of boxes through the far plane, far from the origin: the node that holds the
  // ones that just touch it must let them through as their own test does.
  std::vector<Bounds> boxes;
  for (int i = 0; i < 400; ++i)
    boxes.push_back(
        {{10000.0f, 0.0f, -4900.0f + 0.5003f * static_cast<float>(i - 200)}, {0.5f, 0.5f, 0.5f}});
  BoxTree tree;
  tree.build(boxes);
  const Mat4 view = Mat4::trs({10000.0f, 0.0f, -4900.0f}, Quat::identity(), Vec3::one()).inverse();
  const Frustum frustum = Frustum::fromMatrix(Mat4::perspective(30.0f, 1.0f, 0.3f, 100.5f) * view);
  expectSame(
      tree, boxes, [&](const Bounds& b) { return frustum.intersects(b); },
      [&](const Bounds& node, float) { return classify(frustum, node); }, "far plane");
}
