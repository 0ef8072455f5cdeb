// Linked into the game's JavaScript with --pre-js: runs before main().
//
// Links to finished games (web/share.js, linked in after this file): a
// link's fragment opens the replay viewer; the game's Share button comes
// to Module.shareGame.
//
// Saves (web/saves.js, linked in after share.js): /persist is loaded from
// IndexedDB before main() starts (main waits on the run dependency), so the
// first read of a save file already sees the last session's data. Writing
// a file there changes only memory: the engine calls
// Module.tidepop.syncSaves() after every write, which stores each changed
// file on its own, and the page flushes again whenever it is hidden.
//
// The page API, Module.tidepop, for the engine's web backend:
//   hidden            true while the page is hidden (tab switched, phone locked)
//   visibilityEpoch   +1 on every hide or show, so a poll once per frame
//                     still sees a hide and show that fell between two frames
//   persistent        true once /persist is loaded from IndexedDB; false when
//                     it could not be (the tab then stores no save)
//   syncSaves()       stores the files of /persist that changed in IndexedDB.
//                     Calls made while a write runs are merged into one
//                     more write after it.
//   saveSyncs         number of those passes that stored everything (tests)
//   frames            frames the game has shown (the web loop counts them)
//   firstFrameMs      performance.now() when the first frame was shown
//   lastSyncError     the last write's error text, or '' (a failed one is
//                     tried again until it is stored)
//   onPause, onResume arrays of page-side callbacks run on hide / show
//   storagePersisted  the answer to navigator.storage.persist(): true when the
//                     browser keeps the saves under storage pressure
//   vibrations        the lengths (ms) of the vibrations asked for, in order
//   output            the program's stdout lines (summaries, "hash ...")
//   errors            the program's stderr lines
//   ended(code)       the program ended before playing (a refused query): the
//                     page says why, with a way to the game, and lets go of
//                     the play (the engine's web backend calls it)
//   scratchSaves      true when the query changes the game (scene, seed,
//                     adInterval, games, skill, daily): such a page plays on a copy
//                     of the saves that is never stored, as ?bot=1 does
//   trace()           the run's trace as parsed lines, with ?trace=1
//   drawingRatio(dpr) drawing-buffer pixels per CSS pixel for a device ratio
//                     (web/drawing.js): dpr while the canvas fits the pixel
//                     budget, less where it would not; ?drawing=full: dpr,
//                     ?drawing=N: a budget of N pixels
//
// Query parameters give the program the options of the desktop command line
// (app/Options.cpp), for tests and for watching the autoplayer:
//   ?bot=1&seed=N&games=G  --bot --seed N --games G, on a scratch copy of
//                          the player's saves (never written back),
//                          fast-forwarded; &skill=X: --bot-skill X
//   ?seed=N                --seed N
//   ?trace=1               --trace, read back with Module.tidepop.trace()
//   ?replay=URL            fetches a recorded run and plays it back headless
//                          with --replay FILE --hash (the hash line in output)
//   ?dump=1                --dump-data: the saved values as JSON in output
//   ?scene=N               --scene N
//   ?adInterval=S          --ad-interval S: seconds between advertisements before play
//   ?daily=YYYY-MM-DD      --daily YYYY-MM-DD: that day's daily game, from the standard stock
// A link someone sends must not change the player's game: every one of
// these but ?trace=1 (which changes nothing) plays on scratch saves. A query
// the program refuses shows its reason on the page instead of a dead page.
// SDL also reports hide and show as SDL_WINDOWEVENT_HIDDEN / _SHOWN. While
// the page is hidden the audio context is suspended, and resumed on return.
// Audio: browsers start an audio context only inside a user gesture. SDL
// tries once, on the first touchstart, which is no gesture to Chrome (a
// touch counts on touchend), so sound would never start on a phone: the
// page resumes SDL's context on every gesture while it is suspended. The
// game opens its audio only after the first gesture (api.audioWanted), in a
// context the page made inside that gesture.
//
// From C++ (engine/backend/web), for example:
//   EM_JS(int, tidepop_page_hidden, (), { return Module.tidepop.hidden ? 1 : 0; });
//   EM_JS(void, tidepop_sync_saves, (), { Module.tidepop.syncSaves(); });

Module.tidepop = (function () {
    var api = {
        hidden: typeof document !== 'undefined' && document.visibilityState === 'hidden',
        visibilityEpoch: 0,
        persistent: false,
        saveSyncs: 0,
        frames: 0,
        firstFrameMs: null,
        audioWanted: false, // a first touch or key press came: the game opens its audio

        lastSyncError: '',
        onPause: [],
        onResume: [],
        syncSaves: syncSaves,
        storagePersisted: false,
        vibrations: [],
        output: [],
        errors: [],
        scratchSaves: false,
        ended: ended,
        trace: function () {
            var text;
            try {
                text = FS.readFile(TRACE, { encoding: 'utf8' });
            } catch (e) {
                return [];
            }
            return text
                .split('\n')
                .filter(function (l) {
                    return l;
                })
                .map(function (l) {
                    return JSON.parse(l);
                });
        },
    };
    var TRACE = '/trace.jsonl';
    // A 720 x 1280 screen's pixels: a phone's 2.6 million at full resolution cost more fill per frame
    // than a mid-range phone's GPU (or the CPU drawing WebGL) gives a 60 Hz frame (see web/drawing.js).
    var DRAWING_PIXELS = 1280 * 720;
    if (typeof location !== 'undefined') {
        var drawing = new URLSearchParams(location.search).get('drawing');
        if (drawing === 'full') DRAWING_PIXELS = Infinity;
        else if (drawing !== null && /^\d+$/.test(drawing)) DRAWING_PIXELS = Number(drawing);
    }
    api.drawingRatio = function (device) {
        var canvas = Module['canvas'];
        var box = canvas && canvas.getBoundingClientRect ? canvas.getBoundingClientRect() : null;
        var area = box ? box.width * box.height : 0;
        if (!(area > 0) || area * device * device <= DRAWING_PIXELS) return device;
        return Math.max(1, Math.sqrt(DRAWING_PIXELS / area));
    };
    var REPLAY = '/replay.json';

    // web/saves.js puts its own in api.syncSaves
    function syncSaves() {
        if (api.syncSaves !== syncSaves) api.syncSaves();
    }

    function audioContext() {
        return Module['SDL2'] && Module['SDL2'].audioContext;
    }

    function onVisibility() {
        var hidden = document.visibilityState === 'hidden';
        if (hidden === api.hidden) return;
        api.hidden = hidden;
        api.visibilityEpoch++;
        var ctx = audioContext();
        if (hidden) {
            syncSaves();
            if (ctx && ctx.state === 'running') ctx.suspend();
        } else if (ctx && ctx.state === 'suspended') {
            ctx.resume();
        }
        (hidden ? api.onPause : api.onResume).forEach(function (f) {
            f();
        });
    }

    function unlockAudio() {
        // The game opens its audio on the first gesture, not before its first frame (it costs that frame
        // and would stay suspended anyway). The context is made here, inside the gesture, where every
        // browser lets it start; SDL takes it as its own.
        if (!api.audioWanted && !api.hidden && typeof AudioContext !== 'undefined') {
            var sdl = (Module['SDL2'] = Module['SDL2'] || {});
            if (!sdl.audioContext) {
                try {
                    sdl.audioContext = new AudioContext();
                } catch (e) {}
            }
        }
        api.audioWanted = true;
        var ctx = audioContext();
        if (ctx && ctx.state === 'suspended' && !api.hidden) ctx.resume();
    }

    if (typeof document !== 'undefined') {
        document.addEventListener('visibilitychange', onVisibility);
        ['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function (type) {
            document.addEventListener(type, unlockAudio, true);
        });
        // pagehide also comes when the page is closed without being hidden first
        window.addEventListener('pagehide', syncSaves);
    }

    // The program refused what the page's address asked for: say why, offer the game itself, and let go of
    // the play, so that the player's next tab is not told that the game is open elsewhere.
    function ended(code) {
        if (api.letGo) api.letGo();
        if (typeof document === 'undefined') return;
        var reason = '';
        api.errors.some(function (l) {
            if (l.indexOf('tidepop: ') !== 0) return false;
            reason = l.slice('tidepop: '.length);
            return true;
        });
        var el = document.getElementById('refusal');
        if (!el) {
            el = document.createElement('div');
            el.id = 'refusal';
            el.setAttribute('role', 'alert');
            var p = document.createElement('p');
            var a = document.createElement('a');
            a.href = location.pathname; // the same page, without what it was asked
            a.textContent = 'Play Tidepop';
            el.appendChild(p);
            el.appendChild(a);
            document.body.appendChild(el);
        }
        el.querySelector('p').textContent =
            'Tidepop cannot open this address' + (reason ? ': ' + reason : ' (it stopped with code ' + code + ').');
        el.hidden = false;
        var loading = document.getElementById('loading'); // no game comes: nothing to wait for
        if (loading) loading.classList.add('done');
        var notice = document.getElementById('save-notice'); // nothing is played, so nothing is kept or lost
        if (notice) notice.hidden = true;
    }

    // The options a query asks for; a replay's file is fetched before main.
    var replayUrl = null;
    if (typeof location !== 'undefined' && !Module['arguments']) {
        var q = new URLSearchParams(location.search);
        var args = [];
        var number = function (name, option) {
            var v = q.get(name);
            if (v !== null && /^\d+$/.test(v)) args.push(option, v);
        };
        if (q.get('replay')) {
            replayUrl = q.get('replay');
            args.push('--replay', REPLAY, '--hash');
        } else if (q.get('dump') === '1') {
            args.push('--dump-data');
        } else {
            if (q.get('bot') === '1') args.push('--bot', '--data-dir', '/persist');
            number('games', '--games');
            var skill = q.get('skill');
            if (skill !== null && /^(0(\.\d+)?|1(\.0+)?)$/.test(skill)) args.push('--bot-skill', skill);
            number('scene', '--scene');
            // the daily game of a given day (tests: two pages of one day play the same rows)
            var daily = q.get('daily');
            if (daily !== null && /^\d{4}-\d{2}-\d{2}$/.test(daily)) args.push('--daily', daily);
        }
        number('seed', '--seed');
        number('adInterval', '--ad-interval');
        if (q.get('trace') === '1') args.push('--trace', TRACE);
        ['scene', 'seed', 'adInterval', 'games', 'skill', 'daily'].forEach(function (name) {
            if (q.has(name)) api.scratchSaves = true;
        });
        Module['arguments'] = args;
    }

    var printErr = Module['printErr'];
    Module['printErr'] = function (text) {
        api.errors.push(text);
        if (printErr) printErr(text);
        else console.error(text);
    };
    var print = Module['print'];
    Module['print'] = function (text) {
        api.output.push(text);
        if (print) print(text);
        else console.log(text);
    };
    if (typeof navigator !== 'undefined' && navigator.storage && navigator.storage.persist) {
        // Without it the browser may clear the saves when the device runs short of space.
        navigator.storage.persist().then(
            function (granted) {
                api.storagePersisted = granted;
            },
            function () {}
        );
    }

    Module['preRun'] = [].concat(Module['preRun'] || [], function () {
        if (replayUrl) {
            addRunDependency('replay');
            fetch(replayUrl)
                .then(function (r) {
                    if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
                    return r.text();
                })
                .then(
                    function (text) {
                        FS.writeFile(REPLAY, text);
                        removeRunDependency('replay');
                    },
                    function (e) {
                        console.error('tidepop: cannot fetch the replay ' + replayUrl + ': ' + e);
                        removeRunDependency('replay');
                    }
                );
        }
    });
    return api;
})();
