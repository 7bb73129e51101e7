#pragma once

namespace qw {

class ClassRegistry;

// Adds every class a document file may name: the object classes of the core and of the
// compounds, cameras, traces and the four kinds of data display. Called at start-up with
// the program's registry; each layer registers only its own classes.
void RegisterDocumentClasses(ClassRegistry& registry);

}  // namespace qw
