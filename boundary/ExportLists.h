#pragma once
// How a list of exported functions becomes the exporter's declarations, the binder's pointer
// types and its table. A list is a macro LIST(X) that expands X(prefix, name, result,
// parameters) once for each function prefix##name; the generators below are its X.

// Declares the export in the module that defines it. A definition whose result or parameters
// differ from the list does not compile, since C functions cannot overload.
#define BOUNDARY_EXPORT(prefix, name, result, parameters) \
  extern "C" __attribute__((visibility("default"))) result prefix##name parameters;

// The pointer type boundary::T<prefix><name>.
#define BOUNDARY_POINTER_TYPE(prefix, name, result, parameters) using T##prefix##name = result(*) parameters;

// A member of a binder's table, named without the prefix; null until bound.
#define BOUNDARY_MEMBER(prefix, name, result, parameters) boundary::T##prefix##name name = nullptr;

// Binds the member of the table `functions` by the export's name through `lookup` (a name to
// an address, null when missing), both of which the expanding code defines.
#define BOUNDARY_BIND(prefix, name, result, parameters) \
  functions.name = reinterpret_cast<boundary::T##prefix##name>(lookup(#prefix #name));
