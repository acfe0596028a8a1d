// The store opening a damaged file: it must come up saving, whatever it found.
#include <cstring>
#include <filesystem>

#include "platform/prefs/prefs.h"
#include "targets.h"

namespace tg::fuzz {

namespace {
// Between the database file's bytes and its WAL's, when the input has both.
constexpr char kWalMark[] = "\n--wal--\n";
} // namespace

int store(const uint8_t* data, size_t size) {
    const std::string dir = scratchDir() + "/store";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/prefs.db";

    const uint8_t* end = data + size;
    const uint8_t* mark = std::search(data, end, kWalMark, kWalMark + sizeof kWalMark - 1);
    writeFile(path, data, static_cast<size_t>(mark - data));
    if (mark != end) {
        const uint8_t* wal = mark + sizeof kWalMark - 1;
        writeFile(path + "-wal", wal, static_cast<size_t>(end - wal));
    }

    Log log;
    log.setEcho(false);
    {
        auto p = Prefs::open(path, log);
        // A full disk is the machine's state, not the file's (seen once under a loaded disk).
        if (!p->persistent() && p->whyNotStored().find("disk is full") != std::string::npos)
            return 0;
        if (!p->persistent())
            broken("a damaged store was not set aside: " + p->whyNotStored());
        for (const Prefs::Entry& e : p->entries())
            (void)p->getString(e.key);
        p->setInt("fuzz.written", 7);
        p->setString("fuzz.text", "sete");
    }
    auto again = Prefs::open(path, log);
    if (!again->persistent() || again->getInt("fuzz.written") != 7 ||
        again->getString("fuzz.text") != "sete")
        broken("what was saved after opening a damaged store did not come back");
    return 0;
}

} // namespace tg::fuzz
