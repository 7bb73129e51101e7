#pragma once

namespace qw {

class CKEPEDisplay;
class CQWObject;
class CQwellDoc;

// The energies the energy displays and the traces read. A null object stands for the
// selection when something is selected, else for the whole world.
float KineticEnergyOf(CQwellDoc& doc, CQWObject* obj, bool relativeToCentreOfMass);
// Field, spring and mutual gravitational energy; the whole world adds the mutual energies
// its pairs recorded during the last step.
float PotentialEnergyOf(CQwellDoc& doc, CQWObject* obj);

// Refreshes an energy display's member count and energies from the world.
void MeasureEnergyDisplay(CQwellDoc& doc, CKEPEDisplay& display);
// The display's cached kinetic energy per member, the cache refreshed first when it is due.
float MeanKineticEnergy(CQwellDoc& doc, CKEPEDisplay& display);
// The temperature energy display `index` shows (trace kind 18): its mean kinetic energy, or,
// while its heater is on and the gas is colder than the target, the target after the gas
// has been heated to it. 0 without such a display.
float DisplayTemperature(CQwellDoc& doc, int index);

}  // namespace qw
