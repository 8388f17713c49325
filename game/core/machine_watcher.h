#pragma once
// Reloads the running scene's slot machine when its file is saved (the game's --watch). A few times
// a second it asks whether the file the scene's MachineBuilder read has changed; a changed file is
// read and checked as when the scene starts, and a good one replaces the machine between spins
// (SlotController::ReplaceMachine): the reels show the new strips, the next spin plays them and the
// new pays. A file that does not load, or that changes what the scene was built from (the symbols,
// the reels, the lines, the wild and scatter, ways or lines, the free-spin round), is shown in a
// message box and logged, and the machine plays on as it was. Put it on an object that survives
// scene loads: it follows whichever machine the scene holds.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/services/file_watcher.h"
#include "game/core/machine_model.h"
#include "game/core/pay_line.h"

namespace Sorvo {

class SlotController;

class MachineWatcher : public eng::Component {
public:
    float pollSeconds = 0.25f;   // game seconds between looks at the file
    float settleSeconds = 0.2f;  // how long a save must rest before it is read
    // The folder the content is authored in (the game reads a baked copy of it). When the machine's
    // file is there, that file is watched and a save is copied over the baked one before it is
    // read, so a designer edits the file they know and a later opening plays it too. Empty: the
    // baked file itself is watched.
    std::string authoredDir;

    template <class F>
    void Fields(F& f) {
        f("pollSeconds", pollSeconds);
        f("settleSeconds", settleSeconds);
    }

    void Update() override;

    // Why the last changed file was not played; empty after a good one.
    const std::string& LastError() const { return lastError_; }

private:
    void Follow(SlotController* controller);
    void Reload(SlotController& controller);
    // Copies the authored file over the baked one; why it could not, or empty.
    std::string CopyAuthored() const;

    eng::Ref<SlotController> watched_;
    std::string ref_;       // the machine file's asset reference, as the builder read it
    std::string copyFrom_;  // the authored file, when that is the one watched
    std::unique_ptr<eng::FileWatcher> file_;
    double nextPoll_ = 0;
    std::string lastError_;
};

// Reads machine file `ref` and checks it as a scene's start does, into what can replace `live`'s
// machine. Empty when it can; else why not, naming the file and the entry as a load does.
std::string LoadReplacement(const std::string& ref, const SlotController& live, MachineModel& model,
                            std::vector<PayLine>& payTable);

}  // namespace Sorvo
