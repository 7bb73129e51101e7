#include "doc/document_energy.h"

#include <algorithm>

#include "compound/compound_object.h"
#include "core/float_sqrt.h"
#include "doc/kepe_display.h"
#include "doc/qwell_doc.h"

namespace qw {

namespace {

// Sums fn over what a null object stands for: the selection, or else the world.
template <class Fn>
float OverMeasured(CQwellDoc& doc, CQWObject* obj, Fn fn) {
  if (obj) return fn(obj);
  const std::vector<CQWObject*>& selected = doc.SelectedObjects();
  if (selected.empty()) return doc.world ? fn(doc.world.get()) : 0.0f;
  float sum = 0.0f;
  for (CQWObject* o : selected) sum += fn(o);
  return sum;
}

float PotentialEnergyOfOne(CQwellDoc& doc, CQWObject* obj) {
  CQWCompoundObject* world = doc.world.get();
  float e = 0.0f;
  if (CQWObject* field = world ? world->FindConstantAccn() : nullptr) {
    e += obj->PotentialEnergy(kFieldEnergy, field, 0.0f);
  }
  e += obj->PotentialEnergy(kFieldEnergy, nullptr, 0.0f);
  e += obj->PotentialEnergy(kContactEnergy, nullptr, 0.0f);
  if (world) e += world->GravitationalPE(obj);
  return e;
}

void RefreshIfDue(CQwellDoc& doc, CKEPEDisplay& display) {
  if (doc.simTime < display.nextRefresh) return;
  MeasureEnergyDisplay(doc, display);
  display.nextRefresh = doc.simTime + double(doc.timeStep) * double(doc.gasSampleSteps);
}

}  // namespace

float KineticEnergyOf(CQwellDoc& doc, CQWObject* obj, bool relativeToCentreOfMass) {
  const float option = relativeToCentreOfMass ? 1.0f : 0.0f;
  return OverMeasured(doc, obj, [option](CQWObject* o) { return o->PotentialEnergy(kKineticEnergy, nullptr, option); });
}

float PotentialEnergyOf(CQwellDoc& doc, CQWObject* obj) {
  float e = OverMeasured(doc, obj, [&doc](CQWObject* o) { return PotentialEnergyOfOne(doc, o); });
  // Mutual energies of pairs are only known for the world as a whole, as its pairs recorded them.
  if (!obj && doc.SelectedObjects().empty()) e += float(doc.recordedSpringPE + doc.recordedGravitationalPE);
  return e;
}

void MeasureEnergyDisplay(CQwellDoc& doc, CKEPEDisplay& display) {
  const CQWObject* counted = display.object ? display.object : doc.world.get();
  display.memberCount = counted ? counted->CountObjects() : 0;
  display.cachedKE = KineticEnergyOf(doc, display.object, false);
  display.cachedPE = PotentialEnergyOf(doc, display.object);
}

float MeanKineticEnergy(CQwellDoc& doc, CKEPEDisplay& display) {
  RefreshIfDue(doc, display);
  return display.memberCount > 0 ? display.cachedKE / float(display.memberCount) : 0.0f;
}

float DisplayTemperature(CQwellDoc& doc, int index) {
  CKEPEDisplay* display = EntryAt(doc.energyDisplays, index);
  if (!display) return 0.0f;
  const float measured = MeanKineticEnergy(doc, *display);
  const float ratio = display->temperatureTarget / std::max(measured, 1e-9f);
  CQWObject* heated = display->object ? display->object : doc.world.get();
  // The heater only ever warms the gas; a hot gas cools against the heat-bath walls.
  if (!display->heaterOn || !(ratio > 1.0f) || !heated) return measured;
  display->cachedKE = heated->ScaleSpeed(SqrtF(ratio));
  return display->temperatureTarget;
}

bool CQwellDoc::HeatBath(int index, float* target, float* meanKinetic) {
  CKEPEDisplay* display = EntryAt(energyDisplays, index);
  if (!display || !display->heaterOn) return false;
  // Walls that follow a heat bath need a fresher reading than the displays alone.
  gasSampleSteps = 5;
  *meanKinetic = MeanKineticEnergy(*this, *display);
  *target = display->temperatureTarget;
  return true;
}

}  // namespace qw
