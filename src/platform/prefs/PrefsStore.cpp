#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/PrefsSync.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>

namespace tt {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "prefs.sqlite3";
constexpr int kBusyTimeoutMs = 2000;  // a checkpoint of another connection holding the file
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

// SQLite's statement handle, finalised on every path out.
struct Statement {
    sqlite3_stmt* s = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Statement() { sqlite3_finalize(s); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return s != nullptr; }
    std::string_view Text(int column) const {
        auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
        return t ? std::string_view(t) : std::string_view();
    }
};

bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// The integrity check lists every fault on its own line; the first is enough for a message.
std::string FirstFault(std::string text) {
    constexpr std::string_view kHeader = "*** in database main ***\n";
    if (text.starts_with(kHeader)) text.erase(0, kHeader.size());
    if (auto nl = text.find('\n'); nl != std::string::npos) text = text.substr(0, nl) + ", ...";
    return text;
}

fs::path HomeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return {};
}

// A file: URI for the path, so that query parameters can follow it.
std::string FileUri(const fs::path& path) {
    std::string uri = "file:";
    for (unsigned char c : path.string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri;
}

bool HoldsData(const fs::path& path) {
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    return !ec && size > 0;
}

// SQLite's message with the system's reason beside it: "disk I/O error" alone hides a full
// disk.
std::string ErrorOf(sqlite3* db) {
    std::string text = sqlite3_errmsg(db);
    if (int e = sqlite3_system_errno(db); e != 0) text += std::string(": ") + std::strerror(e);
    return text;
}

enum class Shape { None, Ours, Other, Unreadable };

// The one shape this store writes: prefs(key TEXT PRIMARY KEY NOT NULL, value), with nothing
// else (view, index, trigger) under that name. Anything else is another program's or another
// version's, and writing into it would fail or go wrong on every start.
Shape ShapeOf(sqlite3* db, std::string& reason) {
    int tables = 0;
    {
        Statement objects(db,
                          "SELECT type, name FROM sqlite_master WHERE (name = 'prefs' OR "
                          "tbl_name = 'prefs') AND name NOT LIKE 'sqlite_autoindex_%'");
        if (!objects) return Shape::Unreadable;
        int rc;
        while ((rc = sqlite3_step(objects.s)) == SQLITE_ROW) {
            if (objects.Text(0) == "table" && objects.Text(1) == "prefs") {
                ++tables;
                continue;
            }
            reason = "a " + std::string(objects.Text(0)) + " \"" + std::string(objects.Text(1)) +
                     "\" stands where the settings table belongs";
            return Shape::Other;
        }
        if (rc != SQLITE_DONE) return Shape::Unreadable;
    }
    if (tables == 0) return Shape::None;

    struct Column {
        std::string_view name, type;
        int notNull, pk;
    };
    constexpr Column kColumns[] = {{"key", "TEXT", 1, 1}, {"value", "", 0, 0}};
    Statement columns(db,
                      "SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs') "
                      "ORDER BY cid");
    if (!columns) return Shape::Unreadable;
    std::size_t n = 0;
    int rc;
    for (; (rc = sqlite3_step(columns.s)) == SQLITE_ROW; ++n) {
        if (n >= std::size(kColumns) || columns.Text(0) != kColumns[n].name ||
            columns.Text(1) != kColumns[n].type ||
            sqlite3_column_int(columns.s, 2) != kColumns[n].notNull ||
            sqlite3_column_int(columns.s, 3) != kColumns[n].pk) {
            reason = "the settings table has another shape";
            return Shape::Other;
        }
    }
    if (rc != SQLITE_DONE) return Shape::Unreadable;
    if (n != std::size(kColumns)) {
        reason = "the settings table has another shape";
        return Shape::Other;
    }
    return Shape::Ours;
}

}  // namespace

PrefsStore::PrefsStore() = default;

PrefsStore::PrefsStore(const fs::path& file) : path_(file) {
    Open();
}

PrefsStore::~PrefsStore() {
    Flush();
    Close();
    if (lock_fd_ >= 0) ::close(lock_fd_);
}

fs::path PrefsStore::DefaultPath(const fs::path& dataDir) {
    if (!dataDir.empty()) return dataDir / kFileName;
    // XDG says a relative value is to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return fs::path(xdg) / "tentowns" / kFileName;
    fs::path home = HomeDir();
    if (home.empty()) return {};
    return home / ".local" / "share" / "tentowns" / kFileName;
}

void PrefsStore::Open() {
    if (path_.empty()) {
        std::fprintf(stderr, "PREFS: no home folder found; settings are kept in memory only\n");
        saving_ = false;
        return;
    }
    std::error_code ec;
    fs::path dir = path_.parent_path();
    if (!dir.empty() && !fs::exists(dir, ec)) {
        if (fs::create_directories(dir, ec))
            fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
    }
    TakeLock();
    TightenMode();

    std::string reason;
    LoadResult result = Load(reason);
    if (result == LoadResult::Damaged) {
        values_.clear();
        if (locked_out_) {
            // The copy that holds the store keeps the file aside; this one only reads.
            std::fprintf(stderr, "PREFS: %s is damaged (%s); starting from defaults\n",
                         path_.c_str(), reason.c_str());
            result = LoadResult::Ok;
        } else {
            MoveAside(reason);
            // Still in place when it could not be renamed: never written over.
            result = HoldsData(path_) ? LoadResult::Failed : LoadResult::Ok;
            if (result == LoadResult::Failed) reason = "it could not be moved aside";
        }
    }
    if (result == LoadResult::Failed) {
        // Never written over: what the file holds may still be good.
        std::fprintf(stderr, "PREFS: cannot read %s (%s); settings are kept in memory only\n",
                     path_.c_str(), reason.c_str());
        values_.clear();
        saving_ = false;
        return;
    }
    loaded_ = true;
    if (locked_out_) {
        std::fprintf(stderr,
                     "PREFS: another copy of the game is using %s; this copy plays with the "
                     "stored progress and does not save it\n",
                     path_.c_str());
        saving_ = false;
        return;
    }
    std::string why;
    if (!OpenForWriting(why)) ReportUnsaved(why);
}

// One writer per store: a lock file beside it, held while the store is open. The lock file
// stays in place; removing it would let two copies lock two different files.
void PrefsStore::TakeLock() {
    if (lock_fd_ >= 0 || locked_out_) return;
    std::string name = path_.string() + ".lock";
    int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    lock_error_ = fd < 0 ? errno : 0;
    if (fd < 0) fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return;  // a read-only folder without one: writing fails there anyway
    int rc;
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc == 0) {
        lock_fd_ = fd;
        return;
    }
    if (errno == EWOULDBLOCK) {
        locked_out_ = true;
        ::close(fd);
        return;
    }
    // A file system without locks: saving matters more than noticing a second copy.
    std::fprintf(stderr,
                 "PREFS: cannot lock %s (%s); a second copy of the game would not be noticed\n",
                 name.c_str(), std::strerror(errno));
    lock_fd_ = fd;
}

// The store is private. It is opened without following a symlink and changed through the
// descriptor, so a file swapped in at the path is never touched. Created here, when missing,
// so that it is private from the first byte; SQLite gives its journal files the same mode.
void PrefsStore::TightenMode() {
    int flags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    if (lock_fd_ >= 0) flags |= O_CREAT;
    int fd = ::open(path_.c_str(), flags, 0600);
    if (fd < 0) return;  // a symlink (its target is not ours to change) or no file
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & (S_IRWXG | S_IRWXO)))
        ::fchmod(fd, st.st_mode & (S_IRUSR | S_IWUSR));  // never adds a bit
    ::close(fd);
}

// Reads every value through read-only connections, so that nothing is merged, checkpointed
// or written before the file is known to be good.
PrefsStore::LoadResult PrefsStore::Load(std::string& reason) {
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0) return LoadResult::Ok;  // nothing stored yet
    if (!S_ISREG(st.st_mode)) {
        reason = "not a regular file";
        return LoadResult::Failed;
    }
    const std::string uri = FileUri(path_);
    LoadResult result = LoadFrom(uri + "?mode=ro", reason);
    // In a read-only folder or on a full disk SQLite cannot make the WAL's shared index
    // beside the file; with no WAL content the file alone is the whole store.
    if (result == LoadResult::Failed && !HoldsData(path_.string() + "-wal")) {
        std::string again;
        if (LoadResult r = LoadFrom(uri + "?immutable=1", again); r != LoadResult::Failed) {
            result = r;
            reason = again;
        }
    }
    return result;
}

PrefsStore::LoadResult PrefsStore::LoadFrom(const std::string& uri, std::string& reason) {
    values_.clear();
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    struct Closer {
        sqlite3* db;
        ~Closer() { sqlite3_close_v2(db); }
    } closer{db};
    auto fail = [&](int code) {
        reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        return IsDamage(code) ? LoadResult::Damaged : LoadResult::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // The full check: the file is tiny, and the quick one misses keys out of order.
    {
        Statement check(db, "PRAGMA integrity_check");
        if (!check) return fail(sqlite3_errcode(db));
        rc = sqlite3_step(check.s);
        if (rc != SQLITE_ROW) return fail(rc);
        std::string_view text = check.Text(0);
        if (text != "ok") {
            reason = text.empty() ? "integrity check failed" : FirstFault(std::string(text));
            return LoadResult::Damaged;
        }
    }

    switch (ShapeOf(db, reason)) {
        case Shape::None:
            return LoadResult::Ok;
        case Shape::Other:
            return LoadResult::Damaged;
        case Shape::Unreadable:
            return fail(sqlite3_errcode(db));
        case Shape::Ours:
            break;
    }

    Statement load(db, "SELECT key, value FROM prefs");
    if (!load) return fail(sqlite3_errcode(db));
    while ((rc = sqlite3_step(load.s)) == SQLITE_ROW) {
        if (sqlite3_column_type(load.s, 0) == SQLITE_NULL) continue;
        Value v;
        v.kind = Value::Other;  // text, blob, null (a NaN is stored as null), a huge integer
        switch (sqlite3_column_type(load.s, 1)) {
            case SQLITE_INTEGER: {
                sqlite3_int64 n = sqlite3_column_int64(load.s, 1);
                if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) {
                    v.kind = Value::Int;
                    v.i = static_cast<int>(n);
                }
                break;
            }
            case SQLITE_FLOAT:
                v.kind = Value::Float;
                v.f = static_cast<float>(sqlite3_column_double(load.s, 1));
                break;
            default:
                break;
        }
        values_.emplace(std::string(load.Text(0)), v);
    }
    if (rc != SQLITE_DONE) return fail(rc);
    return LoadResult::Ok;
}

// The damaged file is kept as it was found, with its journal files: nothing has opened them
// for writing, so a WAL still holds its frames unmerged.
void PrefsStore::MoveAside(const std::string& reason) {
    Close();
    std::string stem = path_.string() + ".damaged-" + Timestamp();
    fs::path aside = stem;
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec); ++n) aside = stem + "-" + std::to_string(n);
    fs::rename(path_, aside, ec);
    if (ec) {
        std::fprintf(stderr, "PREFS: %s is damaged (%s) and cannot be moved aside (%s)\n",
                     path_.c_str(), reason.c_str(), ec.message().c_str());
        return;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path journal = path_.string() + suffix;
        if (fs::exists(journal, ec)) fs::rename(journal, aside.string() + suffix, ec);
    }
    std::fprintf(stderr, "PREFS: %s is damaged (%s); kept it as %s and starting from defaults\n",
                 path_.c_str(), reason.c_str(), aside.c_str());
    TightenMode();  // the fresh file, private from the start
}

bool PrefsStore::OpenForWriting(std::string& why) {
    TakeLock();
    if (locked_out_) {
        why = "another copy of the game is using it";
        return false;
    }
    if (lock_fd_ < 0) {
        why = "cannot create its lock file: " + std::string(std::strerror(lock_error_));
        return false;
    }
    TightenMode();
    DropIdleJournal();
    int rc =
        sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto failed = [&](int code) {
        why = db_ ? ErrorOf(db_) : sqlite3_errstr(code);
        Close();
        return false;
    };
    if (rc != SQLITE_OK) return failed(rc);
    if (sqlite3_db_readonly(db_, "main") == 1) {  // SQLite opens a read-only file quietly
        Close();
        why = "the file is read-only";
        return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // A failed switch leaves the rollback journal, which is as safe; a full disk shows up in
    // the table's creation below with its own message.
    Exec("PRAGMA journal_mode=WAL");
    if (!Exec("PRAGMA synchronous=FULL") || !Exec(kCreateTable))
        return failed(sqlite3_errcode(db_));
    rc = sqlite3_prepare_v2(db_,
                            "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                            "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                            -1, &upsert_, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
    return true;
}

// A reading connection makes the WAL's index (and an empty WAL) with the mode the file had
// then; left read-only they would stop every write once the file is writable again. Nobody
// has them open while this copy holds the lock and no connection, and SQLite makes them anew.
void PrefsStore::DropIdleJournal() {
    if (lock_fd_ < 0 || db_) return;
    std::error_code ec;
    fs::remove(path_.string() + "-shm", ec);
    const fs::path wal = path_.string() + "-wal";
    if (fs::exists(wal, ec) && !HoldsData(wal)) fs::remove(wal, ec);
}

void PrefsStore::Close() {
    sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    if (db_) sqlite3_close_v2(db_);  // closes once statements still in scope are finalised
    db_ = nullptr;
}

bool PrefsStore::Exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void PrefsStore::ReportUnsaved(const std::string& why) {
    saving_ = false;
    if (reported_failure_) return;
    reported_failure_ = true;
    std::fprintf(stderr,
                 "PREFS: cannot write %s (%s); playing with the stored progress, which is not "
                 "saved until writing works again\n",
                 path_.c_str(), why.c_str());
}

bool PrefsStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    return (it != values_.end() && it->second.kind == Value::Int) ? it->second.i : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    return (it != values_.end() && it->second.kind == Value::Float) ? it->second.f : defaultValue;
}

void PrefsStore::SetInt(std::string_view key, int value) {
    auto [it, added] = values_.try_emplace(std::string(key));
    it->second = Value{Value::Int, value, 0.0f};
    dirty_.emplace(key);
}

void PrefsStore::SetFloat(std::string_view key, float value) {
    auto [it, added] = values_.try_emplace(std::string(key));
    it->second = Value{Value::Float, 0, value};
    dirty_.emplace(key);
}

void PrefsStore::DeleteAll() {
    values_.clear();
    dirty_.clear();
    wipe_ = true;
}

bool PrefsStore::Flush() {
    if (!wipe_ && dirty_.empty()) return true;
    if (path_.empty()) {  // in memory: nothing to write
        wipe_ = false;
        dirty_.clear();
        return true;
    }
    if (!loaded_ || locked_out_) return false;  // never written, said so at the start
    std::string why;
    if (!db_ && !OpenForWriting(why)) {
        ReportUnsaved(why);
        return false;
    }
    if (WritePending(why)) {
        PrefsCommitted();
        wipe_ = false;
        dirty_.clear();
        if (reported_failure_)
            std::fprintf(stderr, "PREFS: %s is written again; progress is saved\n", path_.c_str());
        reported_failure_ = false;
        saving_ = true;
        return true;
    }
    if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
    ReportUnsaved(why);
    return false;
}

bool PrefsStore::WritePending(std::string& why) {
    auto failed = [&] {
        why = ErrorOf(db_);
        return false;
    };
    if (!Exec("BEGIN IMMEDIATE")) return failed();
    if (wipe_ && !Exec("DELETE FROM prefs")) return failed();
    for (const std::string& key : dirty_) {
        const Value& v = values_.find(key)->second;
        sqlite3_reset(upsert_);
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (v.kind == Value::Float)
            sqlite3_bind_double(upsert_, 2, v.f);
        else
            sqlite3_bind_int(upsert_, 2, v.i);
        if (sqlite3_step(upsert_) != SQLITE_DONE) return failed();
    }
    sqlite3_reset(upsert_);
    return Exec("COMMIT") || failed();
}

}  // namespace tt
