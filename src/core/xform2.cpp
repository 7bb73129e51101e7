/*
 * Builds, inverts and chains plane mappings; results are computed in full before any member they
 * depend on is overwritten.
 */
#include "core/xform2.h"

#include <cassert>

#include "core/float_sqrt.h"

namespace qw {

Xform2 Xform2::RotationTo(float x, float y) {
  const float e = SqrtF(x * x + y * y);
  assert(e != 0.0f);
  Xform2 r;
  // For (3, 4), e is 5 and the rows are (0.6, 0.8) and (-0.8, 0.6), taking it to (5, 0).
  r.a = r.d = x / e;
  r.b = y / e;
  r.c = -y / e;
  return r;
}

float Xform2::Scale() const { return SqrtF(a * a + b * b); }

void Xform2::Inverse() {
  const float det = a * d - b * c;
  if (det == 0.0f) return;
  const float na = d / det, nb = -b / det, nc = -c / det, nd = a / det;
  // Undoes the shift in the inverse's own scale: u' = 2u + 6 gives u = 0.5u' - 3.
  const float ntx = -(na * tx + nb * ty);
  const float nty = -(nc * tx + nd * ty);
  a = na, b = nb, c = nc, d = nd, tx = ntx, ty = nty;
}

void Xform2::Then(const Xform2& s, Xform2& out) const {
  // Built in a local so that out may be this transform or s.
  Xform2 r;
  r.a = s.a * a + s.b * c;
  r.b = s.a * b + s.b * d;
  r.c = s.c * a + s.d * c;
  r.d = s.c * b + s.d * d;
  r.tx = s.a * tx + s.b * ty + s.tx;
  r.ty = s.c * tx + s.d * ty + s.ty;
  out = r;
}

}  // namespace qw
