#pragma once
// Schematic documents of the stand-in schematic library for the tests, reached through the
// same binder the plug-in uses.

#include <string>

#include "models/New_SchClass.h"

namespace fixture {

// Opens a document of tests/models/data (or an absolute path) in the schematic library.
drevan::TSchHandle openDocument(const std::string& name);
std::string dataPath(const std::string& name);
// The component of that designator in the document, 0 when there is none.
drevan::TSchHandle component(drevan::TSchHandle document, const std::string& designator);
// The component's first simulation implementation, 0 without one.
drevan::TSchHandle implementation(drevan::TSchHandle component);

// Opens or closes a project in the workspace library, which the test program loads at its
// start (after showing that the workspace binding finds none before).
bool openProject(const std::string& fileName);
void closeProject(const std::string& fileName);

}  // namespace fixture
