// Linked into the game's JavaScript with --pre-js: runs before main().
//
// Saves: /persist is an IDBFS folder, loaded from IndexedDB before main()
// starts (main waits on the run dependency), so the first read of a save
// file already sees the last session's data. Writing a file there changes
// only memory: the engine calls Module.tidepop.syncSaves() after every
// write, and the page flushes again whenever it is hidden.
//
// The page API, Module.tidepop, for the engine's web backend:
//   hidden            true while the page is hidden (tab switched, phone locked)
//   visibilityEpoch   +1 on every hide or show, so a poll once per frame
//                     still sees a hide and show that fell between two frames
//   persistent        true once /persist is loaded from IndexedDB; false when
//                     IndexedDB is unavailable (saves then last for the session)
//   syncSaves()       writes /persist to IndexedDB. Calls made while a write
//                     runs are merged into one more write after it.
//   saveSyncs         number of writes to IndexedDB that finished (tests)
//   frames            frames the game has shown (the web loop counts them)
//   lastSyncError     the last write's error text, or ''
//   onPause, onResume arrays of page-side callbacks run on hide / show
// SDL also reports hide and show as SDL_WINDOWEVENT_HIDDEN / _SHOWN. While
// the page is hidden the audio context is suspended, and resumed on return.
// Audio: browsers start an audio context only inside a user gesture. SDL
// tries once, on the first touchstart, which is no gesture to Chrome (a
// touch counts on touchend), so sound would never start on a phone: the
// page resumes SDL's context on every gesture while it is suspended.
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
        lastSyncError: '',
        onPause: [],
        onResume: [],
        syncSaves: syncSaves,
    };
    var syncing = false;
    var again = false;

    function syncSaves() {
        if (!api.persistent) return;
        if (syncing) {
            again = true;
            return;
        }
        syncing = true;
        FS.syncfs(false, function (err) {
            syncing = false;
            api.lastSyncError = err ? String(err) : '';
            if (err) console.error('tidepop: saving to IndexedDB failed: ' + err);
            else api.saveSyncs++;
            if (again) {
                again = false;
                syncSaves();
            }
        });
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

    Module['preRun'] = [].concat(Module['preRun'] || [], function () {
        FS.mkdir('/persist');
        try {
            FS.mount(IDBFS, {}, '/persist');
        } catch (e) {
            console.error('tidepop: saves stay in memory: ' + e);
            return;
        }
        addRunDependency('idbfs');
        FS.syncfs(true, function (err) {
            if (err) console.error('tidepop: saves stay in memory: ' + err);
            else api.persistent = true;
            removeRunDependency('idbfs');
        });
    });
    return api;
})();
