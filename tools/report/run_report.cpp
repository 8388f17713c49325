#include "tools/report/run_report.h"

#include <cstdio>
#include <filesystem>

#include "engine/content/assets.h"
#include "engine/content/content_error.h"
#include "engine/content/scene_manager.h"
#include "engine/core/world.h"
#include "engine/services/log.h"
#include "game/core/machine_builder.h"
#include "game/core/slot_controller.h"
#include "game/core/slot_group_behavior.h"
#include "game/presentation/line_behavior.h"
#include "tools/report/line_return.h"
#include "tools/report/report_table.h"

namespace report {

namespace {

const char* const kUsage =
    "usage: sorvo-report [--csv] [--content DIR] MACHINE\n"
    "  MACHINE  a slot machine's scene name from the build list (FruitParty) or a machine file\n"
    "  --csv    comma-separated tables instead of aligned columns\n"
    "  --content DIR  the baked content folder (default: the build's)\n";

struct Options {
    bool csv = false;
    std::string contentDir;
    std::string machine;
};

// 0 parsed, 2 a wrong command line, -1 help was asked for.
int Parse(const std::vector<std::string>& args, Options& o, std::ostream& err) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--csv") {
            o.csv = true;
        } else if (a == "-h" || a == "--help") {
            return -1;
        } else if (a == "--content") {
            if (i + 1 >= args.size()) {
                err << "sorvo-report: --content needs a folder\n" << kUsage;
                return 2;
            }
            o.contentDir = args[++i];
        } else if (!a.empty() && a[0] == '-') {
            err << "sorvo-report: unknown option " << a << "\n" << kUsage;
            return 2;
        } else if (o.machine.empty()) {
            o.machine = a;
        } else {
            err << "sorvo-report: one machine at a time (got " << o.machine << " and " << a << ")\n"
                << kUsage;
            return 2;
        }
    }
    if (o.machine.empty()) {
        err << "sorvo-report: no machine given\n" << kUsage;
        return 2;
    }
    return 0;
}

// Builds the machine's objects into world; an empty result means found, a text says why not.
std::string BuildMachine(eng::World& world, const std::string& machine) {
    try {
        eng::SceneManager::LoadBuildList();
        if (eng::SceneManager::Find(machine)) {
            eng::SceneManager::LoadScene(world, machine);
            return {};
        }
        std::error_code ec;
        if (std::filesystem::is_regular_file(machine, ec)) {
            // The same objects a machine scene holds: a builder before the controller it fills.
            eng::GameObject& root = world.CreateStagedObject("Machine");
            root.AddComponent<Sorvo::MachineBuilder>().machine =
                std::filesystem::absolute(machine).string();
            root.AddComponent<Sorvo::SlotController>();
            world.Activate(root);
            return {};
        }
    } catch (const eng::ContentError& e) {
        return e.what();
    }
    return "no machine named \"" + machine +
           "\": neither a scene of the build list nor a machine file";
}

std::string Fixed(double v, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

}  // namespace

int RunReport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options o;
    if (int rc = Parse(args, o, err); rc != 0) {
        if (rc == -1) {
            out << kUsage;
            return 0;
        }
        return rc;
    }
    if (!o.contentDir.empty()) eng::Assets::SetRoot(o.contentDir);

    eng::World world;
    eng::LogCapture buildLog;  // the scene's own log lines are not part of the report
    if (std::string why = BuildMachine(world, o.machine); !why.empty()) {
        err << "sorvo-report: " << why << "\n";
        return 1;
    }
    Sorvo::SlotController* sc = world.FindObjectOfType<Sorvo::SlotController>(true);
    if (!sc) {
        err << "sorvo-report: " << o.machine << " holds no slot machine\n";
        return 1;
    }
    for (size_t i = 0; i < buildLog.Lines().size(); ++i)
        if (buildLog.Levels()[i] != eng::LogLevel::Info) err << buildLog.Lines()[i] << "\n";

    auto format = [&](const Grid& g) { return o.csv ? FormatCsv(g) : FormatAligned(g); };
    size_t lines = world.FindObjectsOfType<Sorvo::LineBehavior>(true).size();
    out << "machine " << o.machine << ": " << sc->slotGroupsBeh.size() << " reels, "
        << sc->slotIcons.size() << " symbols, " << lines << " pay lines\n\n";

    out << "hit probabilities\n" << format(sc->CreatePropabilityTable()) << "\n";

    eng::LogCapture payLog;
    float sum = 0;
    Grid payTable = sc->CreatePayTable(sum);
    out << "pay table (" << sc->payTable.size() << " entries, " << sc->payTableFull.size()
        << " with wild variants)\n"
        << format(payTable);
    for (const std::string& line : payLog.Lines()) out << line << "\n";

    std::vector<std::vector<float>> probs;
    for (const auto& reel : sc->slotGroupsBeh)
        probs.push_back(reel ? reel->GetReelSymbHitPropabilities(sc->slotIcons)
                             : std::vector<float>{});
    LineReturn r = ComputeLineReturn(probs, sc->payTableFull);
    out << "\nline return (best entry per line) = " << Fixed(r.payPercent, 2)
        << " % of the line bet, hit rate " << Fixed(r.hitRate * 100, 2)
        << " %, free spins per line spin " << Fixed(r.freeSpinsPerSpin, 5) << "\n";
    return 0;
}

}  // namespace report
