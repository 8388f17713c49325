#pragma once
// Tells when a file has been saved, by polling its modification time and size; no thread and no
// platform call, so a frame loop or a tool's loop can ask it as often as it likes. Editors save by
// writing a new file and renaming it over the old one, and some write in several bursts: a change
// is told once the file is there again and has stayed the same for `settleSeconds`, so a burst of
// writes or a file briefly missing is one change, told when the last write is done.
#include <cstdint>
#include <string>

namespace eng {

class FileWatcher {
public:
    // The file as it is now is the baseline: only a later change is told.
    explicit FileWatcher(std::string path, double settleSeconds = 0.2);

    // now: seconds on any steady clock, never falling. True once for each settled change.
    bool Poll(double now);

    const std::string& path() const { return path_; }

private:
    struct Stamp {
        bool exists = false;
        int64_t modified = 0;  // the file clock's ticks
        uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    Stamp Read() const;

    std::string path_;
    double settle_;
    Stamp told_;     // what the last told change (or the start) left
    Stamp seen_;     // what the last poll saw
    double seenAt_;  // when seen_ was first seen
    bool started_ = false;
};

}  // namespace eng
