#pragma once

namespace qw {

struct DocumentSettings;

// What the "Time+" page shows of a document's clock: how long a click (one step) lasts in
// simulated and in real time, and the drawing interval in clicks and in milliseconds.
struct ClickIntervals {
  bool drawInClicks = false;
  // ">>" of the click interval reads the real-time edit, else the simulated one.
  bool inRealTime = true;
  // timeStep / timeScaling, in seconds.
  float realClick = 0.0f;
  // timeStep.
  float simulationClick = 0.0f;
  unsigned drawClicks = 1;
  float drawMilliseconds = 0.0f;
};

ClickIntervals LoadClickIntervals(const DocumentSettings& doc);
// The click interval's ">>": the step length from the chosen edit.
void ApplyClickInterval(DocumentSettings& doc, const ClickIntervals& page);
// The drawing interval's ">>": the interval and the clicks per drawing from the chosen edit.
void ApplyDrawingInterval(DocumentSettings& doc, const ClickIntervals& page);

// The "Scaling:" slider of the vector display: the scales of the vector kinds shown grow by f,
// and the bond stress colours' scale, where shown, shrinks by as much. False, changing
// nothing, when a scale would leave its range.
bool ScaleShownVectors(DocumentSettings& doc, float f);

}  // namespace qw
