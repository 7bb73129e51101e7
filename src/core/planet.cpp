/*
 * Sets up, stores and loads a globe body, and computes the gravity its tide arrows are drawn from.
 */
#include "core/planet.h"

#include <cmath>

#include "platform/archive.h"

namespace qw {

QW_IMPLEMENT_SERIAL(CPlanet, CQWSimpleSphere, 1)

CPlanet::CPlanet() {
  SetGravitates(1);
  SetActsEverywhere(1);
  renderStyle = 0;
}

void CPlanet::Serialize(Archive& ar) {
  CQWSimpleSphere::Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteWord(kVersion);
    ar.WriteCount(std::uint32_t(tideBodies.size()));
    for (CQWObject* body : tideBodies) ar.WriteObject(body);
    ar.WriteDouble(tideArrowScale);
    ar.WriteDouble(reservedScale);
    ar.WriteWord(std::uint16_t(absoluteField));
    ar.WriteWord(std::uint16_t(showTides));
    ar.WriteWord(std::uint16_t(tideSamples));
    return;
  }
  // Data below version 2 ends here for this class, so the tide fields keep their current values.
  // The reads below must follow the order of the writes above.
  if (ar.ReadWord() < 2) return;
  const std::uint32_t n = ar.ReadCount();
  std::vector<CQWObject*> bodies;
  for (std::uint32_t i = 0; i < n; ++i) bodies.push_back(ar.Read<CQWObject>());
  tideBodies = std::move(bodies);
  tideArrowScale = ar.ReadDouble();
  reservedScale = ar.ReadDouble();
  absoluteField = ar.ReadWord();
  showTides = ar.ReadWord();
  tideSamples = ar.ReadWord();
}

void CPlanet::OnObjectDeleted(CQWObject* obj) {
  CQWSimpleSphere::OnObjectDeleted(obj);
  // Removes every entry for the dying body, since drawing dereferences each pointer in the list.
  std::erase(tideBodies, obj);
}

TideVector GravityAt(const TideVector& x, const TideVector& b, double m) {
  const double dx = x.x - b.x, dy = x.y - b.y, dz = x.z - b.z;
  const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
  // The cube includes one d that normalises the offset: at distance 2 the factor is Gm/8 and the
  // pull Gm/4. The minus sign points it towards b. x and b must differ, or d is zero.
  const double k = -CQWSimpleObject::kGravitationalConstantInDouble * m / (d * d * d);
  return {k * dx, k * dy, k * dz};
}

}  // namespace qw
