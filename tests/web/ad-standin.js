// A stand-in for the ad network's loader (adsbygoogle.js) for the browser
// tests, served from the test's own folder on 127.0.0.1 in its place. It
// follows the Ad Placement API as documented:
//   - the page queues objects on window.adsbygoogle before the loader runs;
//     the loader takes the queue and answers every push from then on
//   - adConfig({preloadAdBreaks, sound, onReady}): onReady once initialised
//   - adBreak({type, name, beforeAd, afterAd, adBreakDone, and for 'reward'
//     beforeReward, adDismissed, adViewed}): adBreakDone always comes last,
//     with placementInfo {breakType, breakName, breakFormat, breakStatus};
//     a reward offers itself through beforeReward(showAdFn); an offer not
//     taken before the next adBreak ends 'ignored'; afterAd follows
//     adViewed or adDismissed
//   - push({}) fills the next <ins class="adsbygoogle"> and sets its
//     data-ad-status to "filled" or "unfilled"
//   - a consent message through the IAB TCF API (__tcfapi addEventListener)
// What it does is the test's to say, in window.standin before it loads:
//   consent      'none' (no TCF API: a region without a message), 'given'
//                (tcloaded at once) or 'pending' (cmpuishown until decide())
//   interstitial, reward   lists of outcomes, one per placement, then
//                'viewed': 'viewed', 'dismissed' (reward), 'noAdPreloaded',
//                'frequencyCapped', 'error', 'timeout', 'other', or 'hang'
//                (never answered)
//   banner       list of 'filled' / 'unfilled', then 'filled'
//   adMs         how long an ad stays up (default 300); showDelayMs from
//                showAdFn or the adBreak call to beforeAd (default 20)
// and it writes down what was asked of it in standin.log, with the page's
// audio as beforeAd leaves it ('beforeAd audio running muted': playing
// before the call, suspended or being suspended when it returned), since
// the ad is up as soon as beforeAd returns.
'use strict';
(function () {
    var s = (window.standin = window.standin || {});
    s.log = [];
    var ready = false;
    var showing = null; // the placement whose ad is up
    var offer = null; // the reward placement waiting for its showAdFn
    var decided = false;
    var listeners = [];

    function later(ms, f) {
        setTimeout(f, ms);
    }
    function next(list, otherwise) {
        return list && list.length ? list.shift() : otherwise;
    }
    function done(o, status) {
        s.log.push('done ' + o.type + ' ' + status);
        if (o.adBreakDone)
            o.adBreakDone({ breakType: o.type, breakName: o.name, breakFormat: o.type === 'reward' ? 'reward' : 'interstitial', breakStatus: status });
    }

    // A suspend() asked for counts from the call: the context's state changes only after it.
    var suspending = new WeakSet();
    if (window.AudioContext) {
        var suspend = AudioContext.prototype.suspend;
        var resume = AudioContext.prototype.resume;
        AudioContext.prototype.suspend = function () {
            suspending.add(this);
            return suspend.apply(this, arguments);
        };
        AudioContext.prototype.resume = function () {
            suspending.delete(this);
            return resume.apply(this, arguments);
        };
    }
    function audio() {
        var ctx = window.Module && Module.SDL2 && Module.SDL2.audioContext;
        if (!ctx) return 'none';
        return suspending.has(ctx) || ctx.state !== 'running' ? 'muted' : 'running';
    }

    function show(o, outcome) {
        later(s.showDelayMs || 20, function () {
            var before = audio();
            if (o.beforeAd) o.beforeAd();
            s.log.push('beforeAd audio ' + before + ' ' + audio());
            showing = o;
            var ad = document.createElement('div');
            ad.id = 'standin-ad';
            ad.textContent = 'Test advertisement (' + o.type + ')';
            ad.style.position = 'fixed';
            ad.style.inset = '0';
            ad.style.zIndex = '100';
            ad.style.background = '#fff';
            ad.style.color = '#000';
            document.body.appendChild(ad);
            later(s.adMs || 300, function () {
                ad.remove();
                showing = null;
                if (o.type === 'reward') {
                    if (outcome === 'viewed' && o.adViewed) o.adViewed();
                    if (outcome === 'dismissed' && o.adDismissed) o.adDismissed();
                }
                if (o.afterAd) o.afterAd();
                done(o, outcome);
            });
        });
    }

    function adBreak(o) {
        s.log.push('adBreak ' + o.type + ' ' + o.name);
        if (!ready) return later(0, () => done(o, 'notReady'));
        if (showing) return later(0, () => done(o, 'other'));
        if (offer) {
            var passed = offer;
            offer = null;
            done(passed, 'ignored');
        }
        var outcome = next(o.type === 'reward' ? s.reward : s.interstitial, 'viewed');
        if (outcome === 'hang') return;
        if (outcome === 'timeout') return later(s.timeoutMs || 200, () => done(o, 'timeout'));
        if (outcome !== 'viewed' && outcome !== 'dismissed') return later(5, () => done(o, outcome));
        if (o.type !== 'reward') return show(o, outcome);
        later(5, function () {
            offer = o;
            o.beforeReward(function () {
                s.log.push('showAdFn');
                if (offer !== o) return; // used or passed over
                offer = null;
                show(o, outcome);
            });
        });
    }

    function banner() {
        var ins = document.querySelector('ins.adsbygoogle:not([data-adsbygoogle-status])');
        if (!ins) return;
        ins.setAttribute('data-adsbygoogle-status', 'done');
        var outcome = next(s.banner, 'filled');
        s.log.push('banner ' + ins.getAttribute('data-ad-client') + ' ' + ins.getAttribute('data-ad-slot') + ' ' + outcome);
        later(20, function () {
            if (outcome === 'filled') {
                var ad = document.createElement('div');
                ad.id = 'standin-banner';
                ad.textContent = 'Test banner';
                ins.appendChild(ad);
            }
            ins.setAttribute('data-ad-status', outcome);
        });
    }

    function handle(o) {
        if (o && typeof o.type === 'string') return adBreak(o);
        if (o && ('preloadAdBreaks' in o || 'sound' in o || 'onReady' in o)) {
            s.log.push('adConfig ' + (o.preloadAdBreaks || '') + ' ' + (o.sound || ''));
            ready = true;
            if (o.onReady) later(10, o.onReady);
            return;
        }
        banner();
    }

    if (s.consent === 'given' || s.consent === 'pending') {
        window.__tcfapi = function (command, version, callback) {
            if (command !== 'addEventListener') return;
            listeners.push(callback);
            var status = s.consent === 'given' || decided ? 'tcloaded' : 'cmpuishown';
            later(0, () => callback({ eventStatus: status, gdprApplies: true }, true));
        };
    }
    s.decide = function () {
        decided = true;
        s.log.push('consent decided');
        listeners.forEach((cb) => cb({ eventStatus: 'useractioncomplete', gdprApplies: true }, true));
    };

    var queued = window.adsbygoogle || [];
    window.adsbygoogle = { loaded: true, push: handle };
    queued.forEach(handle);
    s.log.push('loaded ' + (document.currentScript && document.currentScript.getAttribute('data-adbreak-test')));
})();
