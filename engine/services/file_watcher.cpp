/*
 * Reports a changed file once its stamp of existence, time and size has rested for the settle
 * time; the state at construction counts as already told.
 */
#include "engine/services/file_watcher.h"

#include <filesystem>
#include <system_error>

namespace eng {

FileWatcher::FileWatcher(std::string path, double settleSeconds)
    : path_(std::move(path)), settle_(settleSeconds), told_(Read()), seen_(told_), seenAt_(0) {}

FileWatcher::Stamp FileWatcher::Read() const {
    namespace fs = std::filesystem;
    std::error_code ec;
    Stamp s;
    const fs::file_status status = fs::status(path_, ec);
    if (ec || !fs::is_regular_file(status)) return s;
    const auto modified = fs::last_write_time(path_, ec);
    if (ec) return s;
    const uintmax_t size = fs::file_size(path_, ec);
    if (ec) return s;
    // Set last, so a failure at any step above returns the same stamp as a missing file.
    s.exists = true;
    s.modified = static_cast<int64_t>(modified.time_since_epoch().count());
    s.size = size;
    return s;
}

bool FileWatcher::Poll(double now) {
    const Stamp current = Read();
    // With a settle time of 0.5, a change first seen at 10.0 is told from 10.5 on; another change
    // restarts the wait.
    if (!started_ || !(current == seen_)) {
        started_ = true;
        seen_ = current;
        seenAt_ = now;
        return false;
    }
    // Unchanged since the last poll: told once it has rested, is there, and differs from the last.
    if (!current.exists || current == told_ || now - seenAt_ < settle_) return false;
    told_ = current;
    return true;
}

}  // namespace eng
