#include "tools/RunRecorder.hpp"

#include "engine/input/Input.hpp"
#include "engine/input/TouchScript.hpp"

#include <cerrno>
#include <cstring>

namespace tp {

RunRecorder::~RunRecorder() {
    if (file_) std::fclose(file_);
}

void RunRecorder::OnInput() {
    seenFrame_ = engine_.clock().Frame();
}

bool RunRecorder::Open(const std::string& path, const RunRecord& header, std::string& error) {
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    std::string line = header.HeaderLine();
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        std::fclose(file_);
        file_ = nullptr;
        return false;
    }
    seenFrame_ = engine_.clock().Frame();
    listener_ = engine_.Module<Input>().onQueued.Connect([this](const Input::Event& e) {
        if (!file_) return;
        // Before this frame's input is read, an event shows in this frame; after it, in the next.
        std::uint64_t now = engine_.clock().Frame();
        std::int64_t frame = std::int64_t(seenFrame_ == now ? now + 1 : now);
        if (e.kind == Input::Kind::Back || e.kind == Input::Kind::Hidden) {
            std::string text = TouchScript::SystemLine(
                frame, e.kind == Input::Kind::Back ? TouchScript::System::Back : TouchScript::System::Hidden);
            std::fwrite(text.data(), 1, text.size(), file_);
            std::fflush(file_);
            ++written_;
            return;
        }
        TouchPhase phase = e.kind == Input::Kind::Down   ? TouchPhase::Began
                           : e.kind == Input::Kind::Move ? TouchPhase::Moved
                           : e.kind == Input::Kind::Up   ? TouchPhase::Ended
                                                         : TouchPhase::Canceled;
        std::string text = RunRecord::TouchLine(frame, phase, e.finger, e.position.x, e.position.y);
        std::fwrite(text.data(), 1, text.size(), file_);
        std::fflush(file_);
        ++written_;
    });
    return true;
}

void RunRecorder::Close() {
    if (!file_) return;
    engine_.Module<Input>().onQueued.Disconnect(listener_);
    std::string line = RunRecord::EndLine(std::int64_t(engine_.clock().Frame()));
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fclose(file_);
    file_ = nullptr;
}

} // namespace tp
