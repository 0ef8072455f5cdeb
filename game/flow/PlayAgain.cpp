#include "game/flow/PlayAgain.hpp"

#include "engine/ads/AdNetwork.hpp"
#include "game/core/DataContainer.hpp"
#include "game/core/GameMode.hpp"
#include "game/core/Trace.hpp"
#include "game/flow/MyAdNetworkAd.hpp"
#include "game/flow/SceneLoaderPlayScene.hpp"

namespace tp {

void PlayAgain::Update() {
    GameObject* b = button.Get();
    if (b && !b->activeSelf() && tally && tally->done) b->SetActive(true);
}

void PlayAgain::Press() {
    if (!tally || !tally->done) return;
    GameObject* loader = sceneLoader.Get();
    if (!loader) return;
    // Leaving this play scene, as the back button does: its banner goes, and a double score from the prize
    // draw lasts one visit only.
    AdNetwork::Get().DestroyBanner();
    Trace::Event("ad_request", {{"kind", "banner_destroy"}});
    if (auto* data = DataContainer::instance.Get()) data->X2Score(false);
    // The same kind of game again: a daily game's seed again (practice now), a challenge's again.
    GameMode::Next() = GameMode::Current();
    // Awake, the preloader starts building the new play scene in the background (once: a second press
    // finds it awake).
    if (!loader->activeSelf()) loader->SetActive(true);
    if (MyAdNetworkAd* ads = MyAdNetworkAd::instance.Get())
        ads->CheckAdAndLoadPlayScene();
    else if (auto* preloader = loader->GetComponent<SceneLoaderPlayScene>())
        preloader->LoaPlayScene();
}

} // namespace tp
