#include "document_json.h"

#include <QJsonArray>

#include "compound/bond.h"
#include "compound/compound_object.h"
#include "core/simple_object.h"
#include "doc/qwell_doc.h"

namespace qw {

namespace {

QJsonArray ToJson(const Vec3& v) { return {double(v.x), double(v.y), double(v.z)}; }

QString Text(const std::string& s) { return QString::fromStdString(s); }

QJsonObject ObjectToJson(const CQWObject& obj) {
  QJsonObject o;
  o["class"] = QString::fromLatin1(obj.GetRuntimeClass()->name);
  o["name"] = Text(obj.name);
  Vec3 position;
  obj.GetPosition(&position);
  o["position"] = ToJson(position);
  o["mass"] = double(obj.GetMass());
  o["free"] = obj.free != 0;
  if (const auto* body = dynamic_cast<const CQWSimpleObject*>(&obj)) {
    o["velocity"] = ToJson(body->velocity);
    o["radius"] = double(body->GetRadius());
  }
  if (const auto* group = dynamic_cast<const CQWCompoundObject*>(&obj)) {
    Vec3 v;
    group->GetCentreOfMassVelocity(&v);
    o["velocity"] = ToJson(v);
  }
  if (const auto* bond = dynamic_cast<const CQWBond*>(&obj)) {
    o["length"] = double(bond->GetLength());
    o["restLength"] = double(bond->GetRestLength());
    o["tension"] = double(bond->GetTension());
  }
  if (const auto* compound = CQWCompoundObject::FromObject(&obj)) {
    QJsonArray children, decorations, bonds;
    for (const auto& c : compound->children) children.append(ObjectToJson(*c));
    for (const auto& d : compound->decorations) decorations.append(ObjectToJson(*d));
    for (const auto& b : compound->bonds) bonds.append(ObjectToJson(*b));
    o["children"] = children;
    o["decorations"] = decorations;
    o["bonds"] = bonds;
  }
  return o;
}

QJsonObject SettingsToJson(const DocumentSettings& s) {
  QJsonObject o;
#define QW_SETTING(field) o[#field] = double(s.field)
  QW_SETTING(timeStep);
  QW_SETTING(startTime);
  QW_SETTING(absoluteTime);
  QW_SETTING(timeScaling);
  QW_SETTING(speedFactor);
  QW_SETTING(drawInClicks);
  QW_SETTING(clicksPerDraw);
  QW_SETTING(drawInterval);
  QW_SETTING(minIntervalOn);
  QW_SETTING(minInterval);
  QW_SETTING(beginStepPerTick);
  QW_SETTING(timeUnitIndex);
  QW_SETTING(distanceUnitIndex);
  QW_SETTING(refreshPeriod);
  QW_SETTING(autoStop);
  QW_SETTING(autoStopTime);
  QW_SETTING(rewindOnAutoStop);
  QW_SETTING(runCompleted);
  QW_SETTING(endOfRunNotice);
  QW_SETTING(pauseEvery);
  QW_SETTING(pauseInterval);
  QW_SETTING(hearSounds);
  QW_SETTING(colourBondStress);
  QW_SETTING(bondStressScale);
  QW_SETTING(bondsRememberLength);
  QW_SETTING(colourBondDeformation);
  QW_SETTING(deriveAccnFromPosition);
  QW_SETTING(showComponentForces);
  QW_SETTING(showForces);
  QW_SETTING(showPressure);
  QW_SETTING(showVelocity);
  QW_SETTING(showAcceleration);
  QW_SETTING(vectors3D);
  QW_SETTING(reverseVectorsDotted);
  QW_SETTING(useBufferScreen);
  QW_SETTING(bufferScreenColour);
  QW_SETTING(showObjectLabels);
  QW_SETTING(showParamsAsText);
  QW_SETTING(showCentresOfMass);
  QW_SETTING(redrawOnlyWhatMoves);
  QW_SETTING(recordSpringPE);
  QW_SETTING(recordGravitationalPE);
  QW_SETTING(mutualGravitation);
  QW_SETTING(accumulateDistributions);
  QW_SETTING(vectorSmoothing);
  QW_SETTING(velocityScale);
  QW_SETTING(forceScale);
  QW_SETTING(accelerationScale);
  QW_SETTING(pressureScale);
  QW_SETTING(planeViewZoom);
  QW_SETTING(resortInterval);
  QW_SETTING(savedViewIndex);
  QW_SETTING(bufferPositions);
  QW_SETTING(bufferSize);
  QW_SETTING(bufferSpeed);
  QW_SETTING(adaptiveTime);
  QW_SETTING(adaptiveRatio);
  QW_SETTING(impulseTimeFactor);
#undef QW_SETTING
  o["simulationName"] = Text(s.simulationName);
  o["timeLabel"] = Text(s.timeLabel);
  return o;
}

}  // namespace

QJsonObject DocumentToJson(const CQwellDoc& doc) {
  QJsonObject o;
  o["formatVersion"] = int(doc.formatVersion);
  o["fileVersion"] = int(doc.fileVersion);
  o["simTime"] = doc.simTime;
  o["settings"] = SettingsToJson(doc);
  o["world"] = doc.world ? QJsonValue(ObjectToJson(*doc.world)) : QJsonValue();
  o["cameras"] = QJsonArray();
  o["traces"] = QJsonArray();
  return o;
}

}  // namespace qw
