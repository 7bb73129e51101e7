#pragma once

namespace qw {

class CQwellDoc;

// Gives the document the built-in world at a dialog index (see WorldAt) with every setting
// at its default, then the settings that suit that world. An index outside the table, or a
// world the catalogue cannot build, gives an empty world.
void BuildNewDocument(CQwellDoc& doc, int worldIndex);

// A world kind of a layer above (the snooker game) that needs settings of its own: that layer
// gives them at start-up, and every new document of the kind takes them before its world is
// built.
using WorldSettings = void (*)(CQwellDoc& doc);
void RegisterWorldSettings(int kind, WorldSettings apply);

}  // namespace qw
