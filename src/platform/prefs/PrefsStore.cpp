#include "platform/prefs/PrefsStore.h"
#include "platform/engine/Log.h"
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

constexpr const char* FILE_NAME = "prefs.sqlite3";
constexpr int BUSY_TIMEOUT_MS = 2000;  // a checkpoint of another connection holding the file
constexpr const char* CREATE_TABLE =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
// Written into the header of every store the game makes ("TTWN"), so that another program's
// database, or a journal of one, is told from the game's own.
constexpr std::uint32_t APPLICATION_ID = 0x5454574E;
// The store and its journals, by their suffix; moved, tightened and checked together.
constexpr const char* STORE_FILES[] = {"", "-wal", "-shm"};
constexpr const char* ASIDE_INFIX = ".damaged-";
// Beside the store while it is being moved aside: a symbolic link naming where it goes.
constexpr const char* MOVING_SUFFIX = ".moving";
constexpr std::uint32_t WAL_MAGIC = 0x377f0682;  // the low bit is the checksum's byte order
constexpr std::uint32_t WAL_VERSION = 3007000;
constexpr std::string_view DB_MAGIC{"SQLite format 3\0", 16};
constexpr std::size_t DB_HEADER_SIZE = 100;
constexpr std::size_t WAL_HEADER_SIZE = 32;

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
    constexpr std::string_view HEADER = "*** in database main ***\n";
    if (text.starts_with(HEADER)) text.erase(0, HEADER.size());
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

// Present in any form, a dangling symbolic link included.
bool Exists(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool IsLink(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::string LinkTarget(const fs::path& path) {
    std::error_code ec;
    return fs::read_symlink(path, ec).string();
}

// The first bytes of a file, never through a symbolic link.
std::string ReadHead(const fs::path& path, std::size_t size) {
    std::string head(size, '\0');
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return {};
    std::size_t got = 0;
    for (ssize_t n; got < size && (n = ::read(fd, head.data() + got, size - got)) > 0;) got += n;
    ::close(fd);
    head.resize(got);
    return head;
}

std::uint32_t BigEndian(std::string_view bytes, std::size_t at, std::size_t width) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < width; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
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

// SQLite applies any valid journal it finds beside a file, another database's too, and drops
// one it finds beside an empty file. A -wal holding data must be a journal made for this
// file's pages; the reason when it is not.
std::string ForeignWal(const fs::path& file) {
    const fs::path wal = file.string() + "-wal";
    if (!HoldsData(wal)) return {};
    const std::string w = ReadHead(wal, WAL_HEADER_SIZE);
    if (w.size() < WAL_HEADER_SIZE || (BigEndian(w, 0, 4) | 1) != (WAL_MAGIC | 1) ||
        BigEndian(w, 4, 4) != WAL_VERSION)
        return "its -wal is not a database journal";
    const std::string db = ReadHead(file, DB_HEADER_SIZE);
    if (db.size() < DB_HEADER_SIZE || !db.starts_with(DB_MAGIC))
        return "its -wal has no database beside it";
    std::uint32_t pageSize = BigEndian(db, 16, 2);
    if (pageSize == 1) pageSize = 65536;  // the header's way of writing 64 KiB
    if (BigEndian(w, 8, 4) != pageSize) return "its -wal belongs to another database";
    return {};
}

// The application id in the file's own header, before any journal is applied; 0 if none.
std::uint32_t FileApplicationId(const fs::path& file) {
    const std::string db = ReadHead(file, DB_HEADER_SIZE);
    if (db.size() < DB_HEADER_SIZE || !db.starts_with(DB_MAGIC)) return 0;
    return BigEndian(db, 68, 4);
}

// "<file>.damaged-<time>", numbered when that name, or a journal under it, is taken.
fs::path FreeAsideName(const fs::path& file) {
    const std::string stem = file.string() + ASIDE_INFIX + Timestamp();
    auto taken = [](const std::string& name) {
        return Exists(name) || Exists(name + "-wal") || Exists(name + "-shm");
    };
    std::string name = stem;
    for (int n = 2; taken(name); ++n) name = stem + "-" + std::to_string(n);
    return name;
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
    constexpr Column COLUMNS[] = {{"key", "TEXT", 1, 1}, {"value", "", 0, 0}};
    Statement columns(db,
                      "SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs') "
                      "ORDER BY cid");
    if (!columns) return Shape::Unreadable;
    std::size_t n = 0;
    int rc;
    for (; (rc = sqlite3_step(columns.s)) == SQLITE_ROW; ++n) {
        if (n >= std::size(COLUMNS) || columns.Text(0) != COLUMNS[n].name ||
            columns.Text(1) != COLUMNS[n].type ||
            sqlite3_column_int(columns.s, 2) != COLUMNS[n].notNull ||
            sqlite3_column_int(columns.s, 3) != COLUMNS[n].pk) {
            reason = "the settings table has another shape";
            return Shape::Other;
        }
    }
    if (rc != SQLITE_DONE) return Shape::Unreadable;
    if (n != std::size(COLUMNS)) {
        reason = "the settings table has another shape";
        return Shape::Other;
    }
    return Shape::Ours;
}

// Whose database this is. The game marks every store it writes with its application id; a
// store made before the mark existed is known by holding nothing but the settings table (or
// nothing at all, a start stopped before the table was made). fileId is the id in the file's
// own header: a journal that changes it belongs to another database.
Shape IdentityOf(sqlite3* db, std::uint32_t fileId, std::string& reason) {
    std::uint32_t id = 0;
    {
        Statement pragma(db, "PRAGMA application_id");
        if (!pragma || sqlite3_step(pragma.s) != SQLITE_ROW) return Shape::Unreadable;
        id = static_cast<std::uint32_t>(sqlite3_column_int64(pragma.s, 0));
    }
    if (fileId == APPLICATION_ID && id != APPLICATION_ID) {
        reason = "its -wal belongs to another database";
        return Shape::Other;
    }
    if (id != 0 && id != APPLICATION_ID) {
        reason = "another program's database, application id " + std::to_string(id);
        return Shape::Other;
    }
    if (id == APPLICATION_ID) return Shape::Ours;
    Statement others(db,
                     "SELECT type, name FROM sqlite_master WHERE tbl_name <> 'prefs' AND name NOT "
                     "LIKE 'sqlite\\_%' ESCAPE '\\' LIMIT 1");
    if (!others) return Shape::Unreadable;
    int rc = sqlite3_step(others.s);
    if (rc == SQLITE_ROW) {
        reason = "another program's database: it holds a " + std::string(others.Text(0)) + " \"" +
                 std::string(others.Text(1)) + "\"";
        return Shape::Other;
    }
    return rc == SQLITE_DONE ? Shape::Ours : Shape::Unreadable;
}

}  // namespace

PrefsStore::PrefsStore() = default;

const char* PrefsStore::Verdict(LoadResult result) {
    return result == LoadResult::Foreign ? "does not hold this game's settings" : "is damaged";
}

PrefsStore::PrefsStore(const fs::path& file) : path_(file) {
    Open();
}

PrefsStore::~PrefsStore() {
    Flush();
    Close();
    if (lock_fd_ >= 0) ::close(lock_fd_);
}

fs::path PrefsStore::DefaultPath(const fs::path& dataDir) {
    if (!dataDir.empty()) return dataDir / FILE_NAME;
    // XDG says a relative value is to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return fs::path(xdg) / "tentowns" / FILE_NAME;
    fs::path home = HomeDir();
    if (home.empty()) return {};
    return home / ".local" / "share" / "tentowns" / FILE_NAME;
}

void PrefsStore::Open() {
    if (path_.empty()) {
        Log("PREFS", "no home folder found; settings are kept in memory only");
        saving_ = false;
        return;
    }
    std::error_code ec;
    fs::path dir = path_.parent_path();
    if (!dir.empty() && !fs::exists(dir, ec)) {
        if (fs::create_directories(dir, ec))
            fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
    }
    // The store is opened without following a symbolic link anywhere in its path; the
    // folder's own links (a linked home folder) are resolved here, so only the store's own
    // files are held to that.
    if (fs::path real = fs::canonical(dir.empty() ? fs::path(".") : dir, ec); !ec)
        path_ = real / path_.filename();
    TakeLock();
    if (lock_fd_ >= 0) FinishMoveAside();
    TightenMode();

    std::string reason;
    LoadResult result = Load(reason);
    if (result == LoadResult::Damaged || result == LoadResult::Foreign) {
        values_.clear();
        if (locked_out_) {
            // The copy that holds the store keeps the file aside; this one only reads.
            Log("PREFS", "{} {} ({}); starting from defaults", path_.c_str(), Verdict(result),
                reason);
            result = LoadResult::Ok;
        } else {
            // Still in place when it could not be renamed: never written over.
            result = MoveAside(result, reason) && !HoldsData(path_) ? LoadResult::Ok
                                                                    : LoadResult::Failed;
            if (result == LoadResult::Failed) reason = "it could not be moved aside";
        }
    }
    if (result == LoadResult::Failed) {
        // Never written over: what the file holds may still be good.
        Log("PREFS", "cannot read {} ({}); settings are kept in memory only", path_.c_str(),
            reason);
        values_.clear();
        saving_ = false;
        return;
    }
    loaded_ = true;
    if (locked_out_) {
        Log("PREFS",
            "another copy of the game is using {}; this copy plays with the stored progress and "
            "does not save it",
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
    Log("PREFS", "cannot lock {} ({}); a second copy of the game would not be noticed", name,
        std::strerror(errno));
    lock_fd_ = fd;
}

// The store and its journals are private. Each is opened without following a symlink and
// changed through the descriptor, so a file swapped in at the path is never touched. The
// store is created here, when missing, so that it is private from the first byte; SQLite
// gives new journal files its mode, but a journal left from before keeps its own.
void PrefsStore::TightenMode() {
    for (const char* suffix : STORE_FILES) {
        int flags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
        if (lock_fd_ >= 0 && !*suffix) flags |= O_CREAT;
        int fd = ::open((path_.string() + suffix).c_str(), flags, 0600);
        if (fd < 0) continue;  // a symlink (its target is not ours to change) or no file
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & (S_IRWXG | S_IRWXO)))
            ::fchmod(fd, st.st_mode & (S_IRUSR | S_IWUSR));  // never adds a bit
        ::close(fd);
    }
}

// Reads every value through read-only connections, so that nothing is merged, checkpointed
// or written before the file is known to be good.
PrefsStore::LoadResult PrefsStore::Load(std::string& reason) {
    // A link in the store's place is never followed: the file it names is not the game's to
    // read or write, and SQLite would make the journals beside that file.
    for (const char* suffix : STORE_FILES) {
        const fs::path file = path_.string() + suffix;
        if (!IsLink(file)) continue;
        reason = (*suffix ? "its " + std::string(suffix) + " is" : std::string("it is")) +
                 " a symbolic link to " + LinkTarget(file);
        return LoadResult::Foreign;
    }
    struct stat st {};
    if (::lstat(path_.c_str(), &st) != 0) {
        if (!HoldsData(path_.string() + "-wal")) return LoadResult::Ok;  // nothing stored yet
        reason = "its -wal has no database beside it";
        return LoadResult::Foreign;
    }
    if (!S_ISREG(st.st_mode)) {
        reason = "not a regular file";
        return LoadResult::Failed;
    }
    reason = ForeignWal(path_);
    if (!reason.empty()) return LoadResult::Foreign;
    const std::uint32_t fileId = FileApplicationId(path_);
    const std::string uri = FileUri(path_);
    LoadResult result = LoadFrom(uri + "?mode=ro", fileId, reason);
    // In a read-only folder or on a full disk SQLite cannot make the WAL's shared index
    // beside the file; with no WAL content the file alone is the whole store.
    if (result == LoadResult::Failed && !HoldsData(path_.string() + "-wal")) {
        std::string again;
        if (LoadResult r = LoadFrom(uri + "?immutable=1", fileId, again); r != LoadResult::Failed) {
            result = r;
            reason = again;
        }
    }
    return result;
}

PrefsStore::LoadResult PrefsStore::LoadFrom(const std::string& uri, std::uint32_t fileId,
                                            std::string& reason) {
    values_.clear();
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(
        uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr);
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
    sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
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

    switch (IdentityOf(db, fileId, reason)) {
        case Shape::Other:
            return LoadResult::Foreign;
        case Shape::Unreadable:
            return fail(sqlite3_errcode(db));
        default:
            break;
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

// The file is kept as it was found, with its journal files: nothing has opened them for
// writing, so a WAL still holds its frames unmerged. A note made before the first rename and
// removed after the last lets the next start finish a move that was stopped half-way, so the
// file never loses the journal that holds its latest commits.
bool PrefsStore::MoveAside(LoadResult verdict, const std::string& reason) {
    Close();
    const fs::path aside = FreeAsideName(path_);
    const std::string note = path_.string() + MOVING_SUFFIX;
    auto cannot = [&](const std::string& why) {
        Log("PREFS", "{} {} ({}) and cannot be moved aside ({})", path_.c_str(), Verdict(verdict),
            reason, why);
        return false;
    };
    // A symbolic link is made whole or not at all, and holds the name without a data block.
    if (::symlink(aside.filename().c_str(), note.c_str()) != 0) return cannot(std::strerror(errno));
    auto step = [](int n) {
        if (on_aside_step) on_aside_step(n);
    };
    step(1);
    for (int i = 0; i < std::ssize(STORE_FILES); ++i) {
        const fs::path from = path_.string() + STORE_FILES[i];
        std::error_code ec;
        if (Exists(from)) fs::rename(from, aside.string() + STORE_FILES[i], ec);
        if (ec) {
            // With nothing moved yet nothing is half done; later, the note finishes it.
            if (i == 0) ::unlink(note.c_str());
            return cannot(ec.message());
        }
        step(2 + i);
    }
    ::unlink(note.c_str());
    Log("PREFS", "{} {} ({}); kept it as {} and starting from defaults", path_.c_str(),
        Verdict(verdict), reason, aside.c_str());
    TightenMode();  // the fresh file, private from the start
    return true;
}

// A note left by a move-aside that was stopped between its renames: the store was judged
// then, so what is left of it goes where the note says before anything reads it.
void PrefsStore::FinishMoveAside() {
    const fs::path note = path_.string() + MOVING_SUFFIX;
    if (!IsLink(note)) return;
    const std::string name = LinkTarget(note);
    const std::string ours = path_.filename().string() + ASIDE_INFIX;
    // Only a name of the store's own making, in its own folder.
    if (name.starts_with(ours) && name.find('/') == std::string::npos) {
        const fs::path aside = path_.parent_path() / name;
        for (const char* suffix : STORE_FILES) {
            const fs::path from = path_.string() + suffix, to = aside.string() + suffix;
            std::error_code ec;
            if (Exists(from) && !Exists(to)) fs::rename(from, to, ec);
            if (ec) return;  // the note stays for the next start; nothing is written meanwhile
        }
        Log("PREFS",
            "{} was being kept aside as {} when the game stopped; finished that and "
            "starting from defaults",
            path_.c_str(), aside.c_str());
    }
    ::unlink(note.c_str());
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
        sqlite3_open_v2(path_.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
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
    sqlite3_busy_timeout(db_, BUSY_TIMEOUT_MS);
    // A failed switch leaves the rollback journal, which is as safe; a full disk shows up in
    // the table's creation below with its own message.
    Exec("PRAGMA journal_mode=WAL");
    if (!Exec("PRAGMA synchronous=FULL") || !Exec(CREATE_TABLE) || !MarkAsGames())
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

// Every store the game writes carries its application id; one made by an earlier build gets
// it at its first open here.
bool PrefsStore::MarkAsGames() {
    {
        Statement pragma(db_, "PRAGMA application_id");
        if (!pragma || sqlite3_step(pragma.s) != SQLITE_ROW) return false;
        if (static_cast<std::uint32_t>(sqlite3_column_int64(pragma.s, 0)) == APPLICATION_ID)
            return true;
    }
    const std::string sql = "PRAGMA application_id = " + std::to_string(APPLICATION_ID);
    return Exec(sql.c_str());
}

bool PrefsStore::Exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void PrefsStore::ReportUnsaved(const std::string& why) {
    saving_ = false;
    if (reported_failure_) return;
    reported_failure_ = true;
    Log("PREFS",
        "cannot write {} ({}); playing with the stored progress, which is not saved until writing "
        "works again",
        path_.c_str(), why);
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
            Log("PREFS", "{} is written again; progress is saved", path_.c_str());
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
