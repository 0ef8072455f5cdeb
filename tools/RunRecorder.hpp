// RunRecorder: writes a run's record (see RunRecord) as it happens.
//
// Installed on an engine before its first frame, it listens to every event
// queued into Input (a finger, the autoplayer, a touch script) and writes each
// as a touch line for the frame whose touches will show it. Lines are flushed
// as they go, so a run that crashes or is killed still leaves its touches.
//
//     auto& rec = engine.Module<RunRecorder>();
//     if (!rec.Open("run.jsonl", header, error)) ...
//     ... run ...
//     rec.Close();   // writes the end line
#pragma once

#include "engine/object/Engine.hpp"
#include "tools/RunRecord.hpp"

#include <cstdint>
#include <cstdio>
#include <string>

namespace tp {

class RunRecorder : public Module {
  public:
    explicit RunRecorder(Engine& engine) : engine_(engine) {}
    ~RunRecorder() override;
    /// Just before Input reads its queue: events queued after this belong to the next frame.
    int Order() const override { return -101; }
    void OnInput() override;

    /// Writes `header`'s line and starts listening; false (with `error`) when the file cannot be written.
    bool Open(const std::string& path, const RunRecord& header, std::string& error);
    /// Writes the end line (the frames run so far) and stops listening.
    void Close();
    std::size_t touchesWritten() const { return written_; }

  private:
    Engine& engine_;
    std::FILE* file_ = nullptr;
    std::uint64_t seenFrame_ = 0; ///< the last frame whose OnInput ran
    std::size_t written_ = 0;
    int listener_ = 0;
};

} // namespace tp
