#include <memory>
#include <string>
#include <vector>

#include "compound/compound_object.h"
#include "core/simple_object.h"
#include "doc/camera.h"
#include "doc/qwell_doc.h"
#include "doc/world_settings.h"

namespace qw {

namespace {

float LookFromLength(CCamera& camera) { return camera.GetLookFrom(nullptr).Length(); }

void CollectBodies(CQWCompoundObject& compound, std::vector<CQWSimpleObject*>& bodies) {
  for (const auto& child : compound.children) {
    if (CQWSimpleObject* body = child->AsBody())
      bodies.push_back(body);
    else if (CQWCompoundObject* inner = CQWCompoundObject::FromObject(child.get()))
      CollectBodies(*inner, bodies);
  }
}

// The world's centre of mass at rest at the origin: mass-weighted in double precision over
// every body, so that the bodies of the Earth's container count one by one.
void CentreWorld(CQWCompoundObject& world) {
  double m = 0.0, p[3] = {0, 0, 0}, v[3] = {0, 0, 0};
  std::vector<CQWSimpleObject*> bodies;
  CollectBodies(world, bodies);
  for (CQWSimpleObject* body : bodies) {
    const double w = body->mass();
    m += w;
    for (int k = 0; k < 3; ++k) {
      p[k] += w * double((&body->position().x)[k]);
      v[k] += w * double((&body->velocity().x)[k]);
    }
  }
  if (m == 0.0) return;
  const Vec3 pc{float(p[0] / m), float(p[1] / m), float(p[2] / m)};
  const Vec3 vc{float(v[0] / m), float(v[1] / m), float(v[2] / m)};
  for (CQWSimpleObject* body : bodies) {
    body->position() -= pc;
    body->velocity() -= vc;
  }
}

// A camera sitting on the body named from (or at camera 0's place without one), looking at
// the body named at.
void AddCamera(CQwellDoc& doc, const std::string& from, const std::string& at, const std::string& name, float zoom,
               FramingSubject framing) {
  auto camera = std::make_unique<CCamera>(name);
  camera->framing = framing;
  CQWObject* eye = doc.world->FindByName(from);
  camera->lookFromMode = eye ? LookFromObject : LookFromPoint;
  camera->lookFromObject = eye;
  camera->SetLookAtObject(doc.world->FindByName(at));
  camera->focusDistance = LookFromLength(*doc.cameras.at(0));
  camera->zoom = zoom;
  doc.cameras.push_back(std::move(camera));
}

void Follow(CQwellDoc& doc, CCamera& camera, CQWObject* target, const char* name, float zoom, bool topView,
            FramingSubject framing) {
  CCamera& first = *doc.cameras.at(0);
  camera.framing = framing;
  camera.SetLookFromCamera(&first);
  camera.SetLookAtObject(target);
  camera.focusDistance = LookFromLength(first);
  camera.zoom = zoom;
  camera.name = name;
  if (topView) {
    camera.planeView = 1;
    camera.planeAxis = 1;
  }
}

}  // namespace

void ApplySolarSettings(CQwellDoc& doc, int kind) {
  doc.colours[3] = 0x000000;
  doc.velocityScale = 1e7f;
  doc.forceScale = 5e-11f;
  doc.timeScaling = 2e6f;
  doc.planeViewZoom = 1e-13f;
  doc.distanceUnitIndex = 5;
  doc.timeUnitIndex = 3;
  doc.drawInClicks = 1;
  doc.timeStep = 1800.0f;
  doc.viewArrowLimitBase = 100.0f;
  doc.resortInterval = 0;
  doc.clicksPerDraw = 48;
  doc.viewSizeScale = kind == 15 ? 1.0f : 10.0f;
  doc.viewSizeScale2 = 1.0f;

  // The catalogue turned the planets' orbits to lie about the x–z plane; the system moves
  // into its centre-of-mass frame.
  CentreWorld(*doc.world);
  CQWObject* earth = doc.world->FindByName("Earth");

  CCamera& whole = *doc.cameras.at(0);
  whole.SetOrbit(1e13f, 0.0f, 0.62f);
  whole.SetLookAtObject(doc.referenceObject);
  whole.focusDistance = LookFromLength(whole);
  if (kind == 15) {
    whole.zoom = 1.1e-13f;
    whole.name = "Geocentric view";
    whole.planeView = 1;
    whole.planeAxis = 1;
    doc.showVelocity = 0;
    doc.showForces = 0;
  } else {
    whole.zoom = 6.25e-14f;
    whole.name = "Whole Solar System";
  }
  // A new document's views frame each camera on what it is named for; the cameras that follow
  // a path across the sky keep the zoom that shows it, and the comet, a speck beside the planets,
  // is shown where it flies.
  Follow(doc, *doc.cameras.at(1), earth, "Earth and Moon", 1e-10f, kind != 12, FramingSubject::kCompanions);
  if (kind == 17) {
    Follow(doc, *doc.cameras.at(2), doc.world->FindByName("Comet"), "Comet", 1e-10f, false, FramingSubject::kNone);
    AddCamera(doc, "Earth", "Comet", "Earth to Comet", 1.2e-14f, FramingSubject::kNone);
    AddCamera(doc, "Comet", "Sun", "View from Comet", 7.5e-12f, FramingSubject::kTarget);
  }
  if (kind == 15) {
    for (const char* body :
         {"Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto", "Moon", "Sun"}) {
      AddCamera(doc, "Earth", body, std::string(body) + " path from Earth", 1.2e-14f, FramingSubject::kNone);
      AddCamera(doc, "Earth", body, std::string(body) + " from Earth", 7.5e-12f, FramingSubject::kTarget);
    }
  }
  doc.savedViewIndex = 3;
  doc.useBufferScreen = 1;
  doc.showObjectLabels = 1;
}

// Sets up camera 0 alone and leaves the bodies where they are, unlike the solar preset, which
// recentres them.
void ApplySatelliteSettings(CQwellDoc& doc) {
  doc.showVelocity = 1;
  doc.velocityScale = 2800.0f;
  doc.showAcceleration = 1;
  doc.accelerationScale = 1e7f;
  doc.colours[3] = 0xE0E0E0;
  doc.timeScaling = 1e5f;
  doc.planeViewZoom = 1e-9f;
  doc.distanceUnitIndex = 5;
  doc.timeUnitIndex = 6;
  doc.drawInClicks = 1;
  doc.timeStep = 10.0f;
  doc.viewEditEnabled = 1;
  doc.viewArrowLimitBase = 1000.0f;
  doc.resortInterval = 0;
  doc.clicksPerDraw = 60;
  doc.viewSizeScale = doc.viewSizeScale2 = 1.0f;
  CCamera& camera = *doc.cameras.at(0);
  camera.SetOrbit(1e10f, -1.76f, 0.26f);
  camera.SetLookAtObject(doc.referenceObject);
  camera.focusDistance = LookFromLength(camera);
  camera.zoom = 1.3e-9f;
  camera.name = "Earth and Satellites";
  doc.savedViewIndex = 2;
  doc.useBufferScreen = 1;
  doc.showObjectLabels = 1;
}

}  // namespace qw
