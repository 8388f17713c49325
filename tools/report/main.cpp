// sorvo-report MACHINE [--csv]: prints a machine's hit-probability and pay-table reports.
#include <iostream>
#include <string>
#include <vector>

#include "tools/report/run_report.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return report::RunReport(args, std::cout, std::cerr);
}
