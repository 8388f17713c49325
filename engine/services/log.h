#pragma once
// The engine's one log: plain text lines. The game's log lines are behaviour, so tests read them
// back through LogCapture instead of scraping standard error.
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

void Log(std::string_view line);
void LogWarning(std::string_view line);
void LogError(std::string_view line);

// Installs a sink and returns the previous one; nullptr restores the default, which writes each
// line to standard error ("warning: " and "error: " prefixed).
LogSink* SetLogSink(LogSink* sink);

// Collects every line while it lives (nothing reaches standard error); restores the previous sink
// when destroyed, so captures nest.
class LogCapture : public LogSink {
public:
    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(LogLevel level, std::string_view line) override;

    const std::vector<std::string>& Lines() const { return lines_; }
    const std::vector<LogLevel>& Levels() const { return levels_; }  // parallel to Lines()
    // True when some line contains `text`.
    bool Contains(std::string_view text) const;
    void Clear();

private:
    LogSink* previous_;
    std::vector<std::string> lines_;
    std::vector<LogLevel> levels_;
};

// Shortest text that reads back to the same value: "0.5", "2", "7.5", "-0.001"; scientific form
// ("1E+07", "1.5E-05") only for large or tiny magnitudes; "NaN", "Infinity", "-Infinity".
// Locale-independent (always '.'), since std::format is not available on every toolchain we build
// with.
std::string FormatFloat(float value);
std::string FormatDouble(double value);

}  // namespace eng
