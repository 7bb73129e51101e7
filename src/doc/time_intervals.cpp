/*
 * Converts between a document's time settings and the values a page edits, in both directions.
 * LoadClickIntervals fills the page from the document, and the two Apply functions write one
 * interval each back. The document's timeStep, timeScaling and clicksPerDraw or drawInterval stay
 * the source of the derived values. ScaleShownVectors is separate and changes only display scales.
 */
#include "doc/time_intervals.h"

#include "doc/document_settings.h"
#include "doc/setting_table.h"

namespace qw {

namespace {

// Clicks per drawing from a count that may come out below one.
unsigned AtLeastOne(float clicks) {
  // A NaN fails the comparison and so also ends as one click.
  const unsigned n = clicks >= 1.0f ? unsigned(clicks) : 0u;
  return n == 0 ? 1u : n;
}

}  // namespace

ClickIntervals LoadClickIntervals(const DocumentSettings& doc) {
  ClickIntervals page;
  page.drawInClicks = doc.drawInClicks != 0;
  page.realClick = doc.timeStep / doc.timeScaling;
  page.simulationClick = doc.timeStep;
  if (page.drawInClicks) {
    page.drawClicks = doc.clicksPerDraw;
    // With timeStep 0.01, timeScaling 10 and 5 clicks, a click lasts 0.001 s and a drawing about 5
    // ms.
    page.drawMilliseconds = page.realClick * float(page.drawClicks) * 1000.0f;
  } else {
    page.drawMilliseconds = doc.drawInterval * 1000.0f;
    page.drawClicks = AtLeastOne(doc.drawInterval / page.realClick);
  }
  return page;
}

void ApplyClickInterval(DocumentSettings& doc, const ClickIntervals& page) {
  // Multiplying by timeScaling undoes the division in LoadClickIntervals.
  doc.timeStep = page.inRealTime ? page.realClick * doc.timeScaling : page.simulationClick;
}

void ApplyDrawingInterval(DocumentSettings& doc, const ClickIntervals& page) {
  if (page.drawInClicks) {
    // This reads the document's timeStep, not the page's click, so a click interval edited but not
    // yet applied has no effect here.
    doc.drawInterval = doc.timeStep * float(page.drawClicks) / doc.timeScaling;
    doc.clicksPerDraw = page.drawClicks;
  } else {
    doc.drawInterval = page.drawMilliseconds / 1000.0f;
    doc.clicksPerDraw = AtLeastOne(doc.drawInterval * doc.timeScaling / doc.timeStep);
  }
}

bool ScaleShownVectors(DocumentSettings& doc, float f) {
  // Working on a copy lets a refusal leave doc untouched, even after some scales were multiplied.
  DocumentSettings s = doc;
  if (s.showForces) s.forceScale *= f;
  if (s.showVelocity) s.velocityScale *= f;
  if (s.showPressure) s.pressureScale *= f;
  if (s.showAcceleration) s.accelerationScale *= f;
  if (s.colourBondStress) s.bondStressScale /= f;
  // All five scales are checked, including those not shown, so a hidden one outside its range also
  // refuses the change.
  for (Setting scale : {Setting::kForceScale, Setting::kVelocityScale, Setting::kPressureScale,
                        Setting::kAccelerationScale, Setting::kBondStressScale}) {
    if (!SettingAccepts(scale, SettingValue(s, scale))) return false;
  }
  doc = s;
  return true;
}

}  // namespace qw
