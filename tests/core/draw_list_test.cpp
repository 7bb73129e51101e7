#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/draw_item.h"
#include "support/core_world.h"

namespace qw {
namespace {

// An item's key: its depth (a whole number, which also names it) and its flag as a letter.
struct Key {
  float depth;
  char flag;  // 'f' draw-first, 'l' draw-last, '-' neither
};

std::string SortedNames(std::initializer_list<Key> keys) {
  DrawList list;
  for (const Key& s : keys) {
    list.push_back(std::make_unique<DrawItem>(nullptr));
    list.back()->depth = s.depth;
    list.back()->drawFirst = s.flag == 'f';
    list.back()->drawLast = s.flag == 'l';
  }
  SortDrawList(list);
  std::string out;
  for (const auto& item : list) {
    out += item->drawFirst ? 'f' : item->drawLast ? 'l' : '-';
    out += std::to_string(int(item->depth));
  }
  return out;
}

TEST(DrawList, DrawLastHeadAscendingDepthDrawFirstTail) {
  EXPECT_EQ(SortedNames({{3, '-'}, {1, '-'}, {2, '-'}}), "-1-2-3");
  EXPECT_EQ(SortedNames({{1, 'f'}, {5, '-'}, {9, 'l'}, {2, '-'}}), "l9-2-5f1");
  EXPECT_EQ(SortedNames({{7, 'f'}, {1, 'f'}, {4, 'l'}, {2, 'l'}}), "l4l2f7f1");  // flags keep their order
}

TEST(DrawList, EqualDepthsKeepTheirOrder) {
  DrawList list;
  for (int i = 0; i < 3; ++i) {
    list.push_back(std::make_unique<DrawItem>(nullptr));
    list.back()->depth = 1.0f;
  }
  const DrawItem* first = list[0].get();
  SortDrawList(list);
  EXPECT_EQ(list[0].get(), first);
}

TEST(DrawList, ResortedEveryFewPaintsOrAtOnceWhenTheLengthChanges) {
  ResortSchedule s;
  std::string due;
  for (std::size_t count : {5, 5, 5, 5, 5, 6, 6}) due += s.Due(count, 2) ? 'y' : 'n';
  EXPECT_EQ(due, "ynnynyn");
}

// Removing objects keeps the others in their painter's order, whatever is removed and
// added in between, also across the pass that closes the gaps.
TEST(DrawList, RemovingKeepsTheOrderOfTheRest) {
  std::vector<std::unique_ptr<test::CTestBody>> objects;
  DrawList list;
  for (char name = 'a'; name <= 'h'; ++name) {
    objects.push_back(std::make_unique<test::CTestBody>());
    objects.back()->name = std::string(1, name);
    objects.back()->SetTrackOn(name == 'c');  // its own item and two track parts
    objects.back()->AddDrawEntries(list);
  }
  const auto names = [&list] {
    std::string out;
    for (const auto& item : list) out += item->Object()->name;
    return out;
  };
  ASSERT_EQ(names(), "abcccdefgh");
  objects[2]->RemoveDrawEntries(list);
  objects[4]->RemoveDrawEntries(list);
  objects[4]->RemoveDrawEntries(list);
  EXPECT_EQ(list.size(), 6u);
  objects[4]->AddDrawEntries(list);
  objects[4]->AddDrawEntries(list);
  EXPECT_EQ(names(), "abdfghe");
  // More gaps than items: they close at once.
  for (std::size_t i : {0u, 1u, 3u, 5u, 6u}) objects[i]->RemoveDrawEntries(list);
  EXPECT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->Object()->name, "h");
  EXPECT_EQ(names(), "he");
  list.clear();
  EXPECT_FALSE(list.Lists(objects[7].get()));
}

}  // namespace
}  // namespace qw
