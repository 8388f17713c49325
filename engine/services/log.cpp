#include "engine/services/log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace eng {
namespace {

class StderrSink : public LogSink {
public:
    void Write(LogLevel level, std::string_view line) override {
        std::string text;
        if (level == LogLevel::Warning) text = "warning: ";
        if (level == LogLevel::Error) text = "error: ";
        text.append(line);
        text.push_back('\n');
        // One write per line, so lines from the log never interleave mid-line.
        std::fwrite(text.data(), 1, text.size(), stderr);
    }
};

StderrSink g_stderr_sink;
LogSink* g_sink = &g_stderr_sink;

// Shortest decimal digits of `value` that parse back to it, with the decimal exponent of the first
// digit. snprintf/strtod use the C locale's decimal point, so only digits are taken from the text.
template <class T>
void ShortestDigits(T value, int max_digits, std::string* digits, int* exponent) {
    char buffer[64];
    for (int precision = 1; precision <= max_digits; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, static_cast<double>(value));
        T back = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(buffer, nullptr))
                                            : static_cast<T>(std::strtod(buffer, nullptr));
        if (back == value || precision == max_digits) break;
    }
    digits->clear();
    const char* p = buffer;
    if (*p == '-') ++p;
    for (; *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') digits->push_back(*p);
    }
    *exponent = std::atoi(p + 1);
    while (digits->size() > 1 && digits->back() == '0') digits->pop_back();
}

// `fixed_digits`: how many integer digits are still written in full before switching to the
// scientific form (7 for float, 15 for double), so "16777216" and "100" stay readable.
template <class T>
std::string Format(T value, int max_digits, int fixed_digits) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    std::string out = std::signbit(value) ? "-" : "";
    if (value == 0) return out + "0";

    std::string digits;
    int exponent = 0;
    ShortestDigits(value, max_digits, &digits, &exponent);
    const int count = static_cast<int>(digits.size());
    const int integer_digits = exponent + 1;

    if (integer_digits > std::max(count, fixed_digits) || integer_digits < -3) {
        out += digits[0];
        if (count > 1) out += "." + digits.substr(1);
        char tail[16];
        std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return out + tail;
    }
    if (integer_digits <= 0) return out + "0." + std::string(-integer_digits, '0') + digits;
    if (integer_digits >= count) return out + digits + std::string(integer_digits - count, '0');
    return out + digits.substr(0, integer_digits) + "." + digits.substr(integer_digits);
}

}  // namespace

void Log(std::string_view line) {
    g_sink->Write(LogLevel::Info, line);
}
void LogWarning(std::string_view line) {
    g_sink->Write(LogLevel::Warning, line);
}
void LogError(std::string_view line) {
    g_sink->Write(LogLevel::Error, line);
}

LogSink* SetLogSink(LogSink* sink) {
    LogSink* previous = g_sink;
    g_sink = sink ? sink : &g_stderr_sink;
    return previous;
}

LogCapture::LogCapture() : previous_(SetLogSink(this)) {}

LogCapture::~LogCapture() {
    SetLogSink(previous_);
}

void LogCapture::Write(LogLevel level, std::string_view line) {
    lines_.emplace_back(line);
    levels_.push_back(level);
}

bool LogCapture::Contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const std::string& line) {
        return line.find(text) != std::string::npos;
    });
}

void LogCapture::Clear() {
    lines_.clear();
    levels_.clear();
}

std::string FormatFloat(float value) {
    return Format(value, 9, 7);
}
std::string FormatDouble(double value) {
    return Format(value, 17, 15);
}

}  // namespace eng
