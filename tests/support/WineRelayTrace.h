#pragma once

// Wine's relay trace (WINEDEBUG=+relay): what a Windows program asks of the system, where Wine shows
// nothing on screen of what Windows would (an error box for an empty card-reader slot, say).

#include <QString>

namespace testsupport {

// Has the relay trace of the prefix's programs show only `calls` ("kernel32.SetErrorMode;…"), which
// keeps it short and the programs quick. Wine reads it as a program starts.
bool TraceOnlyCalls(const QString& prefix, const QString& calls);

// The calls MissingDiskBoxFault reads, for TraceOnlyCalls.
inline constexpr char kMissingDiskBoxCalls[] = "kernel32.GetErrorMode;kernel32.SetErrorMode;kernel32.SetCurrentDirectoryW";

// Where `trace` (of kMissingDiskBoxCalls) shows a program that could stop on Windows' box "There is no
// disk in the drive", why: before the first folder is entered, the error mode must be asked to fail
// critical errors (SEM_FAILCRITICALERRORS), keeping the modes already set. Empty where it was.
QString MissingDiskBoxFault(const QString& trace);

} // namespace testsupport
