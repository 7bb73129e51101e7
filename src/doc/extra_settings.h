#pragma once

namespace qw {

// Document settings that the file keeps and nothing else reads, stored and restored
// exactly, and the interval of the gas temperature sample.
struct ExtraDocumentSettings {
  int displayWord1 = 1;
  int displayWord2 = 0;
  int displayWord3 = 0;
  int displayWord4 = 0;
  // Also what the energy displays' maximum is: 1 (as in every file that never set it), the
  // largest energy they have shown, rounded up; 0, the maximum each display holds.
  int displayWord5 = 1;
  float displayValue1 = 5.0f;
  float displayValue2 = 1.0f;
  float extraScale = 0.0f;
  // Steps between two refreshes of the energy displays' cached temperature.
  int gasSampleSteps = 50;
};

}  // namespace qw
