#pragma once
// The stand-in schematic documents as plain data, and their text file format, shared by the
// schematic library and the workspace library of the stand-in host.
//
// A file starts with "SCH 1.0" (a schematic) or "SCHLIB 1.0" (a component library) and holds
// one item a line, leading blanks ignored, "#" starting a comment line:
//
//   component R1                      a component and its designator, up to "end"
//     library Simulation.SchLib|Res   the source library and the library reference
//     at 100 200                      location
//     parts 1                         number of parts
//     param Value=1k                  a component parameter (name=value; the name may hold blanks)
//     pin 1 A 90 200 10 2 0 IN        designator, name, x, y, length, orientation (0-3), part,
//                                     net: a label names the net, "#n" is unnamed net n, "-" none
//     implementation                  a simulation implementation, up to "end"
//       model RES                     model name
//       modelkind SIM                 model kind (carried)
//       description Resistor
//       libraryflags 0 0              library model available, use library model
//       portmap (1:1),(2:2)
//       datafile MDL RES models.lib   kind, entity name ("" for none), location (the rest of the line)
//       param Spice Prefix=R          an implementation parameter
//     end
//   end

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace halvane::schematic {

struct Parameter {
  std::string name;
  std::string value;
};

struct DatafileLink {
  std::string kind;
  std::string entity;
  std::string location;
};

struct Implementation {
  std::string modelName;
  std::string modelKind;
  std::string description;
  std::string portMap;
  bool libraryModelAvailable = false;
  bool useLibraryModel = false;
  std::vector<Parameter> parameters;
  std::vector<DatafileLink> datafiles;
};

struct Pin {
  std::string designator;
  std::string name;
  int x = 0, y = 0, length = 0, orientation = 0, ownerPart = 0;
  std::string net = "-";
};

struct Component {
  std::string designator;
  std::string sourceLibrary;
  std::string libraryReference;
  int x = 0, y = 0, partCount = 1;
  std::vector<Parameter> parameters;
  std::vector<Pin> pins;
  std::vector<Implementation> implementations;
};

struct Schematic {
  bool library = false;
  std::vector<Component> components;
};

// False with a message naming the line when the text is not a schematic.
bool readSchematic(std::istream& in, Schematic& schematic, std::string& error);
void writeSchematic(std::ostream& out, const Schematic& schematic);
bool loadSchematic(const std::string& path, Schematic& schematic, std::string& error);
bool saveSchematic(const std::string& path, const Schematic& schematic);

}  // namespace halvane::schematic
