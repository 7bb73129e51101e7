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
// How far ahead loops over scattered data ask for what they will read.
constexpr std::size_t kLookAhead = 8;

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
  if (pass != 0 && pass == builtInPass_ && Indexes(children)) {
    if (pass == checkedInPass_) return indexesPairs_;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (!InBox(i)) PairAlways(i);
    }
    checkedInPass_ = pass;
    return indexesPairs_;
  }
  if (pass != 0 && Renew(children, kinds, dt, pass)) return true;
  return Build(children, kinds, dt, pass);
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

inline void ContactGrid::BoxOf(std::size_t i, float lo[3], float hi[3]) const {
  const Entry& e = entries_[i];
  for (int k = 0; k < 3; ++k) {
    lo[k] = e.start[k] - e.half;
    hi[k] = e.start[k] + e.half;
  }
}

inline bool ContactGrid::BoxesTouch(std::size_t a, std::size_t b) const {
  Member boxA, boxB;
  BoxOf(a, boxA.lo, boxA.hi);
  BoxOf(b, boxB.lo, boxB.hi);
  return Overlap(boxA, boxB);
}

bool ContactGrid::BoxChildren(const ChildList& children, const MemberKinds& kinds, float dt) {
  const std::size_t n = children.size();
  entries_.resize(n);
  contactOnly_.assign(n, 0);
  plain_.assign(n, kNotPlain);
  always_.clear();
  std::size_t contactCount = 0;
  for (std::size_t i = 0; i < n; ++i) {
    bool contactOnly = false;
    if (kinds.Has(i, MemberKinds::kContactOnly)) {
      Entry& e = entries_[i];
      const BodyState& state = pool_->State(i);
      const Vec3 p = state.position;
      const float r = kinds.Has(i, MemberKinds::kOwnRadius) ? state.radius : children[i]->GetRadius();
      const float reach = std::max(std::max(std::fabs(p.x), std::fabs(p.y)), std::fabs(p.z)) + r;
      e.slack = state.velocity.Length() * std::fabs(dt) * kMotionSlack;
      e.half = r + e.slack + kRelativeSlack * reach + kAbsoluteSlack;
      const float at[3] = {p.x, p.y, p.z};
      // A body without a finite box is met by everything, as before.
      contactOnly = r >= 0.0f;
      for (int k = 0; k < 3; ++k) {
        e.start[k] = at[k];
        const bool inRange = std::fabs(at[k] - e.half) <= std::numeric_limits<float>::max() &&
                             std::fabs(at[k] + e.half) <= std::numeric_limits<float>::max();
        contactOnly = contactOnly && inRange;
      }
    }
    if (!contactOnly) {
      always_.push_back(std::uint32_t(i));
      continue;
    }
    contactOnly_[i] = 1;
    plain_[i] = kinds[i].plain;
    ++contactCount;
  }
  return contactCount >= 2;
}

bool ContactGrid::Build(const ChildList& children, const MemberKinds& kinds, float dt, std::uint32_t pass) {
  const std::size_t n = children.size();
  built_ = true;
  children_ = &children;
  pool_ = &children.Pool();
  membership_ = pool_->Membership();
  builtInPass_ = pass;
  indexesPairs_ = false;
  checkedInPass_ = pass;
  stepsServed_ = 1;
  cellSize_ = 0.0f;
  strays_.clear();
  stray_.assign(n, 0);
  kept_.assign(n, Kept{{}, -1.0f});
  keptPairs_.count = 0;
  pairs_.count = 0;
  if (!BoxChildren(children, kinds, dt)) {
    partners_.clear();
    partnerStart_.assign(n + 1, 0);
    return false;
  }
  // The kept boxes grow by the motion of the steps they serve after this one, but by no more
  // than twice the mean's: the fastest bodies would set the size of every cell. One that
  // goes further is looked for afresh.
  double slackSum = 0.0;
  std::size_t boxed = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (!contactOnly_[i]) continue;
    slackSum += entries_[i].slack;
    ++boxed;
  }
  const float maxGrowth = float(2.0 * slackSum / double(boxed)) * float(kStepsKept - 1);
  std::size_t contactCount = 0;
  float extent = 0.0f;
  float lowest[3] = {kInfinity, kInfinity, kInfinity};
  float highest[3] = {-kInfinity, -kInfinity, -kInfinity};
  for (std::size_t i = 0; i < n; ++i) {
    if (!contactOnly_[i]) continue;
    const Entry& e = entries_[i];
    Kept& kept = kept_[i];
    kept.half = e.half + std::min(float(kStepsKept - 1) * e.slack, maxGrowth);
    float lo[3], hi[3];
    bool finite = true;
    for (int k = 0; k < 3; ++k) {
      kept.start[k] = e.start[k];
      lo[k] = e.start[k] - kept.half;
      hi[k] = e.start[k] + kept.half;
      finite = finite && std::fabs(lo[k]) <= std::numeric_limits<float>::max() &&
               std::fabs(hi[k]) <= std::numeric_limits<float>::max();
    }
    if (!finite) {
      kept.half = -1.0f;
      PairAlways(i);
      continue;
    }
    for (int k = 0; k < 3; ++k) {
      lowest[k] = std::min(lowest[k], lo[k]);
      highest[k] = std::max(highest[k], lo[k]);
      extent = std::max(extent, hi[k] - lo[k]);
    }
    ++contactCount;
  }
  if (contactCount < 2) {
    partners_.clear();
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
  // A box this wide or less fits the cells: the rounding of the cell index stays inside the
  // spare percent.
  cellSize_ = float(cellSize / 1.01);
  for (int k = 0; k < 3; ++k) {
    origin_[k] = lowest[k];
    dims_[k] = std::uint32_t(counts[k]);
    layerLow_[k].assign(dims_[k], kInfinity);
    layerHigh_[k].assign(dims_[k], -kInfinity);
  }

  // A counting sort of the kept boxes by cell, ascending within each cell, with what the
  // search reads of them, so that it reads them in order.
  cellStart_.assign(std::size_t(dims_[0]) * dims_[1] * dims_[2] + 1, 0);
  cellOf_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Kept& kept = kept_[i];
    if (!(kept.half >= 0.0f)) continue;
    float lo[3], hi[3];
    for (int k = 0; k < 3; ++k) {
      lo[k] = kept.start[k] - kept.half;
      hi[k] = kept.start[k] + kept.half;
    }
    std::uint32_t slot[3];
    const std::uint32_t cell = CellOf(lo, slot);
    cellOf_[i] = cell;
    ++cellStart_[cell];
    for (int k = 0; k < 3; ++k) {
      float& low = layerLow_[k][slot[k]];
      float& high = layerHigh_[k][slot[k]];
      low = std::min(low, lo[k]);
      high = std::max(high, hi[k]);
    }
  }
  // Each cell's end, then, filling from the back, each cell's start.
  for (std::size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
  members_.resize(contactCount);
  for (std::size_t i = n; i-- > 0;) {
    const Kept& kept = kept_[i];
    if (!(kept.half >= 0.0f)) continue;
    const std::uint32_t cell = cellOf_[i];
    Member& m = members_[--cellStart_[cell]];
    for (int k = 0; k < 3; ++k) {
      m.lo[k] = kept.start[k] - kept.half;
      m.hi[k] = kept.start[k] + kept.half;
    }
    m.child = std::uint32_t(i);
    m.cell = cell;
  }
  FindKeptPairs();
  // This step needs only the pairs whose own boxes touch.
  std::uint64_t* out = pairs_.Room(keptPairs_.count);
  std::size_t touching = 0;
  for (const std::uint64_t pair : keptPairs_.Pairs()) {
    out[touching] = pair;
    touching += BoxesTouch(pair >> 32, std::uint32_t(pair)) ? 1 : 0;
  }
  pairs_.count = touching;
  ListPartners(pairs_.Pairs());
  indexesPairs_ = true;
  return true;
}

bool ContactGrid::Renew(const ChildList& children, const MemberKinds& kinds, float dt, std::uint32_t pass) {
  if (!built_ || cellSize_ == 0.0f || stepsServed_ >= kStepsKept || !Indexes(children)) return false;
  if (!BoxChildren(children, kinds, dt)) return false;
  const std::size_t n = children.size();
  // Who has left its kept box, or had none: too many, and building costs less than looking.
  strays_.clear();
  stray_.assign(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    if (!contactOnly_[i]) continue;
    const Entry& e = entries_[i];
    const Kept& kept = kept_[i];
    bool inside = kept.half >= 0.0f;
    for (int k = 0; k < 3; ++k) {
      inside = inside && e.start[k] - e.half >= kept.start[k] - kept.half &&
               e.start[k] + e.half <= kept.start[k] + kept.half;
    }
    if (inside) continue;
    float lo[3], hi[3];
    BoxOf(i, lo, hi);
    // A box wider than the cells may touch boxes whose cells are not next to its own.
    for (int k = 0; k < 3; ++k) {
      if (!(hi[k] - lo[k] <= cellSize_)) return false;
    }
    strays_.push_back(std::uint32_t(i));
    stray_[i] = 1;
  }
  if (strays_.size() > n / 16 + 4) return false;

  builtInPass_ = pass;
  checkedInPass_ = pass;
  ++stepsServed_;
  pairs_.count = 0;
  const std::span<const std::uint64_t> kept = keptPairs_.Pairs();
  std::uint64_t* out = pairs_.Room(kept.size());
  std::size_t touching = 0;
  for (std::size_t j = 0; j < kept.size(); ++j) {
    // The boxes of a pair lie anywhere among the children's; those wanted soon are asked for now.
    if (j + kLookAhead < kept.size()) {
      const std::uint64_t later = kept[j + kLookAhead];
      __builtin_prefetch(&entries_[later >> 32]);
      __builtin_prefetch(&entries_[std::uint32_t(later)]);
    }
    const std::uint64_t pair = kept[j];
    const std::uint32_t a = std::uint32_t(pair >> 32), b = std::uint32_t(pair);
    out[touching] = pair;
    // A child that is not contact-only has a box of some earlier step, read and disregarded.
    const bool still = contactOnly_[a] & contactOnly_[b] & !stray_[a] & !stray_[b];
    touching += (still & BoxesTouch(a, b)) ? 1 : 0;
  }
  pairs_.count = touching;
  // A stray meets the kept boxes in the cells about its own box, and the other strays.
  for (std::size_t s = 0; s < strays_.size(); ++s) {
    const std::uint32_t v = strays_[s];
    float lo[3], hi[3];
    BoxOf(v, lo, hi);
    std::uint32_t slot[3];
    CellOf(lo, slot);
    std::uint32_t from[3], to[3];
    for (int k = 0; k < 3; ++k) {
      from[k] = slot[k] > 0 ? slot[k] - 1 : 0;
      to[k] = std::min(slot[k] + 1, dims_[k] - 1);
    }
    for (std::uint32_t z = from[2]; z <= to[2]; ++z) {
      for (std::uint32_t y = from[1]; y <= to[1]; ++y) {
        const std::uint32_t row = (z * dims_[1] + y) * dims_[0];
        for (std::uint32_t m = cellStart_[row + from[0]]; m < cellStart_[row + to[0] + 1]; ++m) {
          const std::uint32_t k = members_[m].child;
          if (k == v || !contactOnly_[k] || stray_[k] || !BoxesTouch(v, k)) continue;
          pairs_.Push(v < k ? std::uint64_t(v) << 32 | k : std::uint64_t(k) << 32 | v);
        }
      }
    }
    for (std::size_t t = s + 1; t < strays_.size(); ++t) {
      const std::uint32_t w = strays_[t];
      if (BoxesTouch(v, w)) pairs_.Push(std::uint64_t(v) << 32 | w);
    }
  }
  ListPartners(pairs_.Pairs());
  indexesPairs_ = true;
  return true;
}

void ContactGrid::FindKeptPairs() {
  keptPairs_.count = 0;
  std::size_t found = 0;
  const std::uint32_t rowStep = dims_[0];
  const std::uint32_t layerStep = dims_[0] * dims_[1];
  // The slots of cell `at`, walked on from cell to cell: the next cell that holds someone is
  // mostly a few steps along x.
  std::uint32_t x = 0, y = 0, z = 0, at = 0;
  // Only the cells that hold someone, one after the other as members_ lists them.
  for (std::uint32_t begin = 0, end = 0; begin < members_.size(); begin = end) {
    const std::uint32_t cell = members_[begin].cell;
    end = cellStart_[cell + 1];
    if (const std::uint32_t step = cell - at; step < rowStep) {
      x += step;
      if (x >= rowStep) {
        x -= rowStep;
        if (++y == dims_[1]) {
          y = 0;
          ++z;
        }
      }
    } else {
      z = cell / layerStep;
      y = (cell - z * layerStep) / rowStep;
      x = cell - z * layerStep - y * rowStep;
    }
    at = cell;
    const std::uint32_t left = x > 0 ? 1 : 0;
    const std::uint32_t right = x + 1 < dims_[0] ? 1 : 0;
    // The rows of three cells ahead, each one run of members: the next row in this layer and
    // three rows of the next layer. Empty runs are left out.
    std::uint32_t runs[4][2];
    int count = 0;
    const auto ahead = [&](std::uint32_t middle) {
      const std::uint32_t from = cellStart_[middle - left], to = cellStart_[middle + right + 1];
      runs[count][0] = from;
      runs[count][1] = to;
      count += from != to ? 1 : 0;
    };
    if (y + 1 < dims_[1]) ahead(cell + rowStep);
    if (z + 1 < dims_[2]) {
      if (y > 0) ahead(cell + layerStep - rowStep);
      ahead(cell + layerStep);
      if (y + 1 < dims_[1]) ahead(cell + layerStep + rowStep);
    }
    // The rest of this cell and the next one along x are one run.
    const std::uint32_t to = cellStart_[cell + right + 1];
    std::size_t tested = 0;
    for (int r = 0; r < count; ++r) tested += runs[r][1] - runs[r][0];
    for (std::uint32_t m = begin; m < end; ++m) {
      const Member& a = members_[m];
      // Every pair tested is written and only those that touch are counted: which of them
      // touch is anybody's guess, and a branch would guess wrong often.
      std::uint64_t* out = keptPairs_.Room(found + tested + (to - m));
      const auto test = [&](const Member& b) {
        out[found] =
            a.child < b.child ? std::uint64_t(a.child) << 32 | b.child : std::uint64_t(b.child) << 32 | a.child;
        found += Overlap(a, b) ? 1 : 0;
      };
      for (std::uint32_t o = m + 1; o < to; ++o) test(members_[o]);
      for (int r = 0; r < count; ++r) {
        for (std::uint32_t o = runs[r][0]; o < runs[r][1]; ++o) test(members_[o]);
      }
    }
  }
  keptPairs_.count = found;
}

void ContactGrid::ListPartners(std::span<const std::uint64_t> pairs) {
  // A counting sort by the lower child; each one's few partners are then put in order.
  const std::size_t n = entries_.size();
  std::vector<std::uint32_t>& start = partnerStart_;
  start.assign(n + 1, 0);
  for (const std::uint64_t pair : pairs) ++start[(pair >> 32) + 1];
  for (std::size_t i = 1; i <= n; ++i) start[i] += start[i - 1];
  partners_.resize(pairs.size());
  for (const std::uint64_t pair : pairs) partners_[start[pair >> 32]++] = std::uint32_t(pair);
  // Each start has moved on to the next child's: shift them back.
  std::copy_backward(start.begin(), start.end() - 1, start.end());
  start[0] = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (start[i + 1] - start[i] > 1) std::sort(partners_.begin() + start[i], partners_.begin() + start[i + 1]);
  }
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
  // A stray's box of this step may lie outside the extent of its kept box's layer.
  for (std::uint32_t i : strays_) mark(i);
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
  if (!contactOnly_[i]) return;
  contactOnly_[i] = 0;
  always_.insert(std::lower_bound(always_.begin(), always_.end(), std::uint32_t(i)), std::uint32_t(i));
}

std::size_t ContactGrid::NextAlways(std::size_t k) const {
  const auto it = std::lower_bound(always_.begin(), always_.end(), std::uint32_t(k));
  return it == always_.end() ? entries_.size() : *it;
}

bool ContactGrid::InBox(std::size_t i) const {
  if (!contactOnly_[i]) return true;
  const Entry& e = entries_[i];
  const Vec3 p = pool_->State(i).position;
  // Written so that a position that is no number fails.
  return std::fabs(p.x - e.start[0]) <= e.slack && std::fabs(p.y - e.start[1]) <= e.slack &&
         std::fabs(p.z - e.start[2]) <= e.slack;
}

bool ContactGrid::Encloses(const ChildList& children, std::size_t i, Box3* out) const {
  if (!Indexes(children)) return false;
  // Update and Follow leave contact-only only the bodies still in their boxes.
  if (!contactOnly_[i]) return false;
  float lo[3], hi[3];
  BoxOf(i, lo, hi);
  out->min = {lo[0], lo[1], lo[2]};
  out->max = {hi[0], hi[1], hi[2]};
  return true;
}

}  // namespace qw
