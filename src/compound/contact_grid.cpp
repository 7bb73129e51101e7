#include "compound/contact_grid.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "core/box3.h"
#include "core/plane_axis.h"
#include "core/simple_object.h"
#include "platform/portable_math.h"

namespace qw {

namespace {

// Beyond the motion in a step, a box grows by this share of its coordinates and radius, so
// that rounding in the pair code's own distance cannot find a contact the boxes ruled out,
// and by an absolute floor under which squared distances would underflow.
constexpr float kRelativeSlack = 1e-5f;
constexpr float kAbsoluteSlack = 1e-18f;
constexpr float kMotionSlack = 1.01f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Without a branch per comparison: most boxes tested do not touch, but which comparison
// tells so is anybody's guess.
template <class Box>
bool Overlap(const Box& a, const Box& b) {
  return (a.lo[0] <= b.hi[0]) & (b.lo[0] <= a.hi[0]) & (a.lo[1] <= b.hi[1]) & (b.lo[1] <= a.hi[1]) &
         (a.lo[2] <= b.hi[2]) & (b.lo[2] <= a.hi[2]);
}

}  // namespace

inline std::uint32_t ContactGrid::CellOf(const float* p, std::uint32_t slot[3]) const {
  for (int k = 0; k < 3; ++k) {
    const double f = (double(p[k]) - double(origin_[k])) * cellsPerLength_;
    slot[k] = f > 0.0 ? std::uint32_t(std::min(f, double(dims_[k] - 1))) : 0u;
  }
  return (slot[2] * dims_[1] + slot[1]) * dims_[0] + slot[0];
}

bool ContactGrid::Update(const ChildList& children, const MemberKinds& kinds, float dt, std::uint32_t pass) {
  const bool same = pass != 0 && pass == builtInPass_ && Indexes(children);
  if (!same) return Build(children, kinds, dt, pass);
  if (pass == checkedInPass_) return indexesPairs_;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (!InBox(i)) PairAlways(i);
  }
  checkedInPass_ = pass;
  return indexesPairs_;
}

bool ContactGrid::Follow(const ChildList& children, std::size_t i) {
  // A changed list is indexed afresh by the next Update.
  if (!Indexes(children)) return false;
  if (!InBox(i)) PairAlways(i);
  return true;
}

bool ContactGrid::Build(const ChildList& children, float dt) {
  MemberKinds kinds;
  kinds.Refresh(children, nullptr);
  return Build(children, kinds, dt);
}

bool ContactGrid::Build(const ChildList& children, const MemberKinds& kinds, float dt, std::uint32_t pass) {
  const std::size_t n = children.size();
  built_ = true;
  pool_ = &children.Pool();
  membership_ = pool_->Membership();
  builtInPass_ = pass;
  indexesPairs_ = false;
  checkedInPass_ = pass;
  entries_.resize(n);
  boxes_.resize(n);
  always_.clear();
  partners_.clear();
  std::size_t contactCount = 0;
  float extent = 0.0f;
  float lowest[3] = {kInfinity, kInfinity, kInfinity};
  float highest[3] = {-kInfinity, -kInfinity, -kInfinity};
  for (std::size_t i = 0; i < n; ++i) {
    Entry& e = entries_[i];
    Box& box = boxes_[i];
    const CQWObject* obj = children[i].get();
    e.object = obj;
    e.contactOnly = false;
    e.plain = kNotPlain;
    if (kinds.Has(i, MemberKinds::kContactOnly)) {
      const BodyState& state = pool_->State(i);
      const Vec3 p = state.position;
      const float r = kinds.Has(i, MemberKinds::kOwnRadius) ? state.radius : obj->GetRadius();
      const float reach = std::max(std::max(std::fabs(p.x), std::fabs(p.y)), std::fabs(p.z)) + r;
      e.slack = state.velocity.Length() * std::fabs(dt) * kMotionSlack;
      const float half = r + e.slack + kRelativeSlack * reach + kAbsoluteSlack;
      const float at[3] = {p.x, p.y, p.z};
      bool finite = r >= 0.0f;
      for (int k = 0; k < 3; ++k) {
        e.start[k] = at[k];
        box.lo[k] = at[k] - half;
        box.hi[k] = at[k] + half;
        finite = finite && std::isfinite(box.lo[k]) && std::isfinite(box.hi[k]);
      }
      // A body without a finite box is met by everything, as before.
      e.contactOnly = finite;
    }
    if (!e.contactOnly) {
      always_.push_back(std::uint32_t(i));
      continue;
    }
    e.plain = kinds[i].plain;
    for (int k = 0; k < 3; ++k) {
      lowest[k] = std::min(lowest[k], box.lo[k]);
      highest[k] = std::max(highest[k], box.lo[k]);
      extent = std::max(extent, box.hi[k] - box.lo[k]);
    }
    ++contactCount;
  }
  if (contactCount < 2) {
    partnerStart_.assign(n + 1, 0);
    return false;
  }

  // Boxes that touch have minimum corners in neighbouring cells when no box is wider than a
  // cell; the spare percent covers rounding in the cell index. A sparse world gets larger
  // cells, so that the grid never holds many more cells than bodies.
  // Spans and cell counts in double, where no difference of floats overflows.
  double cellSize = std::max(double(extent) * 1.01, double(kAbsoluteSlack));
  const double cellLimit = 8.0 * double(contactCount) + 8.0;
  double counts[3];
  for (;;) {
    for (int k = 0; k < 3; ++k) counts[k] = std::floor((double(highest[k]) - double(lowest[k])) / cellSize) + 1.0;
    const double cells = counts[0] * counts[1] * counts[2];
    if (cells <= cellLimit) break;
    cellSize *= std::max(1.25, math::Cbrt(cells / cellLimit));
  }
  cellsPerLength_ = 1.0 / cellSize;
  for (int k = 0; k < 3; ++k) {
    origin_[k] = lowest[k];
    dims_[k] = std::uint32_t(counts[k]);
    layerLow_[k].assign(dims_[k], kInfinity);
    layerHigh_[k].assign(dims_[k], -kInfinity);
  }

  // A counting sort of the contact-only children by cell, ascending within each cell, with
  // what the search reads of them, so that it reads them in order.
  cellStart_.assign(std::size_t(dims_[0]) * dims_[1] * dims_[2] + 1, 0);
  for (std::size_t i = 0; i < n; ++i) {
    Entry& e = entries_[i];
    if (!e.contactOnly) continue;
    const Box& box = boxes_[i];
    e.cell = CellOf(box.lo, e.slot);
    ++cellStart_[e.cell];
    for (int k = 0; k < 3; ++k) {
      float& low = layerLow_[k][e.slot[k]];
      float& high = layerHigh_[k][e.slot[k]];
      low = std::min(low, box.lo[k]);
      high = std::max(high, box.hi[k]);
    }
  }
  // Each cell's end, then, filling from the back, each cell's start.
  for (std::size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
  members_.resize(contactCount);
  for (std::size_t i = n; i-- > 0;) {
    const Entry& e = entries_[i];
    if (!e.contactOnly) continue;
    Member& m = members_[--cellStart_[e.cell]];
    m.box = boxes_[i];
    m.child = std::uint32_t(i);
    m.cell = e.cell;
    std::copy(e.slot, e.slot + 3, m.slot);
  }
  FindPartners();
  indexesPairs_ = true;
  return true;
}

void ContactGrid::FindPartners() {
  found_.clear();
  const std::uint32_t rowStep = dims_[0];
  const std::uint32_t layerStep = dims_[0] * dims_[1];
  // Only the cells that hold someone, one after the other as members_ lists them.
  for (std::uint32_t begin = 0, end = 0; begin < members_.size(); begin = end) {
    const Member& first = members_[begin];
    const std::uint32_t cell = first.cell;
    end = cellStart_[cell + 1];
    const std::uint32_t x = first.slot[0];
    const std::uint32_t y = first.slot[1];
    const std::uint32_t z = first.slot[2];
    const std::uint32_t left = x > 0 ? 1 : 0;
    const std::uint32_t right = x + 1 < dims_[0] ? 1 : 0;
    // The rows of three cells ahead, each one run of members: the next row in this layer and
    // three rows of the next layer.
    std::uint32_t runs[4][2];
    int count = 0;
    const auto ahead = [&](std::uint32_t middle) {
      runs[count][0] = cellStart_[middle - left];
      runs[count][1] = cellStart_[middle + right + 1];
      ++count;
    };
    if (y + 1 < dims_[1]) ahead(cell + rowStep);
    if (z + 1 < dims_[2]) {
      if (y > 0) ahead(cell + layerStep - rowStep);
      ahead(cell + layerStep);
      if (y + 1 < dims_[1]) ahead(cell + layerStep + rowStep);
    }
    // The rest of this cell and the next one along x are one run.
    const std::uint32_t to = cellStart_[cell + right + 1];
    for (std::uint32_t m = begin; m < end; ++m) {
      const Member& a = members_[m];
      const auto test = [&](const Member& b) {
        if (!Overlap(a.box, b.box)) return;
        found_.push_back(a.child < b.child ? std::uint64_t(a.child) << 32 | b.child
                                           : std::uint64_t(b.child) << 32 | a.child);
      };
      for (std::uint32_t o = m + 1; o < to; ++o) test(members_[o]);
      for (int r = 0; r < count; ++r) {
        for (std::uint32_t o = runs[r][0]; o < runs[r][1]; ++o) test(members_[o]);
      }
    }
  }

  // Two counting sorts, by the higher child and then, keeping that order, by the lower.
  const std::size_t n = entries_.size();
  std::vector<std::uint32_t>& start = partnerStart_;
  const auto countBy = [&](auto child) {
    start.assign(n + 1, 0);
    for (std::uint64_t pair : found_) ++start[child(pair) + 1];
    for (std::size_t i = 1; i <= n; ++i) start[i] += start[i - 1];
  };
  const auto higher = [](std::uint64_t pair) { return std::uint32_t(pair); };
  const auto lower = [](std::uint64_t pair) { return std::uint32_t(pair >> 32); };
  countBy(higher);
  byHigher_.resize(found_.size());
  for (std::uint64_t pair : found_) byHigher_[start[higher(pair)]++] = pair;
  countBy(lower);
  partners_.resize(found_.size());
  for (std::uint64_t pair : byHigher_) partners_[start[lower(pair)]++] = higher(pair);
  // Each start has moved on to the next child's: shift them back.
  std::copy_backward(start.begin(), start.end() - 1, start.end());
  start[0] = 0;
}

std::vector<std::uint32_t> ContactGrid::ChildrenMeeting(const CQWSimplePlane::Reach& reach) const {
  const std::size_t n = entries_.size();
  std::vector<std::uint32_t> meeting;
  if (!indexesPairs_) {
    for (std::uint32_t i = 0; i < n; ++i) meeting.push_back(i);
    return meeting;
  }
  // Marks, one bit a child, read out in ascending order at the end.
  std::vector<std::uint64_t> marks((n + 63) / 64, 0);
  const auto mark = [&marks](std::uint32_t i) { marks[i / 64] |= std::uint64_t(1) << (i % 64); };
  for (std::uint32_t i : always_) mark(i);
  const int axis = reach.axis;
  const std::uint32_t across[2] = {dims_[axis == 0 ? 1 : 0], dims_[axis == 2 ? 1 : 2]};
  for (std::uint32_t layer = 0; layer < dims_[axis]; ++layer) {
    const float low = layerLow_[axis][layer];
    const float high = layerHigh_[axis][layer];
    if (!(low <= high)) continue;
    Box3 slab;
    SetComponentAt(slab.min, axis, low);
    SetComponentAt(slab.max, axis, high);
    if (reach.Clears(slab)) continue;
    std::uint32_t slot[3];
    slot[axis] = layer;
    for (std::uint32_t v = 0; v < across[1]; ++v) {
      for (std::uint32_t u = 0; u < across[0]; ++u) {
        slot[axis == 0 ? 1 : 0] = u;
        slot[axis == 2 ? 1 : 2] = v;
        const std::uint32_t cell = (slot[2] * dims_[1] + slot[1]) * dims_[0] + slot[0];
        for (std::uint32_t m = cellStart_[cell]; m < cellStart_[cell + 1]; ++m) mark(members_[m].child);
      }
    }
  }
  for (std::size_t w = 0; w < marks.size(); ++w) {
    for (std::uint64_t bits = marks[w]; bits != 0; bits &= bits - 1) {
      meeting.push_back(std::uint32_t(w * 64 + std::size_t(std::countr_zero(bits))));
    }
  }
  return meeting;
}

void ContactGrid::PairAlways(std::size_t i) {
  if (!entries_[i].contactOnly) return;
  entries_[i].contactOnly = false;
  always_.insert(std::lower_bound(always_.begin(), always_.end(), std::uint32_t(i)), std::uint32_t(i));
}

std::size_t ContactGrid::NextAlways(std::size_t k) const {
  const auto it = std::lower_bound(always_.begin(), always_.end(), std::uint32_t(k));
  return it == always_.end() ? entries_.size() : *it;
}

bool ContactGrid::InBox(std::size_t i) const {
  const Entry& e = entries_[i];
  if (!e.contactOnly) return true;
  const Vec3 p = pool_->State(i).position;
  // Written so that a position that is no number fails.
  return std::fabs(p.x - e.start[0]) <= e.slack && std::fabs(p.y - e.start[1]) <= e.slack &&
         std::fabs(p.z - e.start[2]) <= e.slack;
}

bool ContactGrid::Encloses(const ChildList& children, std::size_t i, Box3* out) const {
  if (!Indexes(children)) return false;
  const Entry& e = entries_[i];
  // Update and Follow leave contact-only only the bodies still in their boxes.
  if (!e.contactOnly) return false;
  const Box& box = boxes_[i];
  out->min = {box.lo[0], box.lo[1], box.lo[2]};
  out->max = {box.hi[0], box.hi[1], box.hi[2]};
  return true;
}

}  // namespace qw
