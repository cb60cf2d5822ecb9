#pragma once
// Figures about this process for the start-up and memory lines the runs
// print: how long ago the kernel started it, and its resident memory.
// Linux only (/proc); each returns -1 when it cannot tell.

namespace process {

// Milliseconds since the process started, loading the program included
// (the start is known to the kernel's clock tick, 10 ms).
double ageMs();
// Resident memory now, and the most the process has had, in MiB.
double residentMiB();
double peakResidentMiB();
// Processor seconds spent by every thread of the process so far.
double cpuSeconds();

}  // namespace process
