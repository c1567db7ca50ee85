// PrefsStore: the key-value settings store, one SQLite file, owned by the scene as a service.
//
// Reads and writes go to values held in memory; Flush commits the changes since the last
// flush in one transaction (WAL journal, synchronous=FULL), so a flushed value survives
// kill -9 and power loss, and the values of one flush land together or not at all. The store
// never fails its caller:
//   - the file is read first through a read-only connection; a file that is not a database,
//     fails `PRAGMA integrity_check` or holds a `prefs` object of another shape is renamed
//     aside with its -wal and -shm, untouched, one `PREFS:` line goes to stderr, and the
//     store starts empty;
//   - so is a file that is not the game's: another program's database (the game marks its
//     own with an application id; an older store holds nothing but `prefs`), a -wal that is
//     another database's, and a symbolic link in the place of the store or a journal, which
//     is never followed (the link itself is renamed, the file it names left alone);
//   - a move-aside stopped half-way (the game killed) is finished at the next start, so the
//     file keeps the journal that holds its latest commits;
//   - a file that can be read but not written (read-only folder or file, full disk) keeps
//     its values in use; one `PREFS:` line says progress is not saved, and every later
//     flush tries the write again;
//   - a second copy of the game on the same file (flock on "<file>.lock") reads the values
//     and never writes, and says so once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/engine/Service.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tt {

class PrefsStore : public Service {
  public:
    // An in-memory store that never touches the disk (tests, tools).
    PrefsStore();
    // Opens or creates the file; its folder is created (mode 0700) when missing.
    explicit PrefsStore(const std::filesystem::path& file);
    ~PrefsStore() override;  // flushes
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // dataDir/prefs.sqlite3 when dataDir is given, else $XDG_DATA_HOME/tentowns/prefs.sqlite3
    // (fallback ~/.local/share). Empty when no home folder can be found.
    static std::filesystem::path DefaultPath(const std::filesystem::path& dataDir = {});

    bool HasKey(std::string_view key) const;
    // The stored value, or defaultValue when the key is missing or holds another type (a
    // stored text, blob, null or an integer beyond int is kept as a key of no type).
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void DeleteAll();
    // Commits every change since the last flush; returns false when it could not be written
    // (the changes stay pending and the next flush tries again).
    bool Flush();

    bool persistent() const { return !path_.empty() && loaded_; }  // values come from a file
    // False while changes cannot reach the file: it is read-only, the disk is full, another
    // copy holds it, or no file could be opened. An in-memory store always saves.
    bool saving() const { return saving_; }
    // True when another copy of the game holds the store: this one never writes it.
    bool lockedOut() const { return locked_out_; }
    // The file, its folder resolved to a path without symbolic links once opened.
    const std::filesystem::path& path() const { return path_; }
    std::size_t size() const { return values_.size(); }

    // Tests stop a move-aside between its steps: called after step 1 (the note naming where
    // the files go), 2 (the file renamed), 3 (its -wal) and 4 (its -shm).
    static inline void (*on_aside_step)(int step) = nullptr;

  private:
    struct Value {
        enum Kind { Int, Float, Other } kind = Int;
        int i = 0;
        float f = 0.0f;
    };
    // Damaged and Foreign (not the game's) are both kept aside; Failed is never written over.
    enum class LoadResult { Ok, Damaged, Foreign, Failed };
    static const char* Verdict(LoadResult result);
    void Open();
    void TakeLock();
    void TightenMode();
    LoadResult Load(std::string& reason);
    LoadResult LoadFrom(const std::string& uri, std::uint32_t fileId, std::string& reason);
    bool MoveAside(LoadResult verdict, const std::string& reason);  // false: still in place
    void FinishMoveAside();
    bool OpenForWriting(std::string& why);
    bool MarkAsGames();
    void DropIdleJournal();
    void Close();
    bool Exec(const char* sql);
    bool WritePending(std::string& why);
    void ReportUnsaved(const std::string& why);

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;  // the read-write connection, while writing works
    sqlite3_stmt* upsert_ = nullptr;
    int lock_fd_ = -1;
    int lock_error_ = 0;  // why the lock file could not be made
    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> dirty_;
    bool wipe_ = false;  // DeleteAll since the last successful flush
    bool loaded_ = false;
    bool saving_ = true;
    bool locked_out_ = false;
    bool reported_failure_ = false;
};

}  // namespace tt
