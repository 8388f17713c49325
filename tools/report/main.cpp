// sorvo-report MACHINE [--csv | --json] [--plot FILE.svg] [--watch]: a machine's reports and par
// sheet.
#include <iostream>
#include <string>
#include <vector>

#include "tools/report/run_report.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return report::RunReport(args, std::cout, std::cerr);
}
