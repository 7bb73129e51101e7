/*
 * Builds and combines affine transforms stored by column. Multiply applies its argument first, so
 * in a chain of products the last factor reaches the point first.
 */
#include "core/mat34.h"

#include "core/float_sqrt.h"
#include "core/plane_axis.h"

namespace qw {

Mat34 Mat34::UniformScale(float s) { return {{s, 0, 0, 0, s, 0, 0, 0, s, 0, 0, 0}}; }

// The columns are the images of x, y and z, so the middle one is dir itself; they are orthonormal
// only if dir has unit length. For dir = (1, 0, 0), h is 1 and +y lands on +x.
Mat34 Mat34::AxisTo(const Vec3& dir) {
  const float h = SqrtF(dir.x * dir.x + dir.z * dir.z);
  if (h == 0.0f) return Identity();
  return {{dir.z / h, 0.0f, -dir.x / h,  //
           dir.x, dir.y, dir.z,          //
           dir.x * dir.y / h, -h, dir.y * dir.z / h, 0.0f, 0.0f, 0.0f}};
}

Mat34 Mat34::FromPlaneXform(const Xform2& t, int axis) {
  const PlanePair pair = PairComponents(axis);
  Mat34 r;
  // Element (row, column) lives at m[column * 3 + row].
  r.m[pair.u * 3 + pair.u] = t.a;
  r.m[pair.v * 3 + pair.u] = t.b;
  r.m[pair.u * 3 + pair.v] = t.c;
  r.m[pair.v * 3 + pair.v] = t.d;
  r.m[9 + pair.u] = t.tx;
  r.m[9 + pair.v] = t.ty;
  return r;
}

Vec3 Mat34::Apply(const Vec3& p) const {
  return {m[0] * p.x + m[3] * p.y + m[6] * p.z + m[9],  //
          m[1] * p.x + m[4] * p.y + m[7] * p.z + m[10], m[2] * p.x + m[5] * p.y + m[8] * p.z + m[11]};
}

void Mat34::Multiply(const Mat34& o, Mat34& out) const {
  // Built in a local, so out may be this matrix or the other operand.
  Mat34 r;
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 3; ++row) {
      float v = m[row] * o.m[col * 3] + m[3 + row] * o.m[col * 3 + 1] + m[6 + row] * o.m[col * 3 + 2];
      if (col == 3) v += m[9 + row];
      r.m[col * 3 + row] = v;
    }
  }
  out = r;
}

}  // namespace qw
