#include "tools/GameSound.hpp"

#include "engine/audio/AudioSystem.hpp"
#include "engine/object/Engine.hpp"
#include "tools/Session.hpp"

namespace tp {

GameSound::Played GameSound::Render(std::uint64_t seed, std::function<bool(const AudioClip&)> heard,
                                    std::vector<float>& out) {
    out.clear();
    Played played;
    SessionOptions o;
    o.bot = true, o.games = 1, o.seed = seed, o.startScene = 1, o.quiet = true;
    bool started = false;
    // Before the first tick, which plays the first sounds.
    o.beforeTick = [&](Engine& engine) {
        if (started) return;
        started = true;
        auto* device = dynamic_cast<SilentAudioDevice*>(&engine.Module<AudioSystem>().device());
        if (!device) return;
        device->Render(
            [&played, &out, device](const float* f, int n) {
                out.insert(out.end(), f, f + 2 * std::ptrdiff_t(n));
                played.starts = device->mixer().starts();
                played.crowded = device->mixer().crowdedStarts();
            },
            std::move(heard));
    };
    SessionResult r = RunSession(o);
    played.seconds = r.gameSeconds;
    played.finished = r.exitCode == 0 && !r.games.empty() && !out.empty();
    return played;
}

} // namespace tp
