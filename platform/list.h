// Doubly linked object lists. A walk with Each() survives the removal of any
// element, including the one being visited; elements added at the end during
// a walk are visited too. EachLink() hands out the visited element's link,
// which removes it at once, without a search. A list moves (its elements go
// with it, the source is left empty) but does not copy.
#pragma once
#include <functional>
#include <memory>
#include <vector>

// Base of every record type kept in lists.
struct Object {
  virtual ~Object() = default;
  // Sorting order: negative when this comes before other.
  virtual int Compare(const Object& other) const {
    (void)other;
    return 0;
  }
};

template <class T>
class List {
  struct Node {
    std::shared_ptr<T> value;
    Node* prev = nullptr;
    Node* next = nullptr;
    bool removed = false;
  };

 public:
  using Ptr = std::shared_ptr<T>;

  // The element a walk stands on.
  class Link {
   public:
    const Ptr& Value() const { return value_; }
    // Takes the element out of the list (once; later calls do nothing).
    void Remove() {
      if (!node_->removed) list_.Unlink(node_);
    }

   private:
    friend class List;
    Link(List& list, Node* node) : list_(list), node_(node), value_(node->value) {}
    List& list_;
    Node* node_;
    Ptr value_;  // stays valid after Remove
  };

  List() { head_.prev = head_.next = &head_; }
  ~List() { Clear(); }
  List(const List&) = delete;
  List& operator=(const List&) = delete;
  // The elements change hands, not their records: pointers to them stay
  // valid. A walk of the target stops, as after Clear.
  List(List&& other) : List() { TakeFrom(other); }
  List& operator=(List&& other) {
    if (this != &other) {
      Clear();
      TakeFrom(other);
    }
    return *this;
  }

  void AddLast(Ptr v) { Insert(head_.prev, std::move(v)); }
  void AddFirst(Ptr v) { Insert(&head_, std::move(v)); }

  // Removes the first element equal to v; false when absent.
  bool Remove(const Ptr& v) {
    // The element a walk is visiting, held by nothing but its node and the
    // walk, is the only node of v: no search from the head.
    if (v && visiting_ && !visiting_->removed && visiting_->value == v && v.use_count() <= 2) {
      Unlink(visiting_);
      return true;
    }
    for (Node* n = head_.next; n != &head_; n = n->next) {
      if (n->value == v) {
        Unlink(n);
        return true;
      }
    }
    return false;
  }

  int Count() const { return count_; }
  bool Empty() const { return count_ == 0; }

  void Clear() {
    while (head_.next != &head_) Unlink(head_.next);
  }

  Ptr First() const { return count_ ? head_.next->value : nullptr; }
  Ptr Last() const { return count_ ? head_.prev->value : nullptr; }

  // Visits every element in order. fn may remove any element.
  template <class Fn>
  void Each(Fn&& fn) {
    // the link's own copy: the element then has no holder but its node and
    // this walk, which lets Remove take it without a search
    EachLink([&fn](Link& link) { fn(link.value_); });
  }

  // The same walk, fn(Link&) given the visited element's link.
  template <class Fn>
  void EachLink(Fn&& fn) {
    // The walk may end by an exception (the headless program end): still
    // close it, or removed nodes would never be freed.
    struct Walk {
      List& list;
      Node* outer;  // what an enclosing walk is visiting
      explicit Walk(List& l) : list(l), outer(l.visiting_) { ++list.walkers_; }
      ~Walk() {
        list.visiting_ = outer;
        if (--list.walkers_ == 0) list.Reap();
      }
    } walk(*this);
    Node* n = head_.next;
    while (n != &head_) {
      if (!n->removed) {
        Link link(*this, n);
        visiting_ = n;
        fn(link);
      }
      n = NextLive(n);
    }
  }

  // Snapshot of the elements in order.
  std::vector<Ptr> ToVector() const {
    std::vector<Ptr> out;
    out.reserve(count_);
    for (Node* n = head_.next; n != &head_; n = n->next) out.push_back(n->value);
    return out;
  }

  // Stable merge sort by cmp(a, b) < 0 meaning a first; descending reverses.
  void Sort(bool ascending, const std::function<int(const T&, const T&)>& cmp) {
    if (InOrder(ascending, cmp)) return;  // a list kept in order: one pass
    std::vector<Ptr> v = ToVector();
    std::vector<Ptr> tmp(v.size());
    MergeSort(v, tmp, 0, v.size(), ascending, cmp);
    Node* n = head_.next;
    for (auto& p : v) {
      n->value = p;
      n = n->next;
    }
  }
  // Sorts by the records' own Compare.
  void Sort(bool ascending = true) {
    Sort(ascending, [](const T& a, const T& b) { return a.Compare(b); });
  }

 private:
  // other's elements into this empty list. The nodes change lists unless a
  // walk of other stands on one: then they stay there, removed, so that walk
  // ends in its own list, and the elements get new nodes here. Walks of this
  // list and their graveyards stay with it.
  void TakeFrom(List& other) {
    if (other.walkers_ > 0) {
      for (Node* n = other.head_.next; n != &other.head_; n = n->next) AddLast(n->value);
      other.Clear();
      return;
    }
    if (other.count_ == 0) return;
    head_.next = other.head_.next;
    head_.prev = other.head_.prev;
    head_.next->prev = &head_;
    head_.prev->next = &head_;
    count_ = other.count_;
    other.head_.prev = other.head_.next = &other.head_;
    other.count_ = 0;
  }
  void Insert(Node* after, Ptr v) {
    Node* n = new Node;
    n->value = std::move(v);
    n->prev = after;
    n->next = after->next;
    after->next->prev = n;
    after->next = n;
    ++count_;
  }
  void Unlink(Node* n) {
    n->prev->next = n->next;
    n->next->prev = n->prev;
    n->removed = true;
    --count_;
    if (walkers_ > 0) {
      n->value.reset();
      graveyard_.push_back(n);  // a walk may still stand on it
    } else {
      delete n;
    }
  }
  // True when no element would move: none sorts strictly before the one ahead of it.
  bool InOrder(bool asc, const std::function<int(const T&, const T&)>& cmp) const {
    for (Node* n = head_.next; n != &head_ && n->next != &head_; n = n->next) {
      const int c = cmp(*n->next->value, *n->value);
      if (asc ? c < 0 : c > 0) return false;
    }
    return true;
  }
  // A removed node keeps its old next pointer; follow it until a live node.
  Node* NextLive(Node* n) const {
    Node* m = n->next;
    while (m != &head_ && m->removed) m = m->next;
    return m;
  }
  void Reap() {
    for (Node* n : graveyard_) delete n;
    graveyard_.clear();
  }
  static void MergeSort(std::vector<Ptr>& v, std::vector<Ptr>& tmp, size_t lo, size_t hi, bool asc,
                        const std::function<int(const T&, const T&)>& cmp) {
    if (hi - lo < 2) return;
    size_t mid = lo + (hi - lo) / 2;
    MergeSort(v, tmp, lo, mid, asc, cmp);
    MergeSort(v, tmp, mid, hi, asc, cmp);
    size_t i = lo, j = mid, k = lo;
    while (i < mid && j < hi) {
      int c = cmp(*v[j], *v[i]);
      if (!asc) c = -c;
      // take from the right only when strictly before: keeps equal ones in order
      if (c < 0) tmp[k++] = v[j++];
      else tmp[k++] = v[i++];
    }
    while (i < mid) tmp[k++] = v[i++];
    while (j < hi) tmp[k++] = v[j++];
    for (size_t x = lo; x < hi; ++x) v[x] = std::move(tmp[x]);
  }

  Node head_;
  int count_ = 0;
  int walkers_ = 0;
  Node* visiting_ = nullptr;  // the node the innermost walk is visiting
  std::vector<Node*> graveyard_;
};

// clang-format off
template <class T> void ListAddLast(List<T>& l, std::shared_ptr<T> v) { l.AddLast(std::move(v)); }
template <class T> void ListAddFirst(List<T>& l, std::shared_ptr<T> v) { l.AddFirst(std::move(v)); }
template <class T> bool ListRemove(List<T>& l, const std::shared_ptr<T>& v) { return l.Remove(v); }
template <class T> int CountList(const List<T>& l) { return l.Count(); }
template <class T> void ClearList(List<T>& l) { l.Clear(); }
template <class T> void SortList(List<T>& l, bool ascending = true) { l.Sort(ascending); }
// clang-format on
