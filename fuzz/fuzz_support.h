#pragma once
// What both fuzz targets share: the baked content as the asset root, a silent log, and the rule
// that a content error is the expected answer to bad input while anything else is a finding.
#include <string>
#include <string_view>

#include "engine/content/assets.h"
#include "engine/services/log.h"

namespace sorvo_fuzz {

class NullLog : public eng::LogSink {
public:
    void Write(eng::LogLevel, std::string_view) override {}
};

inline void Setup() {
    static NullLog quiet;
    static const bool done = [] {
        eng::Assets::SetRoot(SORVO_CONTENT_DIR);
        eng::SetLogSink(&quiet);
        return true;
    }();
    (void)done;
}

}  // namespace sorvo_fuzz
