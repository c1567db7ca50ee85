// The settings store: round trips, types, crash safety, damaged and unwritable files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/prefs/PrefsStore.h"

namespace fs = std::filesystem;
using tt::PrefsStore;

namespace {

class PrefsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tt-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = dir / "prefs.sqlite3";
    }
    void TearDown() override { fs::remove_all(dir); }

    std::vector<fs::path> Aside() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().starts_with("prefs.sqlite3.damaged-"))
                out.push_back(e.path());
        return out;
    }

    fs::path dir;
    fs::path file;
};

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

int CountTag(const std::string& text) {
    int n = 0;
    for (size_t at = text.find("PREFS:"); at != std::string::npos; at = text.find("PREFS:", at + 1))
        ++n;
    return n;
}

// Runs fn in a child whose stderr goes to a pipe; returns the child's exit code and stderr.
template <class Fn>
std::pair<int, std::string> RunChild(Fn fn) {
    int err[2];
    if (pipe(err) != 0) return {-1, ""};
    pid_t pid = fork();
    if (pid == 0) {
        close(err[0]);
        dup2(err[1], STDERR_FILENO);
        _exit(fn());
    }
    close(err[1]);
    std::string out;
    char buf[512];
    for (ssize_t n; (n = read(err[0], buf, sizeof buf)) > 0;) out.append(buf, n);
    close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST_F(PrefsStoreTest, ValuesRoundTripThroughTheFileWithTheirTypes) {
    {
        PrefsStore s(file);
        ASSERT_TRUE(s.persistent());
        s.SetInt("level_1", 7);
        s.SetFloat("music", 0.25f);
        s.SetInt("negative", -1);
        s.SetInt("int_max", std::numeric_limits<int>::max());
        s.SetInt("int_min", std::numeric_limits<int>::min());
        s.SetInt("music_then_int", 3);
        s.SetFloat("music_then_int", 0.75f);  // the last write decides the type
        ASSERT_TRUE(s.Flush());
    }
    PrefsStore s(file);
    EXPECT_TRUE(s.HasKey("level_1"));
    EXPECT_FALSE(s.HasKey("level_"));
    EXPECT_EQ(s.GetInt("level_1", 99), 7);
    EXPECT_EQ(s.GetInt("negative", 99), -1);
    // The ends of int are ints, never keys of another type.
    EXPECT_EQ(s.GetInt("int_max", 99), std::numeric_limits<int>::max());
    EXPECT_EQ(s.GetInt("int_min", 99), std::numeric_limits<int>::min());
    EXPECT_FLOAT_EQ(s.GetFloat("int_max", 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(s.GetFloat("music", 9.f), 0.25f);
    EXPECT_FLOAT_EQ(s.GetFloat("music_then_int", 9.f), 0.75f);
    // Read with the other type, or missing: the read's own default, never the bits.
    EXPECT_EQ(s.GetInt("music", 42), 42);
    EXPECT_FLOAT_EQ(s.GetFloat("level_1", 0.5f), 0.5f);
    EXPECT_EQ(s.GetInt("missing", -3), -3);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(PrefsStoreTest, DeleteAllEmptiesMemoryAndFileOnceFlushed) {
    {
        PrefsStore s(file);
        s.SetInt("a", 1);
        s.SetInt("b", 2);
        s.Flush();
        s.DeleteAll();
        EXPECT_FALSE(s.HasKey("a"));
        s.SetInt("b", 3);  // a write after the wipe survives it
        s.Flush();
    }
    PrefsStore s(file);
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_EQ(s.GetInt("b"), 3);
    EXPECT_EQ(s.size(), 1u);
}

TEST_F(PrefsStoreTest, InMemoryStoreKeepsValuesAndWritesNothing) {
    PrefsStore s;
    EXPECT_FALSE(s.persistent());
    s.SetInt("x", 5);
    EXPECT_TRUE(s.Flush());
    EXPECT_EQ(s.GetInt("x"), 5);
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(PrefsStoreTest, DefaultPathFollowsDataDirThenXdgThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";

    setenv("XDG_DATA_HOME", "/xdg/data", 1);
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(PrefsStore::DefaultPath("saves"), fs::path("saves/prefs.sqlite3"));
    EXPECT_EQ(PrefsStore::DefaultPath(), fs::path("/xdg/data/tentowns/prefs.sqlite3"));
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(PrefsStore::DefaultPath(),
              fs::path("/home/someone/.local/share/tentowns/prefs.sqlite3"));
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(PrefsStore::DefaultPath(),
              fs::path("/home/someone/.local/share/tentowns/prefs.sqlite3"));

    oldXdg ? setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    oldHome ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
}

TEST_F(PrefsStoreTest, CreatesMissingFolderPrivately) {
    fs::path nested = dir / "a" / "tentowns" / "prefs.sqlite3";
    {
        PrefsStore s(nested);
        s.SetInt("k", 1);
        EXPECT_TRUE(s.Flush());
    }
    EXPECT_EQ(fs::status(nested.parent_path()).permissions() & fs::perms::all,
              fs::perms::owner_all);
    EXPECT_EQ(PrefsStore(nested).GetInt("k"), 1);
}

// A child writes and flushes in a loop and reports every acknowledged value through a pipe;
// it is killed with SIGKILL at several moments. Every acknowledged value must be on disk, and
// the two keys of one flush must agree (one transaction).
TEST_F(PrefsStoreTest, KillDuringFlushedWritesLosesNoAcknowledgedValue) {
    for (int round = 0; round < 4; ++round) {
        int ack[2];
        ASSERT_EQ(pipe(ack), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(ack[0]);
            PrefsStore s(file);
            for (int i = s.GetInt("counter", 0) + 1;; ++i) {
                s.SetInt("counter", i);
                s.SetFloat("half", static_cast<float>(i) / 2.0f);
                if (s.Flush() && write(ack[1], &i, sizeof i) != sizeof i) _exit(3);
            }
        }
        close(ack[1]);
        // Wait for some acknowledgements, then kill at a moment that varies by round.
        int last = 0, value = 0, seen = 0;
        while (seen < 20 + round * 15 && read(ack[0], &value, sizeof value) == sizeof value) {
            last = value;
            ++seen;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(300 * round));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        while (read(ack[0], &value, sizeof value) == sizeof value) last = value;
        close(ack[0]);

        ASSERT_GT(last, 0);
        PrefsStore s(file);
        int counter = s.GetInt("counter", -1);
        EXPECT_GE(counter, last) << "round " << round;
        EXPECT_LE(counter, last + 1) << "round " << round;  // at most the one not yet reported
        EXPECT_FLOAT_EQ(s.GetFloat("half", -1.f), static_cast<float>(counter) / 2.0f);
        EXPECT_TRUE(Aside().empty());
    }
}

struct DamageCase {
    const char* name;
    void (*make)(const fs::path&);
    bool wal = false;            // leaves a WAL with frames beside the file
    bool shm = false;            // the reading connection made the WAL's index beside it
    const char* says = nullptr;  // what the message gives as the reason
};

void WriteGarbage(const fs::path& p) {
    std::ofstream(p) << "this is not a settings database\n";
}

void WriteCorruptPages(const fs::path& p) {
    sqlite3* db = nullptr;
    sqlite3_open(p.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < 2000; ++i) {
        std::string sql = "INSERT INTO prefs VALUES('key_" + std::to_string(i) + "', 1)";
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(4096 * 2 + 100);
    f << std::string(500, '\xA5');
}

void Sql(const fs::path& p, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(p.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void WriteForeignTable(const fs::path& p) {
    Sql(p, "CREATE TABLE prefs(name TEXT, data BLOB)");
}
// Tables under the right name whose writes would fail, or go wrong, on every start.
void WriteNoPrimaryKey(const fs::path& p) {
    Sql(p, "CREATE TABLE prefs(key TEXT, value); INSERT INTO prefs VALUES('level_0', 3)");
}
void WriteSwappedTypes(const fs::path& p) {
    Sql(p, "CREATE TABLE prefs(key PRIMARY KEY NOT NULL, value TEXT) WITHOUT ROWID");
}
void WriteView(const fs::path& p) {
    Sql(p, "CREATE VIEW prefs(key, value) AS SELECT 'level_0', 3");
}
void WriteExtraNotNullColumn(const fs::path& p) {
    Sql(p,
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value, kind INT NOT NULL) "
        "WITHOUT ROWID");
}
// Keys stored in another order than the table's: lookups miss rows that are there, and only
// the full integrity check sees it.
void WriteKeysOutOfOrder(const fs::path& p) {
    Sql(p,
        "CREATE TABLE prefs(key TEXT PRIMARY KEY COLLATE NOCASE NOT NULL, value) WITHOUT ROWID;"
        "INSERT INTO prefs VALUES('a', 1), ('B', 2), ('c', 3), ('D', 4);"
        "PRAGMA writable_schema = ON;"
        "UPDATE sqlite_master SET sql = 'CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, "
        "value) WITHOUT ROWID' WHERE name = 'prefs';");
}
// The first page's tree header, just after the file header, overwritten: SQLite reports
// SQLITE_CORRUPT as soon as it reads the schema.
void WriteDamagedSchemaPage(const fs::path& p) {
    Sql(p,
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
        "INSERT INTO prefs VALUES('level_0', 3)");
    std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(100);
    f << std::string(4, '\x99');
}

// Runs sql in a child that ends without closing: its last commits stay in the -wal.
void LeaveWal(const fs::path& p, const std::string& sql) {
    pid_t pid = fork();
    if (pid == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(p.c_str(), &db);
        sqlite3_exec(db, ("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;" + sql).c_str(),
                     nullptr, nullptr, nullptr);
        _exit(0);
    }
    waitpid(pid, nullptr, 0);
}

// The game's own store with level_0 = 5, closed cleanly (nothing left in a -wal).
void WriteGameStore(const fs::path& p) {
    PrefsStore s(p);
    s.SetInt("level_0", 5);
    s.Flush();
}

// Another database's -wal beside the file; SQLite would read that database in its place.
void PutWalOf(const fs::path& p, const std::string& sql) {
    const fs::path other = p.parent_path() / "other.db";
    LeaveWal(other, sql);
    fs::copy_file(other.string() + "-wal", p.string() + "-wal");
    fs::remove(other);
    fs::remove(other.string() + "-wal");
    fs::remove(other.string() + "-shm");
}
void WriteForeignWal(const fs::path& p) {
    WriteGameStore(p);
    PutWalOf(p,
             "CREATE TABLE notes(id INTEGER PRIMARY KEY, text); INSERT INTO notes VALUES(1, 'x')");
}
void WriteWalOfOtherPageSize(const fs::path& p) {
    WriteGameStore(p);
    PutWalOf(p, "PRAGMA page_size=1024; CREATE TABLE notes(text); INSERT INTO notes VALUES('x')");
}
void WriteGarbageWal(const fs::path& p) {
    WriteGameStore(p);
    std::ofstream(p.string() + "-wal") << std::string(200, 'w');
}
// A -wal with frames of the game's own shape, with no database (or an empty file) beside it:
// SQLite deletes such a journal when it opens the file.
void WriteLoneWal(const fs::path& p) {
    PutWalOf(p,
             "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
             "INSERT INTO prefs VALUES('finish_0', 1)");
}
void WriteWalBesideEmptyFile(const fs::path& p) {
    std::ofstream{p};
    WriteLoneWal(p);
}
void WriteOtherProgramsDatabase(const fs::path& p) {
    Sql(p, "CREATE TABLE notes(id INTEGER PRIMARY KEY, text); INSERT INTO notes VALUES(1, 'x')");
}
// The right table, beside another: an unmarked file holding more than the settings table is
// not one the game made.
void WriteOtherProgramsDatabaseWithPrefs(const fs::path& p) {
    Sql(p,
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
        "CREATE TABLE notes(text); INSERT INTO prefs VALUES('level_0', 3)");
}
void WriteOtherApplicationId(const fs::path& p) {
    Sql(p,
        "PRAGMA application_id = 305419896;"
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
        "INSERT INTO prefs VALUES('level_0', 3)");
}

// A writer killed with frames still in its WAL, and the main file damaged afterwards.
void WriteDamagedWithWal(const fs::path& p) {
    pid_t pid = fork();
    if (pid == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(p.c_str(), &db);
        std::string sql =
            "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID; BEGIN;";
        for (int i = 0; i < 2000; ++i)
            sql += "INSERT INTO prefs VALUES('key_" + std::to_string(i) + "', 1);";
        sql +=
            "COMMIT; PRAGMA wal_checkpoint(TRUNCATE); UPDATE prefs SET value = 2 WHERE key = "
            "'key_0';";
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        _exit(0);  // no close: the last commit stays in the WAL
    }
    waitpid(pid, nullptr, 0);
    std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(4096 * 6 + 100);  // a leaf the WAL does not hold
    f << std::string(500, '\xA5');
}

TEST_F(PrefsStoreTest, DamagedFileIsKeptAsideAndDefaultsLoad) {
    const DamageCase cases[] = {
        {"not a database", WriteGarbage},
        {"corrupt pages", WriteCorruptPages},
        {"someone else's table", WriteForeignTable},
        {"no primary key", WriteNoPrimaryKey},
        {"swapped column types", WriteSwappedTypes},
        {"a view", WriteView},
        {"an extra not-null column", WriteExtraNotNullColumn},
        {"keys out of order", WriteKeysOutOfOrder},
        {"damaged with a WAL", WriteDamagedWithWal, true, true},
        {"schema page damaged after the header", WriteDamagedSchemaPage, false, false, "malformed"},
        {"another program's database", WriteOtherProgramsDatabase, false, false,
         "another program's database: it holds a table \"notes\""},
        {"another program's database with a settings table", WriteOtherProgramsDatabaseWithPrefs,
         false, false, "another program's database"},
        {"another application id", WriteOtherApplicationId, false, false,
         "application id 305419896"},
        {"a -wal of another database", WriteForeignWal, true, true,
         "its -wal belongs to another database"},
        {"a -wal of another page size", WriteWalOfOtherPageSize, true, false,
         "its -wal belongs to another database"},
        {"a -wal that is not a journal", WriteGarbageWal, true, false,
         "its -wal is not a database journal"},
        {"a -wal with no store", WriteLoneWal, true, false, "its -wal has no database"},
        {"a -wal beside an empty file", WriteWalBesideEmptyFile, true, false,
         "its -wal has no database"},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(file);
        const fs::path wal = file.string() + "-wal";
        std::string original = ReadAll(file);
        std::string originalWal = fs::exists(wal) ? ReadAll(wal) : "";
        ASSERT_EQ(!originalWal.empty(), c.wal);

        testing::internal::CaptureStderr();
        {
            PrefsStore s(file);
            EXPECT_TRUE(s.persistent());
            EXPECT_TRUE(s.saving());
            EXPECT_EQ(s.size(), 0u);
            s.SetInt("start", 1);
            EXPECT_TRUE(s.Flush());
        }
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(CountTag(err), 1) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;

        auto aside = Aside();
        std::erase_if(aside, [](const fs::path& a) {
            return a.string().ends_with("-wal") || a.string().ends_with("-shm");
        });
        ASSERT_EQ(aside.size(), 1u);
        // Kept as it was, byte for byte, its WAL unmerged beside it.
        EXPECT_TRUE(ReadAll(aside[0]) == original);
        if (c.wal) {
            EXPECT_TRUE(ReadAll(aside[0].string() + "-wal") == originalWal);
        }
        if (c.shm) {
            EXPECT_TRUE(fs::exists(aside[0].string() + "-shm"));
        }
        EXPECT_NE(err.find(aside[0].filename().string()), std::string::npos) << err;
        if (c.says) {
            EXPECT_NE(err.find(c.says), std::string::npos) << err;
        }

        // The fresh file opens cleanly from then on.
        testing::internal::CaptureStderr();
        EXPECT_EQ(PrefsStore(file).GetInt("start"), 1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        fs::remove_all(dir);
        fs::create_directory(dir);
    }
}

std::uint32_t ApplicationId(const fs::path& p) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(p.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA application_id", -1, &st, nullptr);
    std::uint32_t id = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return id;
}

// Stores written before the game marked its files are still the game's: read as they are,
// never kept aside, and marked at their first open.
TEST_F(PrefsStoreTest, StoresOfEarlierBuildsLoadAndAreMarkedAsTheGames) {
    constexpr const char* TABLE =
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";
    const struct {
        const char* name;
        void (*make)(const fs::path&, const char* table);
        int level;  // level_0 as read, -1 when missing
    } cases[] = {
        {"the settings table",
         [](const fs::path& p, const char* table) {
             Sql(p, (std::string(table) + "INSERT INTO prefs VALUES('level_0', 7)").c_str());
         },
         7},
        {"its last commit still in the -wal",
         [](const fs::path& p, const char* table) {
             LeaveWal(p, std::string(table) + "INSERT INTO prefs VALUES('level_0', 8)");
         },
         8},
        {"stopped before the table was made",
         [](const fs::path& p, const char*) { Sql(p, "PRAGMA journal_mode=WAL"); }, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(file, TABLE);
        ASSERT_GT(fs::file_size(file), 0u);
        ASSERT_EQ(ApplicationId(file), 0u);
        testing::internal::CaptureStderr();
        {
            PrefsStore s(file);
            EXPECT_TRUE(s.saving());
            EXPECT_EQ(s.GetInt("level_0", -1), c.level);
            s.SetInt("start", 0);
            EXPECT_TRUE(s.Flush());
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_TRUE(Aside().empty());
        EXPECT_EQ(ApplicationId(file), 0x5454574Eu);
        PrefsStore again(file);
        EXPECT_EQ(again.GetInt("level_0", -1), c.level);
        EXPECT_EQ(again.GetInt("start", -1), 0);
        fs::remove_all(dir);
        fs::create_directory(dir);
    }
}

// The store and a -wal left by an earlier run, both readable by everyone, become private.
TEST_F(PrefsStoreTest, AStoreReadableByOthersBecomesPrivateWithItsWal) {
    LeaveWal(file,
             "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
             "INSERT INTO prefs VALUES('level_0', 4)");
    const fs::path wal = file.string() + "-wal";
    ASSERT_GT(fs::file_size(wal), 0u);
    chmod(file.c_str(), 0644);
    chmod(wal.c_str(), 0644);
    PrefsStore s(file);
    EXPECT_EQ(s.GetInt("level_0"), 4);
    const auto privateMode = fs::perms::owner_read | fs::perms::owner_write;
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, privateMode);
    ASSERT_TRUE(fs::exists(wal));
    EXPECT_EQ(fs::status(wal).permissions() & fs::perms::all, privateMode);
}

int g_stop_at_step = 0;

// A move-aside stopped after any of its steps (the game killed there) loses nothing: the next
// start finishes it, and the damaged file and the -wal holding its latest commit stay together.
TEST_F(PrefsStoreTest, MoveAsideStoppedAfterAnyStepIsFinishedAtTheNextStart) {
    for (int stop = 1; stop <= 4; ++stop) {
        SCOPED_TRACE("stopped after step " + std::to_string(stop));
        WriteDamagedWithWal(file);
        const std::string original = ReadAll(file), originalWal = ReadAll(file.string() + "-wal");
        ASSERT_FALSE(originalWal.empty());

        g_stop_at_step = stop;
        auto [code, err] = RunChild([&] {
            PrefsStore::on_aside_step = [](int step) {
                if (step == g_stop_at_step) _exit(42);
            };
            PrefsStore s(file);
            return 0;
        });
        ASSERT_EQ(code, 42) << err;  // it did stop there
        EXPECT_EQ(CountTag(err), 0) << err;

        testing::internal::CaptureStderr();
        {
            PrefsStore s(file);
            EXPECT_TRUE(s.saving());
            EXPECT_EQ(s.size(), 0u);
            s.SetInt("start", 0);
            EXPECT_TRUE(s.Flush());
        }
        err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(CountTag(err), 1) << err;

        auto aside = Aside();
        std::erase_if(aside, [](const fs::path& a) {
            return a.string().ends_with("-wal") || a.string().ends_with("-shm");
        });
        ASSERT_EQ(aside.size(), 1u) << err;
        EXPECT_TRUE(ReadAll(aside[0]) == original);
        EXPECT_TRUE(ReadAll(aside[0].string() + "-wal") == originalWal);
        EXPECT_NE(err.find(aside[0].filename().string()), std::string::npos) << err;
        EXPECT_FALSE(fs::exists(fs::symlink_status(file.string() + ".moving")));

        testing::internal::CaptureStderr();
        EXPECT_EQ(PrefsStore(file).GetInt("start", -1), 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        fs::remove_all(dir);
        fs::create_directory(dir);
    }
}

// Every file under a folder with its bytes and mode, links as links.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (auto& e : fs::directory_iterator(folder)) {
        const fs::path& p = e.path();
        std::string what;
        if (fs::is_symlink(fs::symlink_status(p)))
            what = "link to " + fs::read_symlink(p).string();
        else
            what = std::to_string(static_cast<int>(fs::status(p).permissions())) + ":" + ReadAll(p);
        out[p.filename().string()] = what;
    }
    return out;
}

// A symbolic link in the place of the store or its -wal is never followed: the link itself is
// kept aside, what it names is left as it was (no journal made beside it), and the game starts
// from defaults in a file of its own. A link in the folder's path is the player's choice.
TEST_F(PrefsStoreTest, SymlinksInTheStoresPlaceAreKeptAsideNeverWrittenThrough) {
    const fs::path data = dir / "data", outside = dir / "outside";
    const fs::path store = data / "prefs.sqlite3", elsewhere = outside / "prefs.sqlite3";
    const struct {
        const char* name;
        const char* link;  // the link's name in the data folder
        fs::path target;
    } cases[] = {
        {"the store links to a store elsewhere", "prefs.sqlite3", elsewhere},
        {"the store links to nothing", "prefs.sqlite3", outside / "missing"},
        {"the -wal links elsewhere", "prefs.sqlite3-wal", outside / "journal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories(data);
        fs::create_directories(outside);
        WriteGameStore(elsewhere);
        std::ofstream(outside / "journal") << "";
        chmod(elsewhere.c_str(), 0644);
        if (std::string(c.link) == "prefs.sqlite3-wal") WriteGameStore(store);
        fs::create_symlink(c.target, data / c.link);
        const auto before = Snapshot(outside);

        testing::internal::CaptureStderr();
        {
            PrefsStore s(store);
            EXPECT_TRUE(s.saving());
            EXPECT_EQ(s.GetInt("level_0", -1), -1);
            s.SetInt("level_0", 1);
            EXPECT_TRUE(s.Flush());
        }
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(CountTag(err), 1) << err;
        EXPECT_NE(err.find("symbolic link to " + c.target.string()), std::string::npos) << err;

        EXPECT_EQ(Snapshot(outside), before);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(store)));
        int links = 0;
        for (auto& [name, what] : Snapshot(data))
            if (name.starts_with("prefs.sqlite3.damaged-") &&
                what == "link to " + c.target.string())
                ++links;
        EXPECT_EQ(links, 1) << err;
        EXPECT_EQ(PrefsStore(store).GetInt("level_0", -1), 1);
        fs::remove_all(data);
        fs::remove_all(outside);
    }

    fs::create_directories(data);
    fs::create_symlink(data, dir / "linked");
    testing::internal::CaptureStderr();
    {
        PrefsStore s(dir / "linked" / "prefs.sqlite3");
        EXPECT_TRUE(s.saving());
        s.SetInt("level_0", 2);
        EXPECT_TRUE(s.Flush());
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(PrefsStore(store).GetInt("level_0", -1), 2);
}

TEST_F(PrefsStoreTest, EmptyFileIsANewStoreNotDamage) {
    std::ofstream{file};
    testing::internal::CaptureStderr();
    PrefsStore s(file);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(Aside().empty());
    EXPECT_TRUE(s.persistent());
}

// The two ways a write fails: the file is read-only, or the disk is full (a file size limit
// makes every write past the current end fail). Both keep what is stored, say so once, and
// run on with the values in memory.
TEST_F(PrefsStoreTest, FailedWritesKeepStoredValuesAndWarnOnce) {
    struct Case {
        const char* name;
        void (*beforeOpen)(const fs::path& dir, const fs::path& file);  // in the child
        void (*afterOpen)();
    };
    const Case cases[] = {
        {"read-only file",
         [](const fs::path& d, const fs::path& f) {
             if (geteuid() == 0) {  // root writes anything: become nobody
                 if (chown(d.c_str(), 65534, 65534) || chown(f.c_str(), 65534, 65534) ||
                     setgid(65534) || setuid(65534))
                     _exit(90);
             }
             chmod(f.c_str(), 0400);
         },
         [] {}},
        {"disk full", [](const fs::path&, const fs::path&) {},
         [] {
             signal(SIGXFSZ, SIG_IGN);
             rlimit limit{1, 1};
             if (setrlimit(RLIMIT_FSIZE, &limit)) _exit(91);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            PrefsStore s(file);
            s.SetInt("level_0", 4);
            s.SetFloat("music", 0.5f);
            ASSERT_TRUE(s.Flush());
        }
        auto [code, err] = RunChild([&] {
            c.beforeOpen(dir, file);
            PrefsStore s(file);
            c.afterOpen();
            if (s.GetInt("level_0") != 4) return 10;  // stored values still load
            s.SetInt("level_0", 5);
            s.SetFloat("music", 0.9f);
            s.SetInt("new_key", 1);
            if (s.Flush()) return 11;
            s.SetInt("level_0", 6);
            if (s.Flush()) return 12;
            s.DeleteAll();
            s.SetInt("level_0", 7);
            if (s.Flush()) return 13;
            if (s.GetInt("level_0") != 7 || s.HasKey("music")) return 14;  // memory rules
            return 0;
        });
        EXPECT_EQ(code, 0) << err;
        EXPECT_EQ(CountTag(err), 1) << err;

        chmod(file.c_str(), 0600);
        PrefsStore s(file);
        EXPECT_EQ(s.GetInt("level_0"), 4);
        EXPECT_FLOAT_EQ(s.GetFloat("music"), 0.5f);
        EXPECT_FALSE(s.HasKey("new_key"));
        EXPECT_TRUE(Aside().empty());
    }
}

// Becomes nobody (root writes anything) and gives it the folder and the file.
void BecomeNobody(const fs::path& d, const fs::path& f) {
    if (geteuid() != 0) return;
    for (const fs::path& p : {d, f, fs::path(f.string() + ".lock")})
        if (fs::exists(p) && chown(p.c_str(), 65534, 65534)) _exit(90);
    if (setgid(65534) || setuid(65534)) _exit(90);
}

// A store that can be read but not written is played from, says once that progress is not
// saved, and writes everything pending as soon as writing works again.
TEST_F(PrefsStoreTest, ReadableButUnwritableStoreLoadsAndRetriesWrites) {
    struct Case {
        const char* name;
        void (*block)(const fs::path& dir, const fs::path& file);  // in the child, before opening
        void (*unblock)(const fs::path& dir);
    };
    const Case cases[] = {
        {"read-only file",
         [](const fs::path& d, const fs::path& f) {
             BecomeNobody(d, f);
             chmod(f.c_str(), 0400);
         },
         [](const fs::path& d) { chmod((d / "prefs.sqlite3").c_str(), 0600); }},
        {"read-only folder",
         [](const fs::path& d, const fs::path& f) {
             BecomeNobody(d, f);
             chmod(d.c_str(), 0500);
         },
         [](const fs::path& d) { chmod(d.c_str(), 0700); }},
        {"full disk",
         [](const fs::path&, const fs::path&) {
             signal(SIGXFSZ, SIG_IGN);
             rlimit limit{};
             getrlimit(RLIMIT_FSIZE, &limit);
             limit.rlim_cur = 1;  // every write past a file's end fails
             if (setrlimit(RLIMIT_FSIZE, &limit)) _exit(91);
         },
         [](const fs::path&) {
             rlimit limit{};
             getrlimit(RLIMIT_FSIZE, &limit);
             limit.rlim_cur = limit.rlim_max;
             setrlimit(RLIMIT_FSIZE, &limit);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            PrefsStore s(file);
            s.SetInt("level_0", 4);
            s.SetFloat("music", 0.25f);
            ASSERT_TRUE(s.Flush());
        }
        auto [code, err] = RunChild([&] {
            c.block(dir, file);
            PrefsStore s(file);
            if (!s.persistent() || s.saving()) return 10;
            if (s.GetInt("level_0") != 4 || s.GetFloat("music") != 0.25f) return 11;
            s.SetInt("level_0", 5);
            if (s.Flush() || s.Flush()) return 12;
            s.SetInt("level_1", 2);
            if (s.Flush()) return 13;
            c.unblock(dir);
            if (!s.Flush() || !s.saving()) return 14;  // both pending changes
            return 0;
        });
        EXPECT_EQ(code, 0) << err;
        // Once to say it, once when it works again.
        EXPECT_EQ(CountTag(err), 2) << err;
        EXPECT_NE(err.find("cannot write"), std::string::npos) << err;
        EXPECT_NE(err.find("written again"), std::string::npos) << err;

        chmod(dir.c_str(), 0700);
        PrefsStore s(file);
        EXPECT_EQ(s.GetInt("level_0"), 5);
        EXPECT_EQ(s.GetInt("level_1"), 2);
        EXPECT_FLOAT_EQ(s.GetFloat("music"), 0.25f);
        EXPECT_TRUE(Aside().empty());
    }
}

TEST_F(PrefsStoreTest, FreshStoreOnAFullDiskReportsTheWriteError) {
    auto [code, err] = RunChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{1, 1};
        if (setrlimit(RLIMIT_FSIZE, &limit)) return 91;
        PrefsStore s(file);
        s.SetInt("start", 1);
        return s.Flush() || s.saving() ? 10 : 0;
    });
    EXPECT_EQ(code, 0) << err;
    EXPECT_EQ(CountTag(err), 1) << err;
    EXPECT_NE(err.find("cannot write"), std::string::npos) << err;
    EXPECT_EQ(err.find("no such table"), std::string::npos) << err;
}

// A second copy of the game on the same store reads it and never writes over the first.
TEST_F(PrefsStoreTest, SecondCopyReadsTheStoreAndNeverWritesIt) {
    PrefsStore first(file);
    first.SetInt("level_0", 3);
    ASSERT_TRUE(first.Flush());
    {
        testing::internal::CaptureStderr();
        PrefsStore second(file);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(second.lockedOut());
        EXPECT_FALSE(second.saving());
        EXPECT_EQ(second.GetInt("level_0"), 3);
        EXPECT_NE(err.find("another copy of the game"), std::string::npos) << err;
        EXPECT_EQ(CountTag(err), 1) << err;

        second.SetInt("level_0", 0);
        EXPECT_FALSE(second.Flush());
        first.SetInt("level_0", 4);
        EXPECT_TRUE(first.Flush());
        first.SetInt("level_1", 1);
        EXPECT_TRUE(first.Flush());
        EXPECT_FALSE(second.Flush());
        EXPECT_TRUE(first.saving());
    }  // the second copy closes: nothing of it reaches the file
    EXPECT_EQ(first.GetInt("level_0"), 4);
    first.SetInt("level_1", 2);
    EXPECT_TRUE(first.Flush());
}

// A symlink put in place of the store: the file it points to keeps its mode.
TEST_F(PrefsStoreTest, PermissionsAreNeverChangedThroughASymlink) {
    const fs::path target = dir / "elsewhere";
    std::ofstream(target) << "";
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::others_read);
    fs::create_symlink(target, file);
    PrefsStore(file).GetInt("start");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
}

}  // namespace
