// The page's side of the real advertisement network, in a build with a
// publisher id (the build puts this script on the page; a build without
// one has neither it nor any other script from outside the site).
//
// The network is Google's H5 Games Ads through its Ad Placement API: the
// loader script (adsbygoogle.js) and two calls that both go through its
// queue, as its documentation writes them:
//     window.adsbygoogle = window.adsbygoogle || [];
//     var adBreak = adConfig = function (o) { adsbygoogle.push(o); };
// The game (engine/backend/web/WebPlacements.cpp) calls window.tidepopAds:
//   configure()          once, when the game starts the network (only with
//                        advertisements on): loads the loader, waits for
//                        the network's own consent flow to finish, then
//                        adConfig({preloadAdBreaks, sound, onReady})
//   setSound(on)         whether the game makes any sound (music or sound
//                        on): adConfig's sound, sent again at each change
//   adBreak(id, type, name)  one placement; its callbacks come back as
//                        events tagged with id
//   showReward(id)       the showAdFn the reward placement id offered
//   hasBanner()          whether the build has a display unit for the banner
//   loadBanner(id), showBanner(), removeBanner()   the display unit in the
//                        strip at the bottom of the game, which the game
//                        keeps clear; placeBanner(left, bottom, width,
//                        height) says where that strip is, in fractions of
//                        the canvas from its left and bottom edges
//   pending(), clear()   the events so far as JSON, and forgetting them;
//                        the game takes them once a frame
// The game is paused and muted inside beforeAd, as the network asks, before
// the ad is up: the page's audio context is suspended there and then (the
// game's own pause of its sound comes a frame later), and resumed in afterAd.
// Events: {kind, id, status}, kind one of ready, beforeAd, afterAd,
// beforeReward, adViewed, adDismissed, adBreakDone (status = breakStatus),
// bannerFilled, bannerUnfilled.
//
// Consent: the loader runs the network's consent message where one is
// needed (Privacy & messaging). Nothing is asked of the network until that
// flow has an answer: its callback queue's CONSENT_DATA_READY, or an IAB TCF
// event 'tcloaded' / 'useractioncomplete' (or gdprApplies false). A region
// that needs no message has no TCF API: then the flow has nothing to wait
// for. Whatever the player chose, the network itself serves only what that
// choice allows.
'use strict';
(function () {
    var script = document.currentScript;
    var config = {
        client: script.getAttribute('data-client'),
        loader: script.getAttribute('data-loader'),
        slot: script.getAttribute('data-slot') || '',
        test: script.getAttribute('data-test') === 'on',
    };
    // After the loader has run, how long a consent API may take to appear before the region counts as
    // needing none.
    var CONSENT_GRACE_MS = 3000;
    // The game's banner strip in fractions of the canvas (left, bottom, width, height), until it says.
    var strip = [0, 0, 1, 160 / 1920];

    var events = [];
    var offers = {}; // placement id -> the showAdFn its beforeReward passed
    var configured = false;
    var consented = false; // adConfig has gone to the network
    var sound = 'on'; // until the game says
    var banner = null;
    var mutedByAd = false; // the audio context was suspended for an ad

    function emit(kind, id, status) {
        events.push({ kind: kind, id: id || 0, status: status || '' });
    }
    function push(o) {
        window.adsbygoogle = window.adsbygoogle || [];
        window.adsbygoogle.push(o);
    }

    function loaderUrl() {
        return config.loader + (config.loader.indexOf('?') < 0 ? '?' : '&') + 'client=' + encodeURIComponent(config.client);
    }
    // Where the browser has Trusted Types, the loader's address goes through a policy that allows only it.
    function scriptUrl(url) {
        if (!window.trustedTypes || !window.trustedTypes.createPolicy) return url;
        try {
            return window.trustedTypes
                .createPolicy('tidepop-ads', {
                    createScriptURL: function (u) {
                        if (u !== url) throw new TypeError('not the ad loader: ' + u);
                        return u;
                    },
                })
                .createScriptURL(url);
        } catch (e) {
            return url;
        }
    }

    function whenConsentDone(loaded, run) {
        var done = false;
        function go() {
            if (done) return;
            done = true;
            run();
        }
        window.googlefc = window.googlefc || {};
        window.googlefc.callbackQueue = window.googlefc.callbackQueue || [];
        window.googlefc.callbackQueue.push({ CONSENT_DATA_READY: go });
        function listen() {
            if (typeof window.__tcfapi !== 'function') return false;
            window.__tcfapi('addEventListener', 2, function (tcData, success) {
                if (!success || !tcData) return;
                if (tcData.gdprApplies === false || tcData.eventStatus === 'tcloaded' || tcData.eventStatus === 'useractioncomplete') go();
            });
            return true;
        }
        loaded.then(function () {
            if (listen()) return;
            setTimeout(function () {
                if (!listen()) go();
            }, CONSENT_GRACE_MS);
        });
    }

    function configure() {
        if (configured) return;
        configured = true;
        window.adsbygoogle = window.adsbygoogle || [];
        var url = loaderUrl();
        var loaded = new Promise(function (resolve) {
            var s = document.createElement('script');
            s.async = true;
            s.crossOrigin = 'anonymous';
            if (config.test) s.setAttribute('data-adbreak-test', 'on');
            s.onload = resolve;
            s.onerror = function () {
                // offline or blocked: nothing becomes ready, the game goes on without advertisements
                console.warn('tidepop: the ad network could not be loaded');
            };
            s.src = scriptUrl(url);
            document.head.appendChild(s);
        });
        whenConsentDone(loaded, function () {
            consented = true;
            push({
                preloadAdBreaks: 'on',
                sound: sound,
                onReady: function () {
                    emit('ready');
                },
            });
        });
    }

    function setSound(on) {
        var now = on ? 'on' : 'off';
        if (now === sound) return;
        sound = now;
        if (consented) push({ sound: sound }); // before consent, the first adConfig carries it
    }

    function audioContext() {
        var m = window.Module;
        return m && m['SDL2'] && m['SDL2'].audioContext;
    }
    // Synchronous, as beforeAd must be: the context stops taking the game's samples from this call on.
    function mute() {
        var ctx = audioContext();
        if (!ctx || ctx.state !== 'running') return;
        mutedByAd = true;
        ctx.suspend();
    }
    function unmute() {
        if (!mutedByAd) return;
        mutedByAd = false;
        var ctx = audioContext();
        // a hidden page stays silent; showing it again resumes the context
        if (ctx && ctx.state === 'suspended' && document.visibilityState !== 'hidden') ctx.resume();
    }

    function adBreak(id, type, name) {
        var o = {
            type: type,
            name: name,
            beforeAd: function () {
                mute();
                emit('beforeAd', id);
            },
            afterAd: function () {
                unmute();
                emit('afterAd', id);
            },
            adBreakDone: function (info) {
                delete offers[id];
                unmute(); // afterAd missed: the ad is gone all the same
                emit('adBreakDone', id, (info && info.breakStatus) || 'other');
            },
        };
        if (type === 'reward') {
            o.beforeReward = function (showAdFn) {
                offers[id] = showAdFn;
                emit('beforeReward', id);
            };
            o.adDismissed = function () {
                emit('adDismissed', id);
            };
            o.adViewed = function () {
                emit('adViewed', id);
            };
        }
        push(o);
    }

    function showReward(id) {
        var show = offers[id];
        delete offers[id];
        if (show) show();
    }

    function placeStrip() {
        if (!banner) return;
        var box = document.getElementById('canvas').getBoundingClientRect();
        var style = banner.strip.style;
        style.left = box.left + strip[0] * box.width + 'px';
        style.width = strip[2] * box.width + 'px';
        style.top = box.bottom - (strip[1] + strip[3]) * box.height + 'px';
        style.height = strip[3] * box.height + 'px';
    }

    function placeBanner(left, bottom, width, height) {
        strip = [left, bottom, width, height];
        placeStrip();
    }

    function removeBanner() {
        if (!banner) return;
        banner.observer.disconnect();
        banner.strip.remove();
        banner = null;
        window.removeEventListener('resize', placeStrip);
    }

    function loadBanner(id) {
        removeBanner();
        if (!config.slot) {
            emit('bannerUnfilled', id); // no display unit in this build
            return;
        }
        var strip = document.createElement('div');
        strip.id = 'ad-banner';
        strip.className = 'waiting';
        strip.setAttribute('aria-label', 'Advertisement');
        var ins = document.createElement('ins');
        ins.className = 'adsbygoogle';
        ins.setAttribute('data-ad-client', config.client);
        ins.setAttribute('data-ad-slot', config.slot);
        if (config.test) ins.setAttribute('data-adtest', 'on');
        strip.appendChild(ins);
        // The unit reports its answer in data-ad-status ("filled" or "unfilled").
        var observer = new MutationObserver(function () {
            var status = ins.getAttribute('data-ad-status');
            if (status !== 'filled' && status !== 'unfilled') return;
            observer.disconnect();
            emit(status === 'filled' ? 'bannerFilled' : 'bannerUnfilled', id);
        });
        observer.observe(ins, { attributes: true, attributeFilter: ['data-ad-status'] });
        document.body.appendChild(strip);
        banner = { strip: strip, observer: observer };
        placeStrip();
        window.addEventListener('resize', placeStrip);
        push({});
    }

    function showBanner() {
        if (banner) banner.strip.className = '';
    }

    window.tidepopAds = {
        configure: configure,
        setSound: setSound,
        adBreak: adBreak,
        showReward: showReward,
        loadBanner: loadBanner,
        placeBanner: placeBanner,
        showBanner: showBanner,
        hasBanner: function () {
            return config.slot !== '';
        },
        removeBanner: removeBanner,
        pending: function () {
            return JSON.stringify(events);
        },
        clear: function () {
            events = [];
        },
    };
})();
