// MyAdNetworkAd: the one advertisement object of the running app, and the gate into the play scene.
//
// Created with the first scene on "MyAdNetworkAdObj" and kept across scene changes; a later copy (the menu
// scene loaded again) removes itself at creation. When it starts, with advertisements on, it starts the
// network for the rewarded-video, interstitial and banner units and loads an interstitial; from then on it
// tells the network whether the game makes any sound (music or sound on), at once when either is switched.
// CheckAdAndLoadPlayScene() (the play button) shows a ready interstitial first and enters the play scene
// when it closes; otherwise it enters the play scene at once. A failed load is asked for again at once: the
// network answers in a later frame, so that never recurses.
#pragma once

#include "engine/ads/AdNetwork.hpp"
#include "engine/object/Component.hpp"
#include "game/flow/SceneLoaderPlayScene.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tp {

class MyAdNetworkAd : public Behaviour {
  public:
    /// The one advertisement object; empty until the first is created.
    static Ref<MyAdNetworkAd> instance;
    /// The network's application key (build setting TIDEPOP_AD_APP_KEY, 8 characters).
    static const std::string APP_KEY;

    /// The play-scene preloader, looked up by name at the moment of use.
    Ref<SceneLoaderPlayScene> PlayScene;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// The way into the play scene (the play button's handler calls it).
    void CheckAdAndLoadPlayScene();
    bool Call(std::string_view op) override;

    void InterstitialAdReadyEvent();
    void InterstitialAdLoadFailedEvent(const AdError& error);
    void InterstitialAdShowSucceededEvent();
    void InterstitialAdClosedEvent();

  private:
    void Connect(AdNetwork& ads);
    void TraceEvents(AdNetwork& ads);

    void TellSound();

    bool duplicate_ = false;
    bool started_ = false;
    std::optional<bool> soundTold_; ///< the game's sound state as last told to the network
    AdNetwork* connectedTo_ = nullptr;
    /// Undoes every connection made to connectedTo_ (each signal numbers its handlers on its own).
    std::vector<std::function<void()>> disconnects_;
};

} // namespace tp
