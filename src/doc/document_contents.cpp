#include "doc/document_contents.h"

#include "core/qw_object.h"
#include "data/attractor_display.h"
#include "data/distrib_display.h"
#include "data/graph_vs_time_display.h"
#include "data/kepe_display.h"
#include "data/param_trace.h"
#include "doc/proxy_store.h"
#include "view/camera.h"

namespace qw {

DocumentContents::DocumentContents() : proxyStore(std::make_unique<ProxyStore>()) {}

DocumentContents::~DocumentContents() {
  // The document is mostly gone by now: the store must not report its death to it.
  if (proxyStore) proxyStore->document = nullptr;
}

void DocumentContents::ClearContents() {
  // Displays refer to traces, so they go first.
  energyDisplays.clear();
  distributionDisplays.clear();
  graphDisplays.clear();
  attractorDisplays.clear();
  traces.clear();
  cameras.clear();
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
  for (CQWObject*& wall : gasWalls) {
    if (wall == obj) wall = nullptr;
  }
}

}  // namespace qw
