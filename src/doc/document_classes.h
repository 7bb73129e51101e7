#pragma once

namespace qw {

class ClassRegistry;

// Adds the classes a document file may name beside the world's objects: cameras, traces
// and the four kinds of data display, and the core's object classes. Called at start-up
// with the program's registry, next to the compound classes.
void RegisterDocumentClasses(ClassRegistry& registry);

}  // namespace qw
