/*
 * Owns a document's lists and keeps the plain pointers held in them from outliving their objects.
 * A death reported to OnObjectDying is passed to each camera, trace and display, which drops its
 * own references.
 */
#include "doc/document_contents.h"

#include "core/qw_object.h"
#include "doc/attractor_display.h"
#include "doc/camera.h"
#include "doc/distrib_display.h"
#include "doc/graph_vs_time_display.h"
#include "doc/kepe_display.h"
#include "doc/param_trace.h"
#include "doc/proxy_store.h"

namespace qw {

DocumentContents::DocumentContents() : proxyStore(std::make_unique<ProxyStore>()) {}

// Defined here because destroying the lists needs the complete element types, which the header
// only declares.
DocumentContents::~DocumentContents() = default;

void DocumentContents::ClearContents() {
  // Displays refer to traces, so they go first.
  energyDisplays.clear();
  distributionDisplays.clear();
  graphDisplays.clear();
  attractorDisplays.clear();
  traces.clear();
  cameras.clear();
  // Empties the store but keeps it, since proxyStore must never be null.
  proxyStore->DeleteAllChildren();
  gasWalls.fill(nullptr);
}

void DocumentContents::OnObjectDying(CQWObject* obj) { ForgetInContents(obj); }

void DocumentContents::ForgetInContents(const CObject* obj) {
  for (auto& c : cameras) c->ForgetObject(obj);
  for (auto& t : traces) t->ForgetObject(obj);
  for (auto& d : energyDisplays) d->ForgetObject(obj);
  for (auto& d : distributionDisplays) d->ForgetObject(obj);
  for (auto& d : graphDisplays) d->ForgetObject(obj);
  for (auto& d : attractorDisplays) d->ForgetObject(obj);
  // Checks all six slots, so an object standing in several is cleared from each.
  for (CQWObject*& wall : gasWalls) {
    if (wall == obj) wall = nullptr;
  }
}

}  // namespace qw
