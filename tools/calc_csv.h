#pragma once
// corvane-calc calc --csv: a batch of cases as CSV in and out.

#include "engine/methodlibrary.h"
#include "tools/calcinput.h"
#include "tools/commands.h"

#include <cstddef>
#include <span>

namespace corvane::tools {

// Records read and calculated at a time: enough that the main thread's
// reading and writing and the ends of the chunks cost the threads little
// (on two cores, two jobs ran a million lines 1.45 times as fast as one with
// 8,192 records, 1.8 times with 65,536), few enough that memory stays
// bounded on any input (two chunks and their rows: about 130 MB for lines of
// 190 bytes).
inline constexpr std::size_t kCsvChunkRecords = 65536;

// Reads a header naming the fourteen input columns in any order, then one
// case per record (units/csvtext.h), and writes a header and one row per
// case: the other columns of the input first, as read (a column named like
// one of the results is dropped, since the row carries the fresh result),
// then the inputs, the results, failed, failedStep and the two map points.
// An input cell must be a number by the rule of units/numbertext.h, with
// spaces around it allowed.
//
// A file is checked in a first pass before any row is written. Standard
// input cannot be read twice: it is streamed, so the rows before a bad line
// have already been written (each one complete) when the error is reported.
// Exit status 0, or 2 with a message naming the line and the field.
//
// The records are checked, calculated and formatted on `jobs` threads (at
// least 1), a bounded number of records at a time; the output and the
// messages are the same for any number of jobs.
//
// The values of `methods` are columns after govierY, in their order, named
// after the methods (empty where a method has no value); an input column of
// such a name is dropped like a result's.
int RunCalcCsv(CalcInput &input, CommandIo io, unsigned jobs, std::span<const engine::Method> methods = {});

}  // namespace corvane::tools
