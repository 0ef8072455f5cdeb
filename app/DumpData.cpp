#include "app/DumpData.hpp"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/object/Engine.hpp"
#include "engine/object/Scene.hpp"
#include "engine/platform/Log.hpp"
#include "engine/save/SaveFileStore.hpp"
#include "game/core/DataContainer.hpp"

namespace tp {

int DumpData(const std::string& dataDir) {
    if (!dataDir.empty()) SaveFileStore::Shared().SetFolder(dataDir);
    // Warnings about missing or broken files are worth seeing, but not in the output.
    Log::SetEcho(true);

    Engine engine;
    GameObject& obj = engine.activeScene().Create("DataContainer");
    // Shows what the player holds, a game cut short included, but writes nothing.
    obj.AddComponent<DataContainer>().readOnly = true;
    engine.Step(1); // the store starts before the first frame's updates

    const DataContainer& d = *DataContainer::instance;
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["fireBallLVL"] = d.FireBallLVL();
    j["fireBallStar"] = d.FireBallStar();
    j["fireBallAmount"] = d.FireBallAmount();
    j["anchorAmount"] = d.AnchorAmount();
    j["shellAmount"] = d.ShellAmount();
    j["pearlAmount"] = d.PearlAmount();
    j["backgroundUnlocked"] = d.BackgroundUnlocked();
    j["playerLastScore"] = d.PlayerLastScore();
    j["playerHighScore"] = d.PlayerHighScore();
    j["playerPlayedCounter"] = d.PlayerPlayedCounter();
    j["music"] = d.Music();
    j["sound"] = d.Sound();
    j["vibration"] = d.Vibration();
    j["showAds"] = d.ShowAds();
    j["x2Score"] = d.X2Score();
    j["selectedBackground"] = d.selectedBackground;
    std::printf("%s\n", j.dump().c_str());
    std::fflush(stdout);
    return 0;
}

} // namespace tp
