// sorvo-sim MACHINE --spins N [--threads T] [--seed S]: the Monte Carlo fast path.
#include <iostream>
#include <string>
#include <vector>

#include "tools/report/run_sim.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return report::RunSim(args, std::cout, std::cerr);
}
