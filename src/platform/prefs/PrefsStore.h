// PrefsStore: the key-value settings store, one SQLite file, owned by the scene as a service.
//
// Reads and writes go to values held in memory; Flush commits the changes since the last
// flush in one transaction (WAL journal, synchronous=FULL), so a flushed value survives
// kill -9 and power loss. The store never fails its caller:
//   - a file that is not a database or fails `PRAGMA quick_check` is renamed aside with a
//     timestamp, one `PREFS:` line goes to stderr, and the store starts empty;
//   - a flush that cannot write (disk full, read-only file) keeps what the file already holds,
//     says so once on stderr, and the values in memory stay in use; later flushes retry.
#pragma once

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
    // The stored value, or defaultValue when the key is missing or holds the other type.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void DeleteAll();
    // Commits every change since the last flush; returns false when it could not be written.
    bool Flush();

    bool persistent() const { return db_ != nullptr; }  // false for the in-memory store
    const std::filesystem::path& path() const { return path_; }
    std::size_t size() const { return values_.size(); }

  private:
    struct Value {
        bool isFloat = false;
        int i = 0;
        float f = 0.0f;
    };
    enum class OpenResult { Ok, Damaged, Failed };
    void Open();
    OpenResult TryOpen(std::string& reason);
    void MoveAside(const std::string& reason);
    void Close();
    bool Exec(const char* sql);
    bool WritePending(std::string& why);

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> dirty_;
    bool wipe_ = false;  // DeleteAll since the last successful flush
    bool reported_failure_ = false;
};

}  // namespace tt
