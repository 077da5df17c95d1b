#pragma once
// The names of the parameters with fixed roles in a component's simulation model link and in
// the values a netlist template reads.

namespace drevan {

// Implementation parameters of the model link.
inline constexpr const char* kParamKind = "Kind";
inline constexpr const char* kParamSubKind = "SubKind";
inline constexpr const char* kParamNetlist = "Netlist";
inline constexpr const char* kParamSpicePrefix = "Spice Prefix";

// Further values the netlist preview hands the template.
inline constexpr const char* kParamModel = "Model";
inline constexpr const char* kParamModelLocation = "ModelLocation";
inline constexpr const char* kParamDesignator = "Designator";
inline constexpr const char* kParamPortMap = "Port Map";

}  // namespace drevan
