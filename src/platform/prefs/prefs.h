// Player preferences: typed key/value pairs kept in memory and committed to SQLite in batches.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace tg {

// Main thread only: reads and writes hit the in-memory copy, SQLite sees only the commits.
class Prefs {
public:
    enum class Type { Int, Float, String };
    struct Entry {
        std::string key;
        Type type;
        int i;
        float f;
        std::string s;
    };

    // Opens (creating folders as needed) the store file. A corrupt file is moved aside
    // (renamed to "<path>.corrupt-<unix seconds>") with a log line and a fresh store starts;
    // so is any file SQLite cannot use as a database (a damaged header, say).
    // A folder/file that cannot be written gives a clear message on stderr and in the log,
    // and the store runs in memory only (persistent() == false). The store holds its file
    // exclusively while open, so a second running copy of the game gets that too.
    static std::unique_ptr<Prefs> open(const std::string& path, Log& log);
    static std::unique_ptr<Prefs> inMemory(Log& log);
    ~Prefs(); // flushes

    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    bool hasKey(const std::string& key) const;
    int getInt(const std::string& key) const;            // missing or other-typed key -> 0
    float getFloat(const std::string& key) const;        // -> 0.0f
    std::string getString(const std::string& key) const; // -> ""
    void setInt(const std::string& key, int v);
    void setFloat(const std::string& key, float v);
    void setString(const std::string& key, const std::string& v);
    void deleteKey(const std::string& key);

    // Called at the end of every frame with a monotonic clock in seconds: commits the keys
    // changed since the last commit in ONE transaction, at most every 0.2 s.
    void endFrame(double now);
    void flush(); // commit now: quit, suspend and scene change call this

    bool persistent() const;
    std::string whyNotStored() const;   // "" when persistent()
    const std::string& path() const;    // "" for inMemory()
    std::vector<Entry> entries() const; // every key, sorted by key (for --print-prefs)

private:
    struct Impl;
    explicit Prefs(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// $XDG_DATA_HOME/truckgame/prefs.db, else $HOME/.local/share/truckgame/prefs.db
std::string defaultPrefsPath();

} // namespace tg
