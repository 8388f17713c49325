// sorvo-tune MACHINE --return R [--hit H] [--volatility V] [-o FILE]: tunes a machine's strips.
#include <iostream>
#include <string>
#include <vector>

#include "tools/report/run_tune.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return report::RunTune(args, std::cout, std::cerr);
}
