#pragma once

#include <string>
#include <vector>

#include "doc/document_view.h"
#include "doc/qwell_doc.h"
#include "link/data_handles.h"
#include "link/link_dispatcher.h"
#include "view/qwell_view.h"

namespace qw {

// The run as the link's dispatcher sees it, so that a control record does to the document what
// it does in the program: one open document, named as the program names it, with one view, and
// no page to show pictures in or to tell anything. The records that show something in a page
// (a data bar's display choice aside) change nothing here; a hosted view is refused.
class RecordHost final : public LinkHost {
 public:
  RecordHost(CQwellDoc& doc, std::string title, int viewIndex) : document_(doc, std::move(title)) {
    document_.view.model.InitFromDocument(doc);
    document_.view.model.viewIndex = viewIndex;
    document_.view.model.UpdateAxis();
  }

  std::vector<LinkDocument*> Documents() override { return {&document_}; }
  void Post(const LinkNotice&) override {}
  bool WindowExists(std::uint32_t) const override { return false; }
  LinkDocument* BoundDocument() override { return &document_; }
  void ShowDataBar(int, const ControlRecord&, LinkDocument*) override {}
  void ShowToolBars(LinkDocument&, const ControlRecord&) override {}
  bool HostView(LinkDocument&, const ControlRecord&) override { return false; }
  void Rewind(LinkDocument& doc) override { doc.Doc().Rewind(); }
  void RefreshFrame(LinkDocument& doc, bool throttle) override {
    if (doc.Doc().host) doc.Doc().host->RefreshFrame(&doc.Doc(), throttle);
  }
  void BindTimer(LinkDocument&) override {}
  void SendValue(std::uint32_t, std::int32_t, std::optional<float>) override {}

 private:
  struct View final : LinkView {
    CQwellView model;
    CQwellView& Model() override { return model; }
    std::string Name() const override { return {}; }
    void SetViewIndex(int index) override {
      model.viewIndex = index;
      model.UpdateAxis();
    }
    void Invalidate(bool) override {}
  };
  struct Document final : LinkDocument {
    Document(CQwellDoc& d, std::string t) : doc(d), title(std::move(t)) {}
    std::string Title() const override { return title; }
    CQwellDoc& Doc() override { return doc; }
    LinkedWindows& Linked() override { return linked; }
    std::vector<LinkView*> Views() override { return {&view}; }
    void FocusFirstView() override {}

    CQwellDoc& doc;
    std::string title;
    LinkedWindows linked;
    View view;
  };
  Document document_;
};

}  // namespace qw
