// sorvo-sim MACHINE --spins N [--threads T] [--seed S]: the Monte Carlo fast path.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "tools/report/run_sim.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // The progress line is for people watching, never for pipes or CI logs.
    return report::RunSim(args, std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
}
