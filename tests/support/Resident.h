#pragma once
// The resident size of this process, for the benchmarks' memory figures.

#include <fstream>
#include <unistd.h>

inline double ResidentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    double size = 0.0;
    double resident = 0.0;
    statm >> size >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}
