// Debug log: developer lines to stderr and to a list that tests read.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace tg {

class Log {
public:
    struct Line {
        double time; // game time when written
        std::string text;
    };

    void info(const std::string& text);
    void warn(const std::string& text);

    const std::vector<Line>& lines() const { return lines_; }
    bool contains(const std::string& text) const;
    void clear() { lines_.clear(); }

    // The clock the lines are stamped with; the world sets it to its game time.
    void setClock(std::function<double()> clock) { clock_ = std::move(clock); }
    void setEcho(bool toStderr) { echo_ = toStderr; }
    // Takes every line in place of the echo (a headless run puts them in order with its own).
    using Sink = std::function<void(double time, const std::string& line, bool warning)>;
    void setSink(Sink sink) { sink_ = std::move(sink); }

private:
    void write(const std::string& prefix, const std::string& text, bool warning);

    std::vector<Line> lines_;
    std::function<double()> clock_;
    Sink sink_;
    bool echo_ = true;
};

} // namespace tg
