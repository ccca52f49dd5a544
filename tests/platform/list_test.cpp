// Object lists: walks that remove elements, stable sorting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/list.h"

namespace {

struct Item : Object {
  int key = 0;
  std::string tag;
  Item(int k, std::string t) : key(k), tag(std::move(t)) {}
  int Compare(const Object& other) const override { return key - static_cast<const Item&>(other).key; }
};
using ItemPtr = std::shared_ptr<Item>;

struct ListTest : ::testing::Test {
  List<Item> list;
  std::vector<ItemPtr> items;
  void Fill(int n) {
    for (int i = 0; i < n; ++i) {
      items.push_back(std::make_shared<Item>(i, std::string(1, static_cast<char>('a' + i))));
      list.AddLast(items.back());
    }
  }
  std::string Tags() {
    std::string out;
    for (auto& p : list.ToVector()) out += p->tag;
    return out;
  }
  std::string Walk() {
    std::string out;
    list.Each([&](const ItemPtr& p) { out += p->tag; });
    return out;
  }
};

TEST_F(ListTest, AddRemoveCountClear) {
  Fill(3);
  list.AddFirst(std::make_shared<Item>(9, "z"));
  EXPECT_EQ(Tags(), "zabc");
  EXPECT_EQ(CountList(list), 4);
  EXPECT_TRUE(ListRemove(list, items[1]));
  EXPECT_FALSE(ListRemove(list, items[1]));
  EXPECT_EQ(Tags(), "zac");
  // the same element twice: Remove takes only the first
  list.AddLast(items[0]);
  EXPECT_TRUE(list.Remove(items[0]));
  EXPECT_EQ(Tags(), "zca");
  EXPECT_EQ(list.First()->tag, "z");
  EXPECT_EQ(list.Last()->tag, "a");
  ClearList(list);
  EXPECT_TRUE(list.Empty());
  EXPECT_EQ(list.First(), nullptr);
  EXPECT_EQ(Walk(), "");
}

TEST_F(ListTest, WalkSurvivesRemovals) {
  struct Case {
    const char* what;
    std::function<void(List<Item>&, std::vector<ItemPtr>&, const ItemPtr&)> during;
    std::string visited, left;
  } cases[] = {
      {"remove the visited element", [](List<Item>& l, auto&, const ItemPtr& p) { l.Remove(p); }, "abcde", ""},
      {"remove the visited odd ones",
       [](List<Item>& l, auto&, const ItemPtr& p) {
         if (p->key % 2) l.Remove(p);
       },
       "abcde", "ace"},
      {"remove the next element",
       [](List<Item>& l, auto& it, const ItemPtr& p) {
         if (p->key == 1) l.Remove(it[2]);
       },
       "abde", "abde"},
      {"remove the visited and the next two",
       [](List<Item>& l, auto& it, const ItemPtr& p) {
         if (p->key == 1) {
           l.Remove(it[3]);
           l.Remove(p);
           l.Remove(it[2]);
         }
       },
       "abe", "ae"},
      {"remove an earlier element",
       [](List<Item>& l, auto& it, const ItemPtr& p) {
         if (p->key == 3) l.Remove(it[0]);
       },
       "abcde", "bcde"},
      {"clear in the middle",
       [](List<Item>& l, auto&, const ItemPtr& p) {
         if (p->key == 2) l.Clear();
       },
       "abc", ""},
      {"add at the end is visited",
       [](List<Item>& l, auto&, const ItemPtr& p) {
         if (p->key == 4) l.AddLast(std::make_shared<Item>(5, "f"));
       },
       "abcdef", "abcdef"},
  };
  for (const auto& c : cases) {
    list.Clear();
    items.clear();
    Fill(5);
    std::string visited;
    list.Each([&](const ItemPtr& p) {
      visited += p->tag;
      c.during(list, items, p);
    });
    EXPECT_EQ(visited, c.visited) << c.what;
    EXPECT_EQ(Tags(), c.left) << c.what;
    EXPECT_EQ(list.Count(), static_cast<int>(c.left.size())) << c.what;
    EXPECT_EQ(Walk(), c.left) << c.what << " (walking again)";
  }
}

// The link removes the element the walk stands on, not the first one equal
// to it, and its value outlives the removal.
TEST_F(ListTest, LinkRemovesTheVisitedElementItself) {
  Fill(3);
  list.AddLast(items[0]);  // a, b, c, a
  std::string visited;
  int seenA = 0;
  list.EachLink([&](List<Item>::Link& link) {
    visited += link.Value()->tag;
    if (link.Value() == items[0] && ++seenA == 2) {
      link.Remove();
      link.Remove();  // once only
      EXPECT_EQ(link.Value(), items[0]);
    }
    if (link.Value() == items[1]) link.Remove();
  });
  EXPECT_EQ(visited, "abca");
  EXPECT_EQ(Tags(), "ac");
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(Walk(), "ac");
}

TEST_F(ListTest, RemovalDuringAWalkTakesTheFirstEqualElement) {
  // The visited element held a second time, earlier in the list, or also
  // by the caller: the earlier node goes, the visited one stays.
  Fill(3);
  list.AddLast(items[0]);
  std::string visited;
  list.Each([&](const ItemPtr& p) {
    visited += p->tag;
    if (visited.size() == 4) list.Remove(p);
  });
  EXPECT_EQ(visited, "abca");
  EXPECT_EQ(Tags(), "bca");
  // held by the caller too: still the visited element, the only one
  list.Each([&](const ItemPtr& p) {
    if (p->key == 1) list.Remove(items[1]);
  });
  EXPECT_EQ(Tags(), "ca");
  EXPECT_EQ(Walk(), "ca");
  // held by the list alone: the visited node itself goes
  list.Clear();
  for (const char* t : {"p", "q", "r", "s"}) list.AddLast(std::make_shared<Item>(t[0] - 'p', t));
  list.Each([&](const ItemPtr& p) {
    if (p->key % 2 == 0) {
      EXPECT_TRUE(list.Remove(p));
    }
  });
  EXPECT_EQ(Tags(), "qs");
  EXPECT_EQ(Walk(), "qs");
  EXPECT_EQ(list.Count(), 2);
}

TEST_F(ListTest, NestedWalkAndRemoval) {
  Fill(4);
  std::string seen;
  list.Each([&](const ItemPtr& outer) {
    list.Each([&](const ItemPtr& inner) {
      if (inner->key == outer->key + 1) list.Remove(inner);
    });
    seen += outer->tag;
  });
  EXPECT_EQ(seen, "ac");
  EXPECT_EQ(Tags(), "ac");
}

TEST_F(ListTest, SortIsStableBothWays) {
  const std::vector<std::pair<int, char>> input = {{3, 'a'}, {1, 'b'}, {3, 'c'}, {2, 'd'}, {1, 'e'},
                                                   {3, 'f'}, {2, 'g'}, {1, 'h'}, {0, 'i'}};
  for (auto& [k, t] : input) list.AddLast(std::make_shared<Item>(k, std::string(1, t)));
  SortList(list);
  EXPECT_EQ(Tags(), "ibehdgacf");
  SortList(list, false);
  EXPECT_EQ(Tags(), "acfdgbehi") << "descending keeps equal keys in their order";
  list.Sort(true, [](const Item& a, const Item& b) { return a.tag < b.tag ? 1 : (a.tag > b.tag ? -1 : 0); });
  EXPECT_EQ(Tags(), "ihgfedcba");
  EXPECT_EQ(list.Count(), 9);
}

// A move hands over the records themselves, in order, leaves the source
// empty and usable, and releases what the target held; no record is copied,
// kept alive or freed twice (the sanitizer build checks the nodes).
TEST_F(ListTest, MoveHandsOverTheRecords) {
  Fill(3);
  List<Item> moved(std::move(list));
  EXPECT_TRUE(list.Empty());
  EXPECT_EQ(Walk(), "");
  EXPECT_FALSE(list.Remove(items[1]));
  ASSERT_EQ(moved.Count(), 3);
  EXPECT_EQ(moved.First(), items[0]);
  EXPECT_EQ(moved.Last(), items[2]);
  for (auto& p : items) EXPECT_EQ(p.use_count(), 2) << p->tag;
  list.AddLast(std::make_shared<Item>(7, "x"));
  EXPECT_EQ(Tags(), "x");

  List<Item> target;
  auto old = std::make_shared<Item>(9, "o");
  std::weak_ptr<Item> oldSeen = old;
  target.AddLast(std::move(old));
  target = std::move(moved);
  EXPECT_TRUE(oldSeen.expired());
  EXPECT_TRUE(moved.Empty());
  std::string walked;
  target.Each([&](const ItemPtr& p) { walked += p->tag; });
  EXPECT_EQ(walked, "abc");
  EXPECT_TRUE(target.Remove(items[1]));
  target.AddFirst(items[1]);
  EXPECT_EQ(target.First(), items[1]);
  EXPECT_EQ(target.Last(), items[2]);

  List<Item>& same = target;
  target = std::move(same);
  EXPECT_EQ(target.Count(), 3);

  moved = std::move(target);  // and back into a moved-from list
  EXPECT_EQ(moved.Count(), 3);
  std::vector<std::weak_ptr<Item>> seen(items.begin(), items.end());
  items.clear();
  moved = List<Item>();
  for (auto& w : seen) EXPECT_TRUE(w.expired());
}

// A move in the middle of a walk of either list: the walk ends in its own
// list, the elements arrive whole, and nothing is visited twice.
TEST_F(ListTest, MoveDuringAWalk) {
  // out of the list being walked, the visited element's link still in hand
  Fill(5);
  List<Item> taken;
  std::string visited;
  list.EachLink([&](List<Item>::Link& link) {
    visited += link.Value()->tag;
    if (link.Value() == items[1]) {
      taken = std::move(list);
      link.Remove();  // no longer in this list: nothing happens
      EXPECT_EQ(link.Value(), items[1]);
    }
  });
  EXPECT_EQ(visited, "ab");
  EXPECT_TRUE(list.Empty());
  EXPECT_EQ(Walk(), "");
  EXPECT_EQ(taken.Count(), 5);
  std::string rest;
  taken.Each([&](const ItemPtr& p) { rest += p->tag; });
  EXPECT_EQ(rest, "abcde");

  // into the list being walked: its old elements are released
  std::vector<std::weak_ptr<Item>> before(items.begin(), items.end());
  items.clear();
  list = std::move(taken);
  List<Item> fresh;
  fresh.AddLast(std::make_shared<Item>(7, "x"));
  fresh.AddLast(std::make_shared<Item>(8, "y"));
  visited.clear();
  list.Each([&](const ItemPtr& p) {
    visited += p->tag;
    if (p->key == 1) {
      list = std::move(fresh);
      EXPECT_FALSE(list.Remove(p));
    }
  });
  EXPECT_EQ(visited, "ab");
  EXPECT_EQ(Tags(), "xy");
  EXPECT_EQ(Walk(), "xy");
  EXPECT_TRUE(fresh.Empty());
  for (auto& w : before) EXPECT_TRUE(w.expired());
}

}  // namespace
