// The preferences store on a real SQLite file: values, commit cadence, crashes and bad files.
#include "platform/prefs/prefs.h"

#include "support/fixtures.h"
#include "support/game_process.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tg {
namespace {

using test::TempDir;

// Collects log lines without printing them, so a test can count messages. It must outlive the
// stores that are given it.
struct QuietLog : Log {
    QuietLog() { setEcho(false); }
    int count(const std::string& part) const {
        int n = 0;
        for (const Line& l : lines())
            n += l.text.find(part) != std::string::npos;
        return n;
    }
};

// What the file holds, once the store that wrote it has closed.
int onDisk(const std::string& path, const std::string& key) {
    // The writer has to be closed first because a store holds its file exclusively. With the
    // writer still open, this would get an in-memory store and read 0.
    QuietLog log;
    return Prefs::open(path, log)->getInt(key);
}

// Needed because == can't tell -0 from 0 and finds a NaN unequal to itself; the bits tell both
// apart.
uint32_t bits(float f) {
    return std::bit_cast<uint32_t>(f);
}

// The stream is a temporary, so the bytes are in the file when this returns. Zero bytes in the
// string are written too.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file that can't be opened gives an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs SQL on a closed store with the sqlite3 shell, as a player editing the file would,
// and hands back what the shell printed.
std::string shell(const std::string& path, const std::string& sql) {
    // The SQL goes through a file, so its quotes and line breaks are not read by the command
    // shell. The path stands between single quotes and so must not contain one.
    const std::string script = path + ".sql";
    writeFile(script, sql);
    test::GameRun run = test::runCommand("sqlite3 -batch '" + path + "' < '" + script + "'");
    EXPECT_EQ(run.code, 0) << run.both();
    return run.both();
}

TEST(PrefsValues, EveryTypeRoundTripsExactlyAndSurvivesReopen) {
    // The ends of the int range show that nothing is narrowed on the way to the file and back.
    const std::pair<const char*, int> ints[] = {
        {"i.zero", 0}, {"i.neg", -1}, {"i.min", INT_MIN}, {"i.max", INT_MAX}};
    // These are the values most easily changed by a conversion: the smallest denormal, the
    // infinities' neighbours, and two NaNs that differ in sign and in payload bits.
    const std::pair<const char*, float> floats[] = {
        {"f.tenth", 0.1f},
        {"f.negzero", -0.0f},
        {"f.denorm", std::numeric_limits<float>::denorm_min()},
        {"f.max", std::numeric_limits<float>::max()},
        {"f.lowest", std::numeric_limits<float>::lowest()},
        {"f.inf", std::numeric_limits<float>::infinity()},
        {"f.nan", std::bit_cast<float>(0x7fc12345u)},
        {"f.negnan", std::bit_cast<float>(0xffc00001u)},
    };
    // The length of 12 is given because the text holds a zero byte, 6 + 1 + 5; without it the
    // string would end at "before".
    const std::pair<const char*, std::string> strings[] = {
        {"s.empty", ""},
        {"s.unicode", "caminhão ação 漢字 🚚"},
        {"s.nul", std::string("before\0after", 12)},
        {"s.long", std::string(100000, 'x')},
    };
    // The same checks run on the open store and on the reopened one, so a failure tells whether
    // memory or the file lost the value. The entry count, 4 + 8 + 4 = 16, catches stray rows.
    const auto check = [&](const Prefs& p, const char* when) {
        for (auto& [k, v] : ints)
            EXPECT_EQ(p.getInt(k), v) << k << " " << when;
        for (auto& [k, v] : floats)
            EXPECT_EQ(bits(p.getFloat(k)), bits(v)) << k << " " << when;
        for (auto& [k, v] : strings)
            EXPECT_EQ(p.getString(k), v) << k << " " << when;
        EXPECT_EQ(p.entries().size(), std::size(ints) + std::size(floats) + std::size(strings));
    };

    TempDir dir;
    QuietLog log;
    {
        // The block closes the store, which writes what is pending and frees the file for the
        // second open.
        auto p = Prefs::open(dir.file("prefs.db"), log);
        ASSERT_TRUE(p->persistent());
        for (auto& [k, v] : ints)
            p->setInt(k, v);
        for (auto& [k, v] : floats)
            p->setFloat(k, v);
        for (auto& [k, v] : strings)
            p->setString(k, v);
        check(*p, "before closing");
    }
    auto p = Prefs::open(dir.file("prefs.db"), log);
    check(*p, "after reopening");
    EXPECT_EQ(log.count("warning"), 0);
}

TEST(PrefsValues, FloatsReachTheFileAsRealsAndNaNAsItsBits) {
    TempDir dir;
    const std::string path = dir.file("prefs.db");
    QuietLog log;
    {
        auto p = Prefs::open(path, log);
        p->setFloat("zero", 0.0f);
        p->setFloat("tenth", 0.1f);
        p->setFloat("inf", -std::numeric_limits<float>::infinity());
        p->setFloat("nan", std::bit_cast<float>(0x7fc12345u));
        // Puts 0.0 in the file first, so that the -0.0 set next has to replace a committed value
        // that compares equal to it.
        p->flush();
        // The same value to ==, not to the bits: it must still be stored.
        p->setFloat("zero", -0.0f);
        EXPECT_EQ(bits(p->getFloat("zero")), bits(-0.0f)) << "in memory";
    }
    EXPECT_EQ(bits(Prefs::open(path, log)->getFloat("zero")), bits(-0.0f)) << "after reopening";
    // -0.0 and the infinity are kept as SQLite reals. A NaN can't be, since SQLite turns it into
    // NULL when bound as a real, so its bits are stored as a blob.
    EXPECT_EQ(shell(path, "SELECT key, typeof(value) FROM prefs ORDER BY key;"),
              "inf|real\nnan|blob\ntenth|real\nzero|real\n");
    // The blob has the highest byte first, whatever the byte order of the machine.
    EXPECT_EQ(shell(path, "SELECT hex(value) FROM prefs WHERE key = 'nan';"), "7FC12345\n");
}

TEST(PrefsValues, NumbersEditedByHandReadAsThoseNumbers) {
    struct Case {
        const char* what;
        const char* value; // SQL put in the row of "Dinheiro", a float
        float expected;
    };
    // 2143363909 is 0x7FC12345 and 2147483648 is 0x80000000, the bits of a NaN and of -0. In a
    // store made by the present code they are plain numbers and must not be decoded.
    const Case cases[] = {
        {"an integer", "12345", 12345.0f},
        {"a negative integer", "-50", -50.0f},
        {"a real", "2.5", 2.5f},
        {"a negative real", "-0.75", -0.75f},
        {"a number typed as text", "'100.5'", 100.5f},
        {"an integer once used for a NaN's bits", "2143363909", 2143363909.0f},
        {"an integer once used for -0's bits", "2147483648", 2147483648.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.file("prefs.db");
        QuietLog log;
        // The temporary store closes at the end of this statement, so the sqlite3 shell can open
        // the file. The row keeps its float type, as the UPDATE changes nothing but the value.
        Prefs::open(path, log)->setFloat("Dinheiro", 7.0f);
        shell(path, std::string("UPDATE prefs SET value=") + c.value + " WHERE key='Dinheiro';");
        auto p = Prefs::open(path, log);
        EXPECT_EQ(p->getFloat("Dinheiro"), c.expected);
        EXPECT_EQ(log.count("warning"), 0);
    }
}

TEST(PrefsValues, IntegersEditedByHandStopAtTheEndsOfTheirRange) {
    // Numbers past the int range stop at its ends instead of wrapping, and a fraction is cut
    // towards zero: 12.7 reads as 12.
    const std::pair<const char*, int> cases[] = {
        {"3000000000", INT_MAX}, {"-3000000000", INT_MIN}, {"12.7", 12}, {"-40", -40}};
    for (auto& [value, expected] : cases) {
        TempDir dir;
        const std::string path = dir.file("prefs.db");
        QuietLog log;
        Prefs::open(path, log)->setInt("Entregas", 1);
        shell(path, std::string("UPDATE prefs SET value=") + value + " WHERE key='Entregas';");
        EXPECT_EQ(Prefs::open(path, log)->getInt("Entregas"), expected) << value;
    }
}

// Before floats went as blobs, a NaN or -0 was stored as an integer holding its bits.
TEST(PrefsValues, OlderStoresKeepTheirNaNAndMinusZero) {
    TempDir dir;
    const std::string path = dir.file("prefs.db");
    // Builds the older table by hand. A type of 1 marks a float row and 0 an int row. The first
    // three values are the bits 0x80000000, 0x7FC12345 and 0xFFC00001 as integers, while 12345 is
    // a float that is simply a whole number and must stay one.
    shell(path, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
                "WITHOUT ROWID;"
                "INSERT INTO prefs VALUES('negzero', 1, 2147483648), ('nan', 1, 2143363909),"
                "('negnan', 1, 4290772993), ('tenth', 1, 0.1), ('money', 1, 12345),"
                "('count', 0, 3);");
    QuietLog log;
    const auto check = [&](const char* when) {
        auto p = Prefs::open(path, log);
        EXPECT_EQ(bits(p->getFloat("negzero")), bits(-0.0f)) << when;
        EXPECT_EQ(bits(p->getFloat("nan")), 0x7fc12345u) << when;
        EXPECT_EQ(bits(p->getFloat("negnan")), 0xffc00001u) << when;
        EXPECT_EQ(p->getFloat("tenth"), 0.1f) << when;
        EXPECT_EQ(p->getFloat("money"), 12345.0f) << when;
        EXPECT_EQ(p->getInt("count"), 3) << when;
    };
    check("first open");
    // The first open converts the rows; the second must read the converted ones without converting
    // again.
    check("second open");
    EXPECT_EQ(shell(path, "SELECT key, typeof(value) FROM prefs WHERE type = 1 ORDER BY key;"),
              "money|integer\nnan|blob\nnegnan|blob\nnegzero|blob\ntenth|real\n");
    // From now on an integer in a float row is a number, whatever its value.
    shell(path, "UPDATE prefs SET value=2147483648 WHERE key='negzero';");
    // The same integer meant -0 before the conversion, so the store has to tell a converted file
    // from an older one and not go by the value.
    EXPECT_EQ(Prefs::open(path, log)->getFloat("negzero"), 2147483648.0f);
    EXPECT_EQ(log.count("warning"), 0);
}

TEST(PrefsValues, MissingOrOtherTypedKeysReadAsZero) {
    QuietLog log;
    auto p = Prefs::inMemory(log);
    p->setInt("int", 7);
    p->setFloat("float", 7.5f);
    p->setString("string", "7");

    EXPECT_FALSE(p->hasKey("missing"));
    EXPECT_TRUE(p->hasKey("int"));
    // A key answers to its own type alone. The string "7" is not parsed and the int 7 is not
    // widened: the getters fall back to 0 or an empty string.
    for (const char* key : {"missing", "float", "string"})
        EXPECT_EQ(p->getInt(key), 0) << key;
    for (const char* key : {"missing", "int", "string"})
        EXPECT_EQ(p->getFloat(key), 0.0f) << key;
    for (const char* key : {"missing", "int", "float"})
        EXPECT_EQ(p->getString(key), "") << key;
    EXPECT_FALSE(p->persistent());
    EXPECT_EQ(p->path(), "");
}

TEST(PrefsValues, RetypingAndDeletingReachTheFile) {
    TempDir dir;
    const std::string path = dir.file("prefs.db");
    QuietLog log;
    {
        auto p = Prefs::open(path, log);
        p->setInt("retyped", 3);
        p->setInt("deleted", 1);
        p->setInt("deleted.then.set", 1);
        // Puts the three rows in the file, so the changes that follow must alter and delete rows
        // that exist rather than cancel out in memory.
        p->flush();
        p->setString("retyped", "three");
        p->deleteKey("deleted");
        p->deleteKey("deleted.then.set");
        // Deleted and set again, with another type, before the next commit: the last call must
        // win, not the pending delete.
        p->setFloat("deleted.then.set", 2.0f);
        // Set and deleted within one commit, so the file must show no trace of it.
        p->setInt("never.committed", 1);
        p->deleteKey("never.committed");
        EXPECT_FALSE(p->hasKey("deleted"));
        EXPECT_EQ(p->getInt("deleted"), 0);
    }
    auto p = Prefs::open(path, log);
    const auto entries = p->entries();
    // Fatal on a mismatch, as the entries are indexed below. They come back ordered by key, hence
    // "deleted.then.set" first.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].key, "deleted.then.set");
    EXPECT_EQ(entries[0].type, Prefs::Type::Float);
    EXPECT_EQ(entries[0].f, 2.0f);
    EXPECT_EQ(entries[1].key, "retyped");
    EXPECT_EQ(entries[1].type, Prefs::Type::String);
    EXPECT_EQ(entries[1].s, "three");
    // The old int must be gone from memory as well, not hidden behind the string.
    EXPECT_EQ(p->getInt("retyped"), 0);
}

TEST(PrefsValues, QuotesAndSqlInKeysAndValuesAreStoredVerbatim) {
    // Quotes, statement ends, placeholders, format marks, a zero byte and the empty string: each
    // would change or cut the SQL if text were pasted into it. The length of 7 keeps the part
    // after the zero byte.
    const std::string hostile[] = {
        "it's",   "a;b",         "'); DROP TABLE prefs; --", "\"double\"", "?1 ?2 :key @v $x",
        "%s%n%d", "line\nbreak", std::string("nul\0key", 7), "",           "\\'\\\"",
    };
    TempDir dir;
    const std::string path = dir.file("prefs.db");
    QuietLog log;
    {
        auto p = Prefs::open(path, log);
        for (const std::string& s : hostile) {
            // Each string is used once as a value and once as a key, which gives 20 distinct
            // entries. A key cut at its zero byte would not be found again under its full name.
            p->setString("k:" + s, s);
            p->setString(s, "v:" + s);
        }
    }
    auto p = Prefs::open(path, log);
    EXPECT_EQ(p->entries().size(), 2 * std::size(hostile));
    for (const std::string& s : hostile) {
        EXPECT_EQ(p->getString("k:" + s), s);
        EXPECT_EQ(p->getString(s), "v:" + s);
    }
}

// One frame, or one flush, of the script that committedAfter() replays.
struct CadenceStep {
    const char* what;
    // Empty when the step changes nothing and just lets time pass.
    std::optional<int> set;
    bool flush;
    double now; // endFrame time, when not a flush
    // What a reader finds in the file if the process dies right after this step.
    int committed;
};

// The store holds its file exclusively, so what was committed is seen the way a crash sees
// it: a child runs the steps up to `last` and exits without the closing flush.
int committedAfter(const std::string& path, const CadenceStep* steps, size_t last) {
    pid_t child = fork();
    if (child == 0) {
        QuietLog log;
        // Opened in the child, after the fork, so no SQLite connection is carried across it.
        auto p = Prefs::open(path, log);
        for (size_t n = 0; n <= last; ++n) {
            if (steps[n].set)
                p->setInt("a", *steps[n].set);
            if (steps[n].flush)
                p->flush();
            else
                p->endFrame(steps[n].now);
        }
        // _exit() runs no destructors, so the store is not closed and its pending change is lost,
        // as in a crash. Code 2 tells the parent that the child had an in-memory store and proved
        // nothing.
        _exit(p->persistent() ? 0 : 2);
    }
    int status = 0;
    // The child's hold on the file ends with the process, so the parent must wait for it before
    // opening the store.
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    QuietLog log;
    return Prefs::open(path, log)->getInt("a");
}

TEST(PrefsCommit, FramesCommitAtMostEveryFifthOfASecondAndFlushCommitsAtOnce) {
    // The wait is 0.2 s. A flush carries no time of its own, so the wait after it counts from the
    // last frame, at 0.21: the change at 0.3 is 0.09 s later and waits, and at 0.42 it is 0.21 s
    // later and is committed.
    const CadenceStep steps[] = {
        {"the first change commits at once", 1, false, 0.0, 1},
        {"a change 0.1 s later waits", 2, false, 0.1, 1},
        {"still waiting at 0.19 s", {}, false, 0.19, 1},
        {"committed once 0.2 s have passed", {}, false, 0.21, 2},
        {"flush commits at once", 3, true, 0, 3},
        {"flush restarts the wait", 4, false, 0.3, 3},
        {"the wait after the flush ends", {}, false, 0.42, 4},
        {"idle frames keep the value", {}, false, 5.0, 4},
        {"a change after idling commits at once", 5, false, 5.01, 5},
    };
    TempDir dir;
    // What is committed shows just after the process has ended, so each step gets its own file and
    // a replay from the first step up to it.
    for (size_t n = 0; n < std::size(steps); ++n)
        EXPECT_EQ(committedAfter(dir.file("step" + std::to_string(n) + ".db"), steps, n),
                  steps[n].committed)
            << steps[n].what;
}

// A full disk, played by a file size limit just above what the WAL holds now.
class FileSizeLimit {
public:
    // Changes the limit and the signal handler of the whole process until the destructor runs, so
    // its scope should hold nothing but the writes that are meant to fail.
    explicit FileSizeLimit(uintmax_t bytes) {
        // By default SIGXFSZ ends the process. When it is ignored, the write that passes the limit
        // fails with an error instead, which the store can handle.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit low = old_;
        // Lowers the soft limit and leaves the hard one, as an ordinary process may raise the soft
        // limit back up to the hard one but not the hard one itself.
        low.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &low);
    }
    ~FileSizeLimit() {
        // The limit goes back before the handler, so no write can meet the low limit while the
        // signal is deadly again.
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

TEST(PrefsCommit, FailedCommitIsLoggedOnceAndKeepsValuesUntilItSucceeds) {
    TempDir dir;
    const std::string path = dir.file("prefs.db");
    QuietLog log;
    auto p = Prefs::open(path, log);
    p->setInt("a", 1);
    // Commits once while there is room, which also creates the WAL file whose size is taken below.
    p->endFrame(0.0);
    {
        // The limit is the WAL's present size, so a commit that has to append to it fails.
        FileSizeLimit full(fs::file_size(path + "-wal"));
        p->setInt("a", 2);
        p->endFrame(1.0);
        p->setInt("b", 3);
        // The second attempt is well past the 0.2 s wait, so it really tries again; the log must
        // still hold one message for the two failures.
        p->endFrame(2.0);
    }
    EXPECT_EQ(log.count("could not save"), 1);
    EXPECT_EQ(p->getInt("a"), 2);
    EXPECT_EQ(p->getInt("b"), 3);

    // The limit is lifted by now. Both values, from the two failed commits, must go to the file
    // with this one.
    p->flush();
    EXPECT_EQ(log.count("works again"), 1);
    // Closed before the next open, because the assignment alone would open the new store while the
    // old one still held the file.
    p.reset();
    p = Prefs::open(path, log);
    EXPECT_EQ(p->getInt("a"), 2);
    EXPECT_EQ(p->getInt("b"), 3);
}

// The child commits n, its 16 axes and "odd" in each transaction, then reports n down the pipe.
[[noreturn]] void writeUntilKilled(const std::string& path, int from, int report) {
    QuietLog log;
    auto p = Prefs::open(path, log);
    if (!p->persistent())
        _exit(2);
    double now = 0;
    for (int n = from;; ++n) {
        p->setInt("n", n);
        p->setString("s", std::to_string(n));
        for (int axis = 0; axis < 16; ++axis)
            p->setFloat("axis." + std::to_string(axis), static_cast<float>(n + axis));
        // The row comes and goes with each n, so the kill can also land among inserts and deletes,
        // not just updates.
        if (n % 2)
            p->setInt("odd", 1);
        else
            p->deleteKey("odd");
        // Steps of 0.25 s are longer than the 0.2 s wait, so each pass of the loop commits.
        p->endFrame(now += 0.25);
        // Reported after the commit, so a number in the pipe stands for values that must survive
        // the kill.
        if (write(report, &n, sizeof n) != sizeof n)
            _exit(3);
    }
}

TEST(PrefsDurability, WriterKilledMidCommitLeavesItsLastCommittedValues) {
    TempDir dir;
    const std::string path = dir.file("prefs.db");
    // The rounds share one file: each goes on from what the last kill left, so recovery is tested
    // on a store that has been recovered before.
    for (int round = 0; round < 8; ++round) {
        int start = 0;
        {
            // Closed again before the fork, so that the child can hold the file.
            QuietLog log;
            start = Prefs::open(path, log)->getInt("n");
        }
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            writeUntilKilled(path, start + 1, fds[1]);
        }
        // The parent's copy of the write end must go, or the reads below would not see the end of
        // the pipe after the child has died.
        close(fds[1]);
        // Kill after the child has reported some commits, then a little later still, so the kill
        // lands anywhere in its loop whatever the machine's speed.
        const int commitsBeforeKill = 6 + round;
        int reported = start, n = 0;
        for (int seen = 0; seen < commitsBeforeKill && read(fds[0], &n, sizeof n) == sizeof n;
             ++seen)
            reported = n;
        // Adds up to 4 ms, so the kill is not tied to the moment just after a report.
        usleep(static_cast<useconds_t>(std::rand() % 4000));
        kill(child, SIGKILL);
        // Reads what the child reported before it died; the loop ends at the end of the pipe,
        // which comes once its last writer is gone.
        while (read(fds[0], &n, sizeof n) == sizeof n)
            reported = n;
        close(fds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer exited on its own, status " << status;
        // At least 6 reports are awaited before the kill, so less than that means the pipe ended
        // early.
        ASSERT_GT(reported, start + 5) << "writer barely ran";

        QuietLog log;
        auto p = Prefs::open(path, log);
        EXPECT_EQ(log.count("warning"), 0) << "round " << round;
        const int v = p->getInt("n");
        EXPECT_GE(v, reported) << "a reported commit was lost, round " << round;
        // One more than reported is right when the kill fell between the commit and the write to
        // the pipe: 42 is in the file while 41 was the last number sent.
        EXPECT_LE(v, reported + 1) << "round " << round;
        // Everything has to belong to the same n. A value from the transaction before or after
        // would show that a commit was applied in part.
        EXPECT_EQ(p->getString("s"), std::to_string(v));
        for (int axis = 0; axis < 16; ++axis)
            EXPECT_EQ(p->getFloat("axis." + std::to_string(axis)), static_cast<float>(v + axis));
        EXPECT_EQ(p->hasKey("odd"), v % 2 == 1);
    }
    // Recovery after a kill must use the WAL, not set the file aside as damaged and start anew, in
    // any of the rounds.
    for (const auto& f : fs::directory_iterator(dir.path()))
        EXPECT_EQ(f.path().string().find(".corrupt-"), std::string::npos) << f.path();
}

// Starts from a fixed number, so the bytes are the same on each run. The unsigned arithmetic wraps
// by definition, and the top byte is taken because the low bits of such a generator repeat after a
// short cycle.
std::string garbage(size_t size) {
    std::string g(size, '\0');
    uint32_t x = 12345;
    for (char& c : g)
        c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
    return g;
}

TEST(PrefsRecovery, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    struct Case {
        const char* what;
        // Lambdas that capture nothing convert to this plain pointer. They return void, as
        // ASSERT_GT inside one requires.
        void (*damage)(const std::string& path);
    };
    const Case cases[] = {
        {"garbage bytes with a garbage WAL",
         [](const std::string& path) {
             // The WAL is spoiled as well, so the fresh store must not pick up the old one that
             // lies beside it.
             writeFile(path, garbage(8192));
             writeFile(path + "-wal", garbage(4096));
         }},
        {"a real store with a page overwritten",
         [](const std::string& path) {
             {
                 QuietLog log;
                 auto p = Prefs::open(path, log);
                 // 400 values of 100 bytes are over 40 kB, so the store has well over the four
                 // pages asked for below.
                 for (int i = 0; i < 400; ++i)
                     p->setString("key." + std::to_string(i), std::string(100, 'v'));
             }
             std::string bytes = readFile(path);
             ASSERT_GT(bytes.size(), 4u * 4096);
             // Replaces bytes 8192 to 12287, the third page of 4096. The header in the first page
             // stays whole, so the file still looks like a database and the damage lies deeper.
             bytes.replace(2 * 4096, 4096, garbage(4096));
             writeFile(path, bytes);
         }},
        // SQLite reads it but refuses every write: left in place, no commit would ever land.
        {"a real store with its write-version byte damaged",
         [](const std::string& path) {
             {
                 QuietLog log;
                 Prefs::open(path, log)->setInt("money", 5);
             }
             std::string bytes = readFile(path);
             // Byte 18 of an SQLite header is the write version, where 1 and 2 are known; a higher
             // one makes the file read-only.
             bytes[18] = 3;
             writeFile(path, bytes);
         }},
        // SQLite calls it "unsupported file format": not NOTADB, but no more usable.
        {"a real store with its schema-format byte damaged, WAL and all",
         [](const std::string& path) {
             {
                 QuietLog log;
                 auto p = Prefs::open(path, log);
                 p->setInt("money", 5);
             }
             std::string bytes = readFile(path);
             // Bytes 44 to 47 hold the schema format with the highest byte first, so this makes it
             // 9, where SQLite knows 1 to 4.
             bytes[47] = 9;
             writeFile(path, bytes);
             writeFile(path + "-wal", garbage(4096));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.file("prefs.db");
        c.damage(path);
        // Copied before the open, to show afterwards that the file was moved aside unchanged.
        const std::string damaged = readFile(path);

        QuietLog log;
        {
            auto p = Prefs::open(path, log);
            EXPECT_TRUE(p->persistent());
            EXPECT_TRUE(p->entries().empty());
            p->setInt("fresh", 1);
        }
        std::vector<fs::path> moved;
        for (const auto& f : fs::directory_iterator(dir.path()))
            if (f.path().filename().string().starts_with("prefs.db.corrupt-"))
                moved.push_back(f);
        ASSERT_FALSE(moved.empty());
        // A WAL may be moved along with the store. Its name is the longer one with the same start,
        // so after sorting the store itself is first.
        std::sort(moved.begin(), moved.end());
        EXPECT_EQ(readFile(moved[0].string()), damaged);
        EXPECT_EQ(log.count("moved it to " + moved[0].string()), 1);
        EXPECT_EQ(onDisk(path, "fresh"), 1);
    }
}

TEST(PrefsRecovery, UnwritableLocationRunsInMemoryAndSaysSo) {
    TempDir dir;
    writeFile(dir.file("plain-file"), "not a folder");
    fs::create_directory(dir.file("a-folder"));
    // A folder that can't be made because a plain file is in the way, a path that is itself a
    // folder, and an empty path.
    for (const std::string& path :
         {dir.file("plain-file/truckgame/prefs.db"), dir.file("a-folder"), std::string()}) {
        SCOPED_TRACE(path);
        QuietLog log;
        // The log's echo is off, so text caught here was written to stderr apart from the log,
        // where a player without the log can see it.
        testing::internal::CaptureStderr();
        auto p = Prefs::open(path, log);
        const std::string stderrText = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(p->persistent());
        // The path asked for is kept, unlike with inMemory(), so a caller can still say where
        // saving failed.
        EXPECT_EQ(p->path(), path);
        EXPECT_EQ(log.count("cannot write " + path + " ("), 1);
        EXPECT_NE(stderrText.find("cannot save preferences to " + path), std::string::npos);

        p->setFloat("volume", 0.5f);
        // Frames and flushes must go on working with no file behind them, and keep the values for
        // this run.
        p->endFrame(1.0);
        p->flush();
        EXPECT_EQ(p->getFloat("volume"), 0.5f);
    }
}

TEST(PrefsRecovery, SecondRunningCopyRunsInMemoryAndSaysSo) {
    TempDir dir;
    const std::string path = dir.file("prefs.db");
    QuietLog log;
    auto first = Prefs::open(path, log);
    first->setInt("a", 1);
    first->flush();

    testing::internal::CaptureStderr();
    // The first store is still open, so this one is turned away, although both live in the same
    // process here.
    auto second = Prefs::open(path, log);
    const std::string stderrText = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(second->persistent());
    EXPECT_EQ(log.count("another running copy"), 1);
    EXPECT_NE(stderrText.find("cannot save preferences to " + path), std::string::npos);
    second->setInt("a", 2);
    // The second closes while the first still holds the file, so a closing write from it would
    // show up in the value read below.
    second.reset();
    first.reset();
    EXPECT_EQ(Prefs::open(path, log)->getInt("a"), 1);
}

TEST(PrefsPath, FollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* path;
    };
    // XDG_DATA_HOME counts when it is an absolute path. Unset, empty or relative, it gives way to
    // .local/share under HOME.
    const Case cases[] = {
        {"/data", "/home/m", "/data/truckgame/prefs.db"},
        {nullptr, "/home/m", "/home/m/.local/share/truckgame/prefs.db"},
        {"", "/home/m", "/home/m/.local/share/truckgame/prefs.db"},
        {"relative/dir", "/home/m", "/home/m/.local/share/truckgame/prefs.db"},
    };
    // Copies the text, because the pointer from getenv() may not stay valid once the variable is
    // changed. An unset variable is kept apart from an empty one.
    const auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    // No value removes the variable, which also puts back one that was unset before the test.
    const auto put = [](const char* name, const std::optional<std::string>& v) {
        v ? setenv(name, v->c_str(), 1) : unsetenv(name);
    };
    const auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
    for (const Case& c : cases) {
        put("XDG_DATA_HOME", c.xdg ? std::optional<std::string>(c.xdg) : std::nullopt);
        put("HOME", std::string(c.home));
        EXPECT_EQ(defaultPrefsPath(), c.path) << (c.xdg ? c.xdg : "(unset)");
    }
    // The environment belongs to the whole process, so it is put back for later tests. The loop
    // uses EXPECT, which does not return early, so these lines are reached after a mismatch too.
    put("XDG_DATA_HOME", xdg);
    put("HOME", home);
}

} // namespace
} // namespace tg
