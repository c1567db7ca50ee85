#include "platform/prefs/PrefsStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <system_error>

namespace tt {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "prefs.sqlite3";
constexpr int kBusyTimeoutMs = 2000;  // another copy of the game holding the file briefly

// SQLite's statement handle, finalised on every path out.
struct Statement {
    sqlite3_stmt* s = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Statement() { sqlite3_finalize(s); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return s != nullptr; }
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

// quick_check lists every fault on its own line; the first is enough for a one-line message.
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

}  // namespace

PrefsStore::PrefsStore() = default;

PrefsStore::PrefsStore(const fs::path& file) : path_(file) {
    Open();
}

PrefsStore::~PrefsStore() {
    Flush();
    Close();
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
        return;
    }
    std::error_code ec;
    fs::path dir = path_.parent_path();
    if (!dir.empty() && !fs::exists(dir, ec)) {
        if (fs::create_directories(dir, ec))
            fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
    }
    if (!fs::exists(path_, ec)) {
        // Created here so that it is private from the first byte; SQLite gives its journal
        // files the same mode.
        int fd = ::open(path_.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0) ::close(fd);
    } else {
        // Take away group and other access; never add a bit (a read-only file stays one).
        auto perms = fs::status(path_, ec).permissions();
        if (!ec && (perms & (fs::perms::group_all | fs::perms::others_all)) != fs::perms::none)
            fs::permissions(path_, perms & (fs::perms::owner_read | fs::perms::owner_write),
                            fs::perm_options::replace, ec);
    }

    std::string reason;
    OpenResult result = TryOpen(reason);
    if (result == OpenResult::Damaged) {
        MoveAside(reason);
        result = TryOpen(reason);
    }
    if (result != OpenResult::Ok) {
        std::fprintf(stderr, "PREFS: cannot open %s (%s); settings are kept in memory only\n",
                     path_.c_str(), reason.c_str());
        Close();
        values_.clear();
    }
}

PrefsStore::OpenResult PrefsStore::TryOpen(std::string& reason) {
    values_.clear();
    int rc =
        sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code) {
        reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        Close();
        return IsDamage(code) ? OpenResult::Damaged : OpenResult::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    // A file that is not a database fails here, at its first read.
    {
        Statement check(db_, "PRAGMA quick_check");
        if (!check) return fail(sqlite3_errcode(db_));
        rc = sqlite3_step(check.s);
        if (rc != SQLITE_ROW) return fail(rc);
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.s, 0));
        if (!text || std::string_view(text) != "ok") {
            reason = text ? FirstFault(text) : "quick_check failed";
            Close();
            return OpenResult::Damaged;
        }
    }

    // Everything is read before anything is written, so a file moved aside stays as it was.
    bool readOnly = sqlite3_db_readonly(db_, "main") == 1;
    bool hasTable = false;
    {
        Statement find(db_, "SELECT 1 FROM sqlite_master WHERE type='table' AND name='prefs'");
        if (!find) return fail(sqlite3_errcode(db_));
        hasTable = sqlite3_step(find.s) == SQLITE_ROW;
    }
    if (hasTable) {
        Statement load(db_, "SELECT key, value FROM prefs");
        if (!load) {
            // Some other program's table of that name: not ours to read.
            reason = sqlite3_errmsg(db_);
            Close();
            return OpenResult::Damaged;
        }
        while ((rc = sqlite3_step(load.s)) == SQLITE_ROW) {
            auto* key = reinterpret_cast<const char*>(sqlite3_column_text(load.s, 0));
            if (!key) continue;
            Value v;
            switch (sqlite3_column_type(load.s, 1)) {
                case SQLITE_INTEGER: {
                    sqlite3_int64 n = sqlite3_column_int64(load.s, 1);
                    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
                        continue;  // not something this store wrote; read as missing
                    v.i = static_cast<int>(n);
                    break;
                }
                case SQLITE_FLOAT:
                    v.isFloat = true;
                    v.f = static_cast<float>(sqlite3_column_double(load.s, 1));
                    break;
                default:
                    continue;  // text, blob, null (a NaN is stored as null)
            }
            values_.emplace(key, v);
        }
        if (rc != SQLITE_DONE) return fail(rc);
    }

    if (!readOnly) {
        // Failures here show up again, and are reported, at the first flush.
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=FULL");
        if (!hasTable)
            Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
        rc = sqlite3_prepare_v2(db_,
                                "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                                "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                -1, &upsert_, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }
    return OpenResult::Ok;
}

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
    // The journal belongs with the file it was written for.
    fs::path wal = path_.string() + "-wal";
    if (fs::exists(wal, ec)) fs::rename(wal, aside.string() + "-wal", ec);
    fs::remove(path_.string() + "-shm", ec);
    std::fprintf(stderr, "PREFS: %s is damaged (%s); kept it as %s and starting from defaults\n",
                 path_.c_str(), reason.c_str(), aside.c_str());
    int fd = ::open(path_.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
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

bool PrefsStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    return (it != values_.end() && !it->second.isFloat) ? it->second.i : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    return (it != values_.end() && it->second.isFloat) ? it->second.f : defaultValue;
}

void PrefsStore::SetInt(std::string_view key, int value) {
    auto [it, added] = values_.try_emplace(std::string(key));
    it->second = Value{false, value, 0.0f};
    dirty_.emplace(key);
}

void PrefsStore::SetFloat(std::string_view key, float value) {
    auto [it, added] = values_.try_emplace(std::string(key));
    it->second = Value{true, 0, value};
    dirty_.emplace(key);
}

void PrefsStore::DeleteAll() {
    values_.clear();
    dirty_.clear();
    wipe_ = true;
}

bool PrefsStore::Flush() {
    if (!wipe_ && dirty_.empty()) return true;
    if (!db_) {  // in memory: nothing to write
        wipe_ = false;
        dirty_.clear();
        return true;
    }
    std::string why;
    if (WritePending(why)) {
        wipe_ = false;
        dirty_.clear();
        return true;
    }
    if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
    if (!reported_failure_) {
        reported_failure_ = true;
        std::fprintf(stderr,
                     "PREFS: cannot write %s (%s); the stored settings are kept and this run "
                     "goes on with the values in memory\n",
                     path_.c_str(), why.c_str());
    }
    return false;
}

bool PrefsStore::WritePending(std::string& why) {
    if (!upsert_) {
        why = "the file is read-only";
        return false;
    }
    auto failed = [&] {
        why = sqlite3_errmsg(db_);
        return false;
    };
    if (!Exec("BEGIN IMMEDIATE")) return failed();
    if (wipe_ && !Exec("DELETE FROM prefs")) return failed();
    for (const std::string& key : dirty_) {
        const Value& v = values_.find(key)->second;
        sqlite3_reset(upsert_);
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (v.isFloat)
            sqlite3_bind_double(upsert_, 2, v.f);
        else
            sqlite3_bind_int(upsert_, 2, v.i);
        if (sqlite3_step(upsert_) != SQLITE_DONE) return failed();
    }
    sqlite3_reset(upsert_);
    return Exec("COMMIT") || failed();
}

}  // namespace tt
