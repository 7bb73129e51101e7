/*
 * Stands in for the application around the link code, so that link tests run without windows. The
 * host owns its documents, and each document owns its model, its linked windows and its views.
 * Open builds a document that already has one view, and the overrides hand out raw pointers to
 * objects that stay owned here. Calls that would show, send or refresh something only add to a
 * counter or a list, which the test reads afterwards.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "doc/new_document.h"
#include "doc/qwell_doc.h"
#include "link/control_record.h"
#include "link/data_handles.h"
#include "link/link_dispatcher.h"
#include "link/link_notice.h"
#include "view/qwell_view.h"

namespace qw::test {

struct FakeLinkView final : LinkView {
  CQwellView model;
  std::string name;
  int invalidated = 0;
  CQwellView& Model() override { return model; }
  std::string Name() const override { return name; }
  void SetViewIndex(int index) override { model.viewIndex = index; }
  void Invalidate(bool) override { ++invalidated; }
};

struct FakeLinkDocument final : LinkDocument {
  explicit FakeLinkDocument(std::string docTitle, int world = 0) : title(std::move(docTitle)) {
    // The world has to be built before the view is added, because AddView initialises the view's
    // model from the document as it is at that moment.
    BuildNewDocument(doc, world);
    AddView();
  }
  // The views are held by pointer, so the returned reference stays valid when later calls make the
  // list grow.
  FakeLinkView& AddView(const std::string& name = {}) {
    views.push_back(std::make_unique<FakeLinkView>());
    views.back()->model.InitFromDocument(doc);
    views.back()->name = name;
    return *views.back();
  }
  std::string Title() const override { return title; }
  CQwellDoc& Doc() override { return doc; }
  LinkedWindows& Linked() override { return linked; }
  std::vector<LinkView*> Views() override {
    std::vector<LinkView*> out;
    for (auto& v : views) out.push_back(v.get());
    return out;
  }
  void FocusFirstView() override { ++focused; }

  std::string title;
  CQwellDoc doc;
  LinkedWindows linked;
  std::vector<std::unique_ptr<FakeLinkView>> views;
  int focused = 0;
};

struct FakeLinkHost final : LinkHost {
  std::vector<LinkDocument*> Documents() override {
    std::vector<LinkDocument*> out;
    for (auto& d : docs) out.push_back(d.get());
    return out;
  }
  // A notice is only stored; nothing is delivered until the test takes it from posts and passes it
  // on itself.
  void Post(const LinkNotice& notice) override { posts.push_back(notice); }
  // Every handle counts as an existing window except one. Setting goneWindow to 4097, the control
  // window Record fills in, makes that control vanish.
  bool WindowExists(std::uint32_t window) const override { return window != goneWindow; }
  // Null until the test sets bound; BindTimer counts its calls but does not change it.
  LinkDocument* BoundDocument() override { return bound; }
  // Both lists grow together, so entry i of bars and entry i of barDocuments come from the same
  // call.
  void ShowDataBar(int bar, const ControlRecord&, LinkDocument* doc) override {
    bars.push_back(bar);
    barDocuments.push_back(doc);
  }
  void ShowToolBars(LinkDocument&, const ControlRecord&) override { ++toolBars; }
  bool HostView(LinkDocument& doc, const ControlRecord& r) override {
    // The downcast holds because the host's own documents are all made by Open as
    // FakeLinkDocument; a document of another kind must not be passed here.
    static_cast<FakeLinkDocument&>(doc).AddView(r.ViewName);
    return true;
  }
  void Rewind(LinkDocument&) override { ++rewinds; }
  void RefreshFrame(LinkDocument&, bool) override { ++refreshes; }
  void BindTimer(LinkDocument&) override { ++binds; }
  // An empty value is kept as empty, so a test can tell it from a sent 0.
  void SendValue(std::uint32_t window, std::int32_t parameterId, std::optional<float> value) override {
    values.push_back({window, parameterId, value});
  }

  FakeLinkDocument& Open(const std::string& title, int world = 0) {
    docs.push_back(std::make_unique<FakeLinkDocument>(title, world));
    return *docs.back();
  }

  std::vector<std::unique_ptr<FakeLinkDocument>> docs;
  std::vector<LinkNotice> posts;
  std::vector<int> bars;
  std::vector<LinkDocument*> barDocuments;
  LinkDocument* bound = nullptr;
  std::uint32_t goneWindow = 0xDEAD;
  int toolBars = 0, rewinds = 0, refreshes = 0, binds = 0;
  struct Value {
    std::uint32_t window;
    std::int32_t parameterId;
    std::optional<float> value;
  };
  std::vector<Value> values;
};

// A record as a control with default properties sends it.
inline ControlRecord Record(int type, const std::string& fileTitle = "abc.qw") {
  ControlRecord r;
  r.controlWindow = 4097;
  r.messageType = type;
  r.FileTitle = fileTitle;
  r.bUseBGColour = 1;
  r.value = 1.0f;
  r.ScaleView = 1.0f;
  r.bUseFillColour = 1;
  r.propRadius = r.propRadius2 = 1.0f;
  r.ArrowMax = 100.0f;
  r.LogScale = 0.25f;
  r.floatData = 1.0f;
  r.longData = 1;
  return r;
}

}  // namespace qw::test
