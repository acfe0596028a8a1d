// What the store says about values it cannot take at their word: keys of another type, a
// store that is not saved.
#include "platform/prefs/prefs.h"

#include "support/fixtures.h"
#include "support/game_process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace tg {
namespace {

struct QuietLog : Log {
    QuietLog() { setEcho(false); }
    std::vector<std::string> matching(const std::string& part) const {
        std::vector<std::string> out;
        for (const Line& l : lines())
            if (l.text.find(part) != std::string::npos)
                out.push_back(l.text);
        return out;
    }
};

// Rows written past the store, as a hand edit or another program would.
void writeRows(const std::string& path, const std::string& sql) {
    std::string cmd = "sqlite3 " + path +
                      " \"CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, "
                      "type INTEGER NOT NULL, value) WITHOUT ROWID; " +
                      sql + "\"";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

TEST(PrefsMistyped, AKeyOfAnotherKindReadsAsZeroWithOneLineNamingIt) {
    test::TempDir dir;
    const std::string path = dir.file("prefs.db");
    // Type codes: 0 whole number, 1 number, 2 text.
    writeRows(path, "INSERT INTO prefs VALUES ('Dinheiro', 1, 'muito'), ('roda7', 0, 2.5), "
                    "('nome', 2, 'Ana'), ('volume', 1, 0.5);");
    {
        QuietLog log;
        auto p = Prefs::open(path, log);
        EXPECT_EQ(p->getFloat("Dinheiro"), 0.0f);
        EXPECT_EQ(p->getInt("roda7"), 2); // SQLite's own reading of a real as a whole number
        EXPECT_EQ(log.matching("\"Dinheiro\"").size(), 1u);
        EXPECT_EQ(log.matching("\"roda7\"").size(), 1u);
        EXPECT_TRUE(log.matching("\"nome\"").empty());
        EXPECT_TRUE(log.matching("\"volume\"").empty());

        // Asked for as another type, in memory: one line however often it is read.
        for (int frame = 0; frame < 3; ++frame)
            EXPECT_EQ(p->getInt("nome"), 0);
        EXPECT_EQ(log.matching("\"nome\" holds a text, read as a whole number").size(), 1u);
        p->setFloat("Dinheiro", 100.0f);
    }
    QuietLog log;
    EXPECT_EQ(Prefs::open(path, log)->getFloat("Dinheiro"), 100.0f) << "the next save replaced it";
    EXPECT_TRUE(log.matching("Dinheiro").empty());
}

TEST(PrefsMistyped, PrintedPrefsSayWhenTheyWereNotStored) {
    test::TempDir dir;
    auto run = [](const std::string& args) {
        return test::runGame("--headless --seconds 0.1 --print-prefs " + args).out;
    };
    std::string stored = run("--prefs " + dir.file("prefs.db"));
    EXPECT_NE(stored.find("roda7 int 0\n"), std::string::npos) << stored;
    EXPECT_EQ(stored.find("# not stored"), std::string::npos) << stored;

    std::ofstream(dir.file("plain-file")) << "not a folder";
    std::string lost = run("--prefs " + dir.file("plain-file/prefs.db"));
    EXPECT_NE(lost.find("roda7 int 0\n"), std::string::npos) << lost;
    EXPECT_NE(
        lost.find("# not stored: " + dir.file("plain-file/prefs.db") + " cannot be written ("),
        std::string::npos)
        << lost;
}

} // namespace
} // namespace tg
