// Preferences store: an in-memory map mirrored to a SQLite file by batched commits.
#include "platform/prefs/prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <pwd.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>

namespace fs = std::filesystem;

namespace tg {

namespace {

constexpr double kCommitInterval = 0.2;
// Auto-checkpointing is off so fsyncs don't land in a random frame; flush() checkpoints,
// and this cap keeps the WAL small if the game never flushes.
constexpr int kWalCheckpointFrames = 1000;
constexpr int kOpenBusyMs = 500; // time for a copy that is quitting to let go
// Rows per upsert statement: one step for a frame's worth of axes instead of sixteen.
constexpr int kBatchRows = 16;

struct Slot {
    Prefs::Type type = Prefs::Type::Int;
    bool present = false; // false: deleted, kept until the commit removes the row
    bool dirty = false;
    int i = 0;
    float f = 0.0f;
    std::string s;
};
using Map = std::unordered_map<std::string, Slot>;

constexpr int typeCode(Prefs::Type t) {
    return static_cast<int>(t);
}

enum class OpenResult { Ok, Corrupt, Unwritable };

// Our statements are fixed and valid, so a plain SQLITE_ERROR from one of them is the file's
// doing too ("unsupported file format" from a damaged header byte, a schema we cannot read), as
// is SQLITE_TOOBIG while opening (a damaged record claiming a value past SQLite's limit): left
// in place, such a file would keep the game from saving on every run.
bool isUnusableFile(int rc) {
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT || rc == SQLITE_FORMAT ||
           rc == SQLITE_ERROR || rc == SQLITE_TOOBIG;
}

const char* typeName(Prefs::Type t) {
    switch (t) {
    case Prefs::Type::Int:
        return "a whole number";
    case Prefs::Type::Float:
        return "a number";
    case Prefs::Type::String:
        return "a text";
    }
    return "";
}

} // namespace

struct Prefs::Impl {
    Impl(Log& l, std::string p) : log(l), path(std::move(p)) {}
    ~Impl() { close(); }

    Log& log;
    std::string path;
    sqlite3* db = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commitTx = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* upsertBatch = nullptr; // kBatchRows rows in one statement
    sqlite3_stmt* remove = nullptr;

    Map map;
    std::vector<Map::value_type*> dirty; // node pointers survive rehashing
    std::vector<Map::value_type*> batch;
    double lastCommit = -std::numeric_limits<double>::infinity();
    double lastFrame = -std::numeric_limits<double>::infinity();
    bool failing = false;  // a failed commit was logged; stay quiet until one succeeds
    std::string notStored; // why the store runs in memory; "" when it has its file
    mutable std::unordered_set<std::string> mistypedReported;
    int walFrames = 0;

    const Slot* find(const std::string& key) const {
        auto it = map.find(key);
        return it != map.end() && it->second.present ? &it->second : nullptr;
    }

    // The slot when it holds that type. A key of another type reads as zero and the next
    // set of the asked type replaces it; one line per key says so.
    const Slot* find(const std::string& key, Type wanted) const {
        const Slot* s = find(key);
        if (s && s->type != wanted) {
            if (mistypedReported.insert(key).second)
                log.warn("prefs: key \"" + key + "\" holds " + typeName(s->type) + ", read as " +
                         typeName(wanted) + ": 0");
            return nullptr;
        }
        return s;
    }

    // The slot a set writes into; the caller compares, writes, then calls stored().
    Map::value_type& slot(const std::string& key) { return *map.try_emplace(key).first; }

    void stored(Map::value_type& e) {
        e.second.present = true;
        markDirty(e);
    }

    void markDirty(Map::value_type& e) {
        if (!e.second.dirty) {
            e.second.dirty = true;
            dirty.push_back(&e);
        }
    }

    OpenResult openFile(std::string& why);
    bool load(std::string& why, OpenResult& result, bool oldFormat,
              std::vector<std::string>& oldBits);
    int upgrade(const std::vector<std::string>& oldBits);
    void close();
    bool commit();
    void settle();
    void checkpoint();
    int writeRows();

    static int walHook(void* self, sqlite3*, const char*, int frames) {
        static_cast<Impl*>(self)->walFrames = frames;
        return SQLITE_OK;
    }
};

namespace {

int step(sqlite3_stmt* st) {
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

// Runs a statement that may return one row and hands back its first column as text.
int exec(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW && firstValue) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        *firstValue = t ? reinterpret_cast<const char*>(t) : "";
    }
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(st);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The statement text is fixed at open; keys and values only ever travel as bound parameters.
std::string upsertSql(int rows) {
    std::string sql = "INSERT OR REPLACE INTO prefs(key, type, value) VALUES (?, ?, ?)";
    for (int r = 1; r < rows; ++r)
        sql += ", (?, ?, ?)";
    return sql;
}

std::string corruptName(const std::string& path) {
    std::string base =
        path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string name = base;
    std::error_code ec;
    for (int n = 1; fs::exists(name, ec); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

// The -wal/-shm files go along so the pair can still be examined together.
bool moveAside(const std::string& path, const std::string& target, std::string& why) {
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::string side = path + suffix;
        if (fs::exists(side, ec))
            fs::rename(side, target + suffix, ec);
        if (ec)
            fs::remove(side, ec); // a stale WAL must not be replayed into the fresh store
    }
    return true;
}

} // namespace

namespace {

// PRAGMA user_version of a store whose float rows hold numbers, or a 4-byte blob for a
// float that is not a number. Stores from before it kept NaN and -0 as integers holding
// the float's bit pattern, so a number typed in by hand could be mistaken for one.
constexpr int kFormat = 1;

// What SQLite cannot keep as a real (it turns NaN into NULL) goes as the float's bits,
// most significant byte first, so the shell's X'7FC00000' reads as the pattern.
void floatBlob(float f, unsigned char out[4]) {
    const uint32_t b = std::bit_cast<uint32_t>(f);
    for (int n = 0; n < 4; ++n)
        out[n] = static_cast<unsigned char>(b >> (24 - 8 * n));
}

float blobFloat(const unsigned char in[4]) {
    uint32_t b = 0;
    for (int n = 0; n < 4; ++n)
        b = b << 8 | in[n];
    return std::bit_cast<float>(b);
}

// The integers the stores before kFormat wrote for NaN and -0.
bool isOldBitPattern(sqlite3_int64 v) {
    if (v < 0 || v > 0xffffffffLL)
        return false;
    const float f = std::bit_cast<float>(static_cast<uint32_t>(v));
    return std::isnan(f) || (f == 0 && std::signbit(f));
}

// An int row edited by hand may hold anything; out of range values stop at the ends.
int readInt(sqlite3_stmt* st, int col) {
    const sqlite3_int64 v = sqlite3_column_int64(st, col);
    return static_cast<int>(std::clamp<sqlite3_int64>(v, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
}

// False for a row of a known type whose value is not of that type (a text in a money row):
// it is read as best it can be, and the player should hear about it.
bool readsAsItself(sqlite3_stmt* st, int type, int valueType) {
    if (type == typeCode(Prefs::Type::Int))
        return valueType == SQLITE_INTEGER;
    if (type == typeCode(Prefs::Type::Float)) {
        if (valueType != SQLITE_TEXT)
            return valueType != SQLITE_NULL;
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        char* end = nullptr;
        std::strtod(text ? text : "", &end);
        while (end && *end == ' ')
            ++end;
        return text && end != text && *end == '\0';
    }
    return true; // unknown types are skipped and counted; any value reads as a text
}

} // namespace

OpenResult Prefs::Impl::openFile(std::string& why) {
    if (path.empty()) {
        why = "no path given";
        return OpenResult::Unwritable;
    }
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty())
        fs::create_directories(parent, ec);
    if (ec) {
        why = "cannot create folder " + parent.string() + ": " + ec.message();
        return OpenResult::Unwritable;
    }
    // SQLite reads a file whose header asks for a newer writer but refuses every write to it:
    // every later commit would fail. Such a header is damage (no SQLite writes one).
    if (std::ifstream in(path, std::ios::binary); in) {
        char header[20] = {};
        in.read(header, sizeof header);
        if (in && std::equal(header, header + 16, "SQLite format 3") &&
            static_cast<unsigned char>(header[18]) > 2) {
            why = "its header refuses writes";
            return OpenResult::Corrupt;
        }
    }
    if (fs::is_directory(path, ec)) {
        why = "it is a folder";
        return OpenResult::Unwritable;
    }
    int rc =
        sqlite3_open_v2(path.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        close();
        return OpenResult::Unwritable;
    }
    if (sqlite3_db_readonly(db, "main") == 1) {
        // SQLite falls back to reading when it may not write: say which of the two it was.
        why = fs::exists(path, ec)
                  ? "the file is read-only"
                  : "the folder " + (parent.empty() ? std::string(".") : parent.string()) +
                        " cannot be written";
        close();
        return OpenResult::Unwritable;
    }
    sqlite3_busy_timeout(db, kOpenBusyMs);

    OpenResult result = OpenResult::Ok;
    std::string check, version;
    const auto failed = [&](int code) {
        if (code == SQLITE_OK)
            return false;
        why = code == SQLITE_BUSY                ? "another running copy of the game has it open"
              : sqlite3_errcode(db) == SQLITE_OK ? sqlite3_errstr(code) // after a rollback
                                                 : sqlite3_errmsg(db);
        // Plain READONLY on a file opened for writing is its header refusing writes (a
        // damaged write-version byte): as unusable as a damaged read-version.
        const bool header = sqlite3_extended_errcode(db) == SQLITE_READONLY;
        result = isUnusableFile(code) || header ? OpenResult::Corrupt : OpenResult::Unwritable;
        return true;
    };
    // One game owns its store: exclusive locking spares the per-commit file locks, which
    // are a third of a commit's cost. Small pages keep a frame's worth of axes to one
    // short WAL write (it applies only when the file is created).
    for (const char* pragma :
         {"PRAGMA locking_mode=EXCLUSIVE", "PRAGMA page_size=1024", "PRAGMA journal_mode=WAL",
          "PRAGMA synchronous=NORMAL", "PRAGMA wal_autocheckpoint=0"}) {
        if (failed(exec(db, pragma))) {
            close();
            return result;
        }
    }
    if (failed(exec(db, "PRAGMA quick_check", &check))) {
        close();
        return result;
    }
    if (check != "ok") {
        why = "integrity check: " + check;
        close();
        return OpenResult::Corrupt;
    }
    if (failed(exec(db, "CREATE TABLE IF NOT EXISTS prefs("
                        "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value"
                        ") WITHOUT ROWID")) ||
        failed(exec(db, "PRAGMA user_version", &version))) {
        close();
        return result;
    }
    const bool oldFormat = std::atoi(version.c_str()) < kFormat;
    std::vector<std::string> oldBits;
    if (!load(why, result, oldFormat, oldBits) || (oldFormat && failed(upgrade(oldBits)))) {
        close();
        return result;
    }

    const auto prepare = [&](const char* sql, sqlite3_stmt** st) {
        return !failed(sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr));
    };
    if (!prepare("BEGIN IMMEDIATE", &begin) || !prepare("COMMIT", &commitTx) ||
        !prepare("ROLLBACK", &rollback) || !prepare(upsertSql(1).c_str(), &upsert) ||
        !prepare(upsertSql(kBatchRows).c_str(), &upsertBatch) ||
        !prepare("DELETE FROM prefs WHERE key = ?1", &remove)) {
        close();
        return result;
    }
    sqlite3_wal_hook(db, walHook, this);
    return OpenResult::Ok;
}

// A float row holds a real, or an integer or text typed in by hand, read as that number;
// a 4-byte blob holds a NaN. `oldBits` collects the rows of an older store that hold a
// bit pattern as an integer.
bool Prefs::Impl::load(std::string& why, OpenResult& result, bool oldFormat,
                       std::vector<std::string>& oldBits) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &st, nullptr);
    int skipped = 0;
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const char* k = static_cast<const char*>(sqlite3_column_blob(st, 0));
            std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
            Slot s;
            s.present = true;
            const int type = sqlite3_column_int(st, 1);
            const int valueType = sqlite3_column_type(st, 2);
            if (!readsAsItself(st, type, valueType))
                log.warn("prefs: key \"" + key + "\" in " + path + " holds something other than " +
                         typeName(static_cast<Type>(type)) +
                         "; it reads as 0 or the nearest value until it is next saved");
            if (type == typeCode(Type::Int)) {
                s.type = Type::Int;
                s.i = readInt(st, 2);
            } else if (type == typeCode(Type::Float) &&
                       (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER ||
                        valueType == SQLITE_TEXT ||
                        (valueType == SQLITE_BLOB && sqlite3_column_bytes(st, 2) == 4))) {
                s.type = Type::Float;
                if (valueType == SQLITE_BLOB) {
                    s.f = blobFloat(static_cast<const unsigned char*>(sqlite3_column_blob(st, 2)));
                } else if (valueType == SQLITE_INTEGER && oldFormat &&
                           isOldBitPattern(sqlite3_column_int64(st, 2))) {
                    s.f = std::bit_cast<float>(static_cast<uint32_t>(sqlite3_column_int64(st, 2)));
                    oldBits.push_back(key);
                } else {
                    s.f = static_cast<float>(sqlite3_column_double(st, 2));
                }
            } else if (type == typeCode(Type::String)) {
                s.type = Type::String;
                const char* v = static_cast<const char*>(sqlite3_column_blob(st, 2));
                s.s.assign(v ? v : "", static_cast<size_t>(sqlite3_column_bytes(st, 2)));
            } else {
                ++skipped;
                continue;
            }
            map.insert_or_assign(std::move(key), std::move(s));
        }
    }
    if (rc != SQLITE_DONE)
        why = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        // A table we can't read as ours counts as damage: set it aside rather than lose it.
        result = isUnusableFile(rc) ? OpenResult::Corrupt : OpenResult::Unwritable;
        map.clear();
        return false;
    }
    if (skipped > 0)
        log.warn("prefs: skipped " + std::to_string(skipped) +
                 " keys of unknown type or value in " + path);
    return true;
}

// Rewrites an older store's bit-pattern integers as blobs and marks the store, in one
// transaction, so from now on every integer in a float row is a number.
int Prefs::Impl::upgrade(const std::vector<std::string>& oldBits) {
    sqlite3_stmt* st = nullptr;
    int rc = exec(db, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db, "UPDATE prefs SET value = ?1 WHERE key = ?2", -1, &st, nullptr);
    for (size_t n = 0; rc == SQLITE_OK && n < oldBits.size(); ++n) {
        const std::string& key = oldBits[n];
        unsigned char bytes[4];
        floatBlob(map.at(key).f, bytes);
        sqlite3_bind_blob(st, 1, bytes, 4, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        rc = step(st);
    }
    sqlite3_finalize(st);
    if (rc == SQLITE_OK)
        rc = exec(db, ("PRAGMA user_version=" + std::to_string(kFormat)).c_str());
    if (rc == SQLITE_OK)
        rc = exec(db, "COMMIT");
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db))
        exec(db, "ROLLBACK");
    return rc;
}

void Prefs::Impl::close() {
    for (sqlite3_stmt** st : {&begin, &commitTx, &rollback, &upsert, &upsertBatch, &remove}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (db)
        sqlite3_close(db);
    db = nullptr;
}

namespace {

void bindRow(sqlite3_stmt* st, int first, const std::string& key, const Slot& s) {
    sqlite3_bind_text(st, first, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(st, first + 1, typeCode(s.type));
    switch (s.type) {
    case Prefs::Type::Int:
        sqlite3_bind_int(st, first + 2, s.i);
        break;
    case Prefs::Type::Float:
        // A real, readable in the sqlite3 shell (it keeps -0 and the infinities as they
        // are); NaN, which SQLite would store as NULL, goes as its bits.
        if (std::isnan(s.f)) {
            unsigned char bytes[4];
            floatBlob(s.f, bytes);
            sqlite3_bind_blob(st, first + 2, bytes, 4, SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_double(st, first + 2, s.f);
        }
        break;
    case Prefs::Type::String:
        sqlite3_bind_text(st, first + 2, s.s.data(), static_cast<int>(s.s.size()), SQLITE_STATIC);
        break;
    }
}

} // namespace

// Every dirty key at most once, so the order of the statements doesn't matter.
int Prefs::Impl::writeRows() {
    batch.clear();
    for (Map::value_type* e : dirty) {
        int rc = SQLITE_OK;
        if (!e->second.present) {
            sqlite3_bind_text(remove, 1, e->first.data(), static_cast<int>(e->first.size()),
                              SQLITE_STATIC);
            rc = step(remove);
        } else if (batch.push_back(e); batch.size() == kBatchRows) {
            for (int r = 0; r < kBatchRows; ++r)
                bindRow(upsertBatch, 3 * r + 1, batch[r]->first, batch[r]->second);
            rc = step(upsertBatch);
            batch.clear();
        }
        if (rc != SQLITE_OK)
            return rc;
    }
    for (Map::value_type* e : batch) {
        bindRow(upsert, 1, e->first, e->second);
        if (int rc = step(upsert); rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

// Marks everything committed and drops the tombstones of deleted keys.
void Prefs::Impl::settle() {
    for (Map::value_type* e : dirty) {
        e->second.dirty = false;
        if (!e->second.present)
            map.erase(map.find(e->first));
    }
    dirty.clear();
}

bool Prefs::Impl::commit() {
    if (!db) {
        settle();
        return true;
    }
    int rc = step(begin);
    if (rc == SQLITE_OK)
        rc = writeRows();
    if (rc == SQLITE_OK)
        rc = step(commitTx);
    if (rc != SQLITE_OK) {
        std::string why = sqlite3_errmsg(db);
        if (!sqlite3_get_autocommit(db))
            step(rollback);
        if (!failing)
            log.warn("prefs: could not save " + std::to_string(dirty.size()) + " changed keys to " +
                     path + " (" + why + "); keeping them in memory and retrying");
        failing = true;
        return false;
    }
    if (failing)
        log.info("prefs: saving to " + path + " works again");
    failing = false;
    settle();
    return true;
}

void Prefs::Impl::checkpoint() {
    if (db && sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) ==
                  SQLITE_OK)
        walFrames = 0;
}

Prefs::Prefs(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Prefs::~Prefs() {
    flush();
}

std::unique_ptr<Prefs> Prefs::open(const std::string& path, Log& log) {
    auto impl = std::make_unique<Impl>(log, path);
    std::string why;
    OpenResult result = impl->openFile(why);
    if (result == OpenResult::Corrupt) {
        std::string target = corruptName(path);
        std::string moveWhy;
        if (moveAside(path, target, moveWhy)) {
            log.warn("prefs: " + path + " is damaged (" + why + "); moved it to " + target +
                     " and started fresh");
            impl->map.clear(); // what was read before the damage showed is not to be trusted
            result = impl->openFile(why);
        } else {
            why += "; could not move it aside: " + moveWhy;
            result = OpenResult::Unwritable;
        }
    }
    if (result != OpenResult::Ok) {
        impl->map.clear();
        std::fprintf(stderr,
                     "truckgame: cannot save preferences to %s (%s); settings changed now will "
                     "be lost when the game closes\n",
                     path.c_str(), why.c_str());
        log.warn("prefs: cannot write " + path + " (" + why + "); running in memory only");
        impl->notStored = path + " cannot be written (" + why + ")";
    }
    return std::unique_ptr<Prefs>(new Prefs(std::move(impl)));
}

std::unique_ptr<Prefs> Prefs::inMemory(Log& log) {
    return std::unique_ptr<Prefs>(new Prefs(std::make_unique<Impl>(log, "")));
}

bool Prefs::hasKey(const std::string& key) const {
    return impl_->find(key) != nullptr;
}

int Prefs::getInt(const std::string& key) const {
    const Slot* s = impl_->find(key, Type::Int);
    return s ? s->i : 0;
}

float Prefs::getFloat(const std::string& key) const {
    const Slot* s = impl_->find(key, Type::Float);
    return s ? s->f : 0.0f;
}

std::string Prefs::getString(const std::string& key) const {
    const Slot* s = impl_->find(key, Type::String);
    return s ? s->s : std::string();
}

// A set equal to what is held changes nothing on disk, so it stays clean.
void Prefs::setInt(const std::string& key, int v) {
    auto& e = impl_->slot(key);
    Slot& s = e.second;
    if (s.present && s.type == Type::Int && s.i == v)
        return;
    s.type = Type::Int;
    s.i = v;
    s.s.clear();
    impl_->stored(e);
}

void Prefs::setFloat(const std::string& key, float v) {
    auto& e = impl_->slot(key);
    Slot& s = e.second;
    if (s.present && s.type == Type::Float &&
        std::bit_cast<uint32_t>(s.f) == std::bit_cast<uint32_t>(v))
        return;
    s.type = Type::Float;
    s.f = v;
    s.s.clear();
    impl_->stored(e);
}

void Prefs::setString(const std::string& key, const std::string& v) {
    auto& e = impl_->slot(key);
    Slot& s = e.second;
    if (s.present && s.type == Type::String && s.s == v)
        return;
    s.type = Type::String;
    s.s = v;
    impl_->stored(e);
}

void Prefs::deleteKey(const std::string& key) {
    auto it = impl_->map.find(key);
    if (it == impl_->map.end() || !it->second.present)
        return;
    it->second.present = false;
    it->second.s.clear();
    impl_->markDirty(*it);
}

void Prefs::endFrame(double now) {
    Impl& m = *impl_;
    m.lastFrame = now;
    if (m.dirty.empty())
        return;
    if (now >= m.lastCommit && now - m.lastCommit < kCommitInterval)
        return;
    m.lastCommit = now; // a failed commit also waits for the next tick before retrying
    if (m.commit() && m.walFrames >= kWalCheckpointFrames)
        m.checkpoint();
}

void Prefs::flush() {
    Impl& m = *impl_;
    if (!m.dirty.empty()) {
        m.lastCommit = m.lastFrame;
        m.commit();
    }
    if (m.walFrames > 0)
        m.checkpoint();
}

bool Prefs::persistent() const {
    return impl_->db != nullptr;
}

std::string Prefs::whyNotStored() const {
    if (impl_->db)
        return "";
    return impl_->notStored.empty() ? "the store is in memory only" : impl_->notStored;
}

const std::string& Prefs::path() const {
    return impl_->path;
}

std::vector<Prefs::Entry> Prefs::entries() const {
    std::vector<Entry> out;
    out.reserve(impl_->map.size());
    for (const auto& [key, s] : impl_->map)
        if (s.present)
            out.push_back({key, s.type, s.i, s.f, s.s});
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return out;
}

std::string defaultPrefsPath() {
    // XDG says relative values are to be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/')
        return (fs::path(xdg) / "truckgame" / "prefs.db").string();
    std::string home;
    if (const char* h = std::getenv("HOME"); h && h[0]) {
        home = h;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;
    }
    if (home.empty())
        return "prefs.db";
    return (fs::path(home) / ".local" / "share" / "truckgame" / "prefs.db").string();
}

} // namespace tg
