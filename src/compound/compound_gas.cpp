// What a compound does as a gas: its kinetic pressure, and a population of molecules that
// grows by copies and shrinks by removals.
#include "compound/compound_object.h"
#include "core/impulse_sphere.h"
#include "core/world_host.h"

namespace qw {

float CQWCompoundObject::GetKineticPressure() const {
  float k = 0.0f;
  for (const auto& c : children) {
    const CQWSimpleObject* body = c->AsBody();
    if (!body) continue;
    k += body->GetMass() * body->Velocity().LengthSquared();
  }
  if (children.empty()) return 0.0f;
  const Vec3 first = children.front()->Position();
  bool spreads[3] = {false, false, false};
  for (const auto& c : children) {
    const Vec3 p = c->Position();
    spreads[0] = spreads[0] || p.x != first.x;
    spreads[1] = spreads[1] || p.y != first.y;
    spreads[2] = spreads[2] || p.z != first.z;
  }
  const int d = int(spreads[0]) + int(spreads[1]) + int(spreads[2]);
  // Molecules all in one point have no pressure to speak of.
  if (d == 0) return 0.0f;
  const WorldHost* worldHost = GetHost();
  const float volume = worldHost ? worldHost->ContainerVolume() : 1.0f;
  return k / (volume * float(d));
}

void CQWCompoundObject::SetPopulation(int n) {
  long long missing = n - static_cast<long long>(children.size());
  long long counted = 0;
  WorldHost* worldHost = GetHost();
  const CQWCompoundObject* root = this;
  while (root->parent) root = static_cast<const CQWCompoundObject*>(root->parent);
  // Copies join the end of the list and are walked too, so a population can more than double.
  for (std::size_t i = 0; i < children.size(); ++i) {
    CQWObject* c = children[i].get();
    counted += c->CountObjects();
    if (counted > n && worldHost) worldHost->RequestRemoval(c);
    if (missing <= 0) continue;
    const CQWSimpleObject* molecule = c->AsBody();
    if (!molecule) continue;
    std::unique_ptr<CQWSimpleObject> copy =
        root->makeMolecule_ ? root->makeMolecule_() : std::make_unique<CQWImpulseSphere>();
    if (!copy) continue;
    --missing;
    copy->position() = molecule->position();
    copy->mass() = molecule->mass();
    copy->velocity() = molecule->velocity();
    copy->radius() = molecule->radius();
    copy->displaySizeMode = molecule->displaySizeMode;
    // Copies start on top of their originals; opposite velocities part them.
    if (missing % 2 != 0) {
      copy->velocity().x = -copy->velocity().x;
    } else {
      copy->velocity().y = -copy->velocity().y;
    }
    Add(std::move(copy));
  }
}

}  // namespace qw
