// Test helpers for the engine: a component that writes every callback into a shared log.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Scene.h"

namespace tt::test {

using Log = std::vector<std::string>;

// Logs "id.Callback" for each callback, then runs the hook (if any) with the callback's name.
class Probe : public Component {
  public:
    using Hook = std::function<void(Probe& self, const std::string& callback)>;

    Probe(Log& log, std::string id, Hook hook = {}, bool* freed = nullptr)
        : log_(log), id_(std::move(id)), hook_(std::move(hook)), freed_(freed) {}
    ~Probe() override {
        if (freed_) *freed_ = true;
    }

    const std::string& id() const { return id_; }
    void SetHook(Hook hook) { hook_ = std::move(hook); }

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

  private:
    void Note(const char* callback) {
        log_.push_back(id_ + "." + callback);
        if (hook_) hook_(*this, callback);
    }

    Log& log_;
    std::string id_;
    Hook hook_;
    bool* freed_;
};

// A second type for lookups by type.
class Marker : public Component {
  public:
    explicit Marker(int v = 0) : value(v) {}
    int value;
};

// Keeps only the log lines that mention the given callback.
inline Log Only(const Log& log, const std::string& callback) {
    Log out;
    for (const auto& line : log)
        if (line.size() > callback.size() &&
            line.compare(line.size() - callback.size(), callback.size(), callback) == 0 &&
            line[line.size() - callback.size() - 1] == '.')
            out.push_back(line);
    return out;
}

}  // namespace tt::test
