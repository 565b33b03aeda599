#pragma once
// What the parts of the Python module share: one line's inputs read from
// keyword arguments or a dict, one calculation's results as a dict, and the
// reference database the module reads units and pipes from.

#include <optional>
#include <string>
#include <vector>

#include <pybind11/pybind11.h>

#include "engine/caserecords.h"
#include "engine/methodlibrary.h"

namespace corvane::python {

namespace py = pybind11;

// The fourteen inputs by their calc names, SI. `name` is allowed beside them
// (a line read from calc's JSON or a project carries one) and not used here.
// A missing or unknown name raises TypeError, a value that is not a real
// number TypeError, a NaN or infinity ValueError; each message starts with
// `function` and names the input.
engine::CaseInputs InputsFromMapping(const py::dict &values, const char *function);

// A "methods" argument: None for none, "all" for every method of the
// library, or an iterable of names of corvane.METHODS, each once. Raises
// TypeError for another kind of value, ValueError for an unknown or repeated
// name; messages start with `function`.
std::vector<engine::Method> MethodsArgument(const py::object &value, const char *function);

// Every result by its calc name (None where its step was not reached),
// "failed", "failedStep" (None or 1..14), "failedMethod" (None or the
// step's method), "bakerPoint" and "govierPoint" ((x, y) or None).
py::dict ResultsDict(const engine::CaseResults &r);

// The reference database: `explicitPath` when given (it must be a file),
// else the file the programs find (refdata::LocateReferenceDatabase from
// the module's own folder, then the installed data folder). Raises
// FileNotFoundError naming the places looked in.
std::string ReferenceDatabase(const std::optional<std::string> &explicitPath);

void AddReferenceData(py::module_ &m);
void AddProjects(py::module_ &m);
void AddProfile(py::module_ &m);
void AddMatch(py::module_ &m);

}  // namespace corvane::python
