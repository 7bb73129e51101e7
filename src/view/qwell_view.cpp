#include "view/qwell_view.h"

#include "doc/qwell_doc.h"

namespace qw {

void CQwellView::InitFromDocument(const CQwellDoc& doc) {
  editEnabled = doc.viewEditEnabled;
  sqrtSizes = doc.viewSqrtSizes;
  sizeScale = doc.viewSizeScale;
  sizeScale2 = doc.viewSizeScale2;
  arrowLimitBase = arrowLimit = doc.viewArrowLimitBase;
  arrowCompression = doc.viewArrowCompression;
  showOrbits = doc.viewShowOrbits;
  eraseMoving = doc.viewEraseMoving;
  showLabels = doc.showObjectLabels;
  backgroundColour = doc.colours[3];
  viewIndex = doc.savedViewIndex;
  UpdateAxis();
}

void CQwellView::UpdateAxis() {
  switch (viewIndex) {
    case 0: axis = 2; break;
    case 1: axis = 0; break;
    case 2: axis = 1; break;
    default: axis = 2; break;  // camera views; plane cameras come with the cameras
  }
}

}  // namespace qw
