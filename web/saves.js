// Linked into the game's JavaScript after pre.js (--pre-js): the player's
// saves in the browser. See docs/saves.md, "In the browser".
//
// /persist is a plain in-memory folder, filled from IndexedDB before main()
// starts. After every save (Module.tidepop.syncSaves(), called by the
// engine's web backend) each file of the folder that changed since it was
// last stored is written to IndexedDB on its own, in one transaction that
// keeps the stored file instead when that one is newer: a tab's stale copy
// of the folder can neither delete nor roll back another tab's newer file.
// A stored file that turns out newer than this tab's copy replaces the copy.
// The records keep the layout of Emscripten's IDBFS (database "/persist",
// store "FILE_DATA", key = path, value {timestamp, mode, contents}), so the
// saves of earlier versions of the page load as they are.
//
// One tab plays at a time (Web Locks, lock "tidepop-play"): a tab that
// finds another one playing waits before main() and says why, and starts
// by itself when the other one closes. "Play here" asks the playing tab to
// store what it has and step back (it reloads and waits in turn); the
// asking tab then loads the saves afresh and plays. Where the browser has
// no Web Locks every tab plays, and the newest write of each file wins.
//
// A write that fails (the site's storage cleared, a closed connection, no
// space) opens the database again and is tried again with the newest bytes,
// at the next save and on a timer, until it is stored; meanwhile a small
// notice says that progress cannot be saved. Storage cleared under the tab
// is written back at once (the connection closes), and every file the tab
// holds is written back again whenever the page is hidden or left and on
// the retry timer: what was lost under it since need not wait for a save. When the saves cannot be
// loaded at all, the tab never writes (it would put first-run values over
// the player's files) and the notice says so. Pages that never write the
// player's saves (?bot=1, ?replay= and any query that changes the game, such
// as ?scene= or ?seed=, play on scratch saves; ?dump=1 reads)
// need no lock and write nothing; a page that views a shared game
// (web/share.js) does not even read them.
//
// Module.tidepop gains:
//   saveRole     'player' (holds the lock), 'waiting', 'shared' (no Web
//                Locks: plays and writes beside other tabs), 'reader'
//                (writes nothing), 'viewer' (a shared game: never opens
//                IndexedDB)
//   savesUnstored  number of files whose newest bytes are not yet stored
(function () {
    var api = Module.tidepop;
    var DIR = '/persist';
    var DB_NAME = '/persist';
    var STORE = 'FILE_DATA';
    var DB_VERSION = 21;
    var LOCK = 'tidepop-play';
    var WAIT_NOTICE_MS = 1000; // a reload's new page waits this long for the old one to let go
    var HANDOVER_MS = 5000; // how long "Play here" waits for the playing tab to answer
    var args = Module['arguments'] || [];
    var reader =
        api.scratchSaves ||
        args.some(function (a) {
            return a === '--bot' || a === '--replay' || a === '--dump-data';
        });
    var me = Math.random().toString(36).slice(2);
    var channel = typeof BroadcastChannel !== 'undefined' ? new BroadcastChannel('tidepop-saves') : null;

    var db = null; // the open connection; null once closed
    var loaded = false;
    var writable = false;
    var known = {}; // name -> {t, bytes}: what IndexedDB holds as far as this tab knows
    var busy = false;
    var again = false;
    var retryTimer = null;
    var retryMs = 1000;
    var failing = false;
    var settled = [];
    var remade = 0; // times the database was found made afresh

    api.saveRole = reader ? 'reader' : 'waiting';
    api.savesUnstored = 0;
    api.syncSaves = sync;

    function openDb() {
        if (db) return Promise.resolve(db);
        return new Promise(function (resolve, reject) {
            var req;
            var created = false;
            try {
                req = indexedDB.open(DB_NAME, DB_VERSION);
            } catch (e) {
                return reject(e);
            }
            req.onupgradeneeded = function (e) {
                var d = req.result;
                created = e.oldVersion === 0;
                var files = d.objectStoreNames.contains(STORE) ? req.transaction.objectStore(STORE) : d.createObjectStore(STORE);
                if (!files.indexNames.contains('timestamp')) files.createIndex('timestamp', 'timestamp', { unique: false });
            };
            req.onsuccess = function () {
                var d = req.result;
                // cleared site data closes it under us; another version asks us to let go
                d.onclose = function () {
                    if (db === d) db = null;
                    // The site's storage was cleared: this tab holds the player's files, so they go back.
                    setTimeout(writeBack, 0);
                };
                d.onversionchange = function () {
                    d.close();
                    if (db === d) db = null;
                };
                // Made afresh after this tab loaded (the site's storage was cleared while it ran):
                // this tab's files are the newest the player has, so all of them are stored again.
                if (created && loaded) {
                    known = {};
                    ++remade;
                }
                db = d;
                resolve(d);
            };
            req.onerror = function (e) {
                e.preventDefault();
                reject(req.error);
            };
        });
    }

    // A transaction on a connection that may have closed meanwhile: opened again once.
    function withStore(mode, work) {
        function attempt() {
            return openDb().then(function (d) {
                return new Promise(function (resolve, reject) {
                    var tx = d.transaction(STORE, mode);
                    var result = work(tx.objectStore(STORE));
                    tx.oncomplete = function () {
                        resolve(result);
                    };
                    tx.onabort = function () {
                        reject(tx.error || new Error('the transaction was aborted'));
                    };
                });
            });
        }
        return attempt().catch(function () {
            if (db) db.close();
            db = null;
            return attempt();
        });
    }

    function place(name, entry) {
        var path = DIR + '/' + name;
        var t = entry.timestamp.getTime();
        FS.writeFile(path, entry.contents);
        FS.utime(path, t, t);
        known[name] = { t: t, bytes: new Uint8Array(entry.contents) };
    }

    function loadAll() {
        var prefix = DIR + '/';
        return withStore('readonly', function (files) {
            var entries = [];
            files.openCursor(IDBKeyRange.bound(prefix, prefix + '\uffff')).onsuccess = function (e) {
                var c = e.target.result;
                if (!c) return;
                var name = String(c.key).slice(prefix.length);
                var v = c.value;
                if (name && name.indexOf('/') < 0 && v && v.contents && v.timestamp && FS.isFile(v.mode)) entries.push([name, v]);
                c.continue();
            };
            return entries;
        }).then(function (entries) {
            entries.forEach(function (e) {
                place(e[0], e[1]);
            });
        });
    }

    function same(a, b) {
        if (a.length !== b.length) return false;
        for (var i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
        return true;
    }

    // The folder's regular files whose time or bytes differ from what is stored.
    function changed() {
        var out = [];
        FS.readdir(DIR).forEach(function (name) {
            var path = DIR + '/' + name;
            var st;
            try {
                st = FS.stat(path);
            } catch (e) {
                return;
            }
            if (!FS.isFile(st.mode)) return;
            var t = st.mtime.getTime();
            var bytes = FS.readFile(path);
            var k = known[name];
            if (!k || k.t !== t || !same(k.bytes, bytes)) out.push({ name: name, t: t, mode: st.mode, bytes: bytes });
        });
        return out;
    }

    function store(files) {
        return withStore('readwrite', function (st) {
            var newer = [];
            files.forEach(function (f) {
                var key = DIR + '/' + f.name;
                st.get(key).onsuccess = function (e) {
                    var old = e.target.result;
                    if (old && old.timestamp && old.contents && old.timestamp.getTime() > f.t) newer.push([f, old]);
                    else st.put({ timestamp: new Date(f.t), mode: f.mode, contents: f.bytes }, key);
                };
            });
            return newer;
        }).then(function (newer) {
            files.forEach(function (f) {
                known[f.name] = { t: f.t, bytes: f.bytes };
            });
            // Another tab wrote the file later: its copy wins, and replaces ours unless ours changed again.
            newer.forEach(function (n) {
                var f = n[0];
                var path = DIR + '/' + f.name;
                var now;
                try {
                    now = FS.stat(path).mtime.getTime();
                } catch (e) {
                    now = null;
                }
                if (now === null || now === f.t) place(f.name, n[1]);
            });
        });
    }

    // Stores every file of the folder, not only those changed since this tab stored them: records removed
    // under the tab (storage cleared) are written again. A newer stored file still wins, as in every pass.
    function writeBack() {
        if (!writable) return;
        known = {};
        sync();
    }

    // Stores every changed file; calls made meanwhile are merged into one more pass.
    function sync() {
        if (!writable) return settle();
        if (busy) {
            again = true;
            return;
        }
        var files = changed();
        api.savesUnstored = files.length;
        if (!files.length) {
            stored();
            return;
        }
        busy = true;
        var remadeBefore = remade;
        store(files).then(
            function () {
                busy = false;
                if (remade !== remadeBefore) again = true; // the other files go in too
                stored();
            },
            function (err) {
                busy = false;
                unstored(err);
            }
        );
    }

    function stored() {
        if (failing) console.log('tidepop: saving works again');
        failing = false;
        retryMs = 1000;
        api.lastSyncError = '';
        api.saveSyncs++;
        if (!again) {
            api.savesUnstored = 0;
            notice(null);
        }
        next();
    }

    function unstored(err) {
        api.lastSyncError = String((err && (err.name ? err.name + ': ' + err.message : err.message)) || err);
        if (!failing) console.error('tidepop: a save could not be stored, trying again: ' + api.lastSyncError);
        failing = true;
        notice("Progress can't be saved right now. Trying again\u2026");
        if (!retryTimer)
            retryTimer = setTimeout(function () {
                retryTimer = null;
                retryMs = Math.min(retryMs * 2, 30000);
                writeBack();
            }, retryMs);
        next();
    }

    function next() {
        if (again) {
            again = false;
            sync();
            return;
        }
        settle();
    }

    function settle() {
        var done = settled;
        settled = [];
        done.forEach(function (f) {
            f();
        });
    }

    // Resolves once a pass has run after the call (stored or failed).
    function flush() {
        return new Promise(function (resolve) {
            if (!writable) return resolve();
            settled.push(resolve);
            if (busy) again = true;
            else sync();
        });
    }

    // The small notice at the bottom (text) or none (null).
    function notice(text) {
        if (typeof document === 'undefined') return;
        var el = document.getElementById('save-notice');
        if (!el) {
            if (!text) return;
            el = document.createElement('p');
            el.id = 'save-notice';
            el.setAttribute('role', 'status');
            document.body.appendChild(el);
        }
        el.textContent = text || '';
        el.hidden = !text;
    }

    // The full-page notice of a tab that waits for another one, with its "Play here".
    function waitingNotice(show, onPlayHere) {
        var el = document.getElementById('tabs-notice');
        if (!show) {
            if (el) el.hidden = true;
            return;
        }
        if (!el) {
            el = document.createElement('div');
            el.id = 'tabs-notice';
            el.setAttribute('role', 'dialog');
            var p = document.createElement('p');
            p.textContent = 'Tidepop is open in another tab or window. One of them plays at a time, so that no progress is lost.';
            var b = document.createElement('button');
            b.type = 'button';
            b.textContent = 'Play here';
            el.appendChild(p);
            el.appendChild(b);
            document.body.appendChild(el);
        }
        var button = el.querySelector('button');
        button.disabled = false;
        button.onclick = function () {
            button.disabled = true;
            onPlayHere();
        };
        el.hidden = false;
    }

    function post(message) {
        if (channel) channel.postMessage(message);
    }

    // Resolves once this tab holds the lock: at once, when the playing tab closes, or after "Play here".
    function claim() {
        return new Promise(function (granted) {
            var held = false;
            var queued = new AbortController();
            var handover = null;
            // One request for the lock; losing it once granted (taken by another tab) means stepping back.
            function ask(options) {
                var mine = false;
                navigator.locks
                    .request(LOCK, options, function () {
                        if (held) return; // granted twice: let the second one go at once
                        held = mine = true;
                        api.saveRole = 'player';
                        waitingNotice(false);
                        granted();
                        // held for the page's life, until taken, or until the program ends before playing
                        return new Promise(function (release) {
                            api.letGo = function () {
                                writable = false;
                                api.saveRole = 'reader';
                                release();
                            };
                        });
                    })
                    .catch(function () {
                        if (mine) taken();
                    });
            }
            function steal() {
                if (held) return;
                queued.abort();
                ask({ steal: true });
            }
            ask({ signal: queued.signal });
            if (channel)
                channel.addEventListener('message', function (e) {
                    if (e.data && e.data.type === 'released' && e.data.to === me && handover) {
                        clearTimeout(handover);
                        handover = null;
                        steal();
                    }
                });
            setTimeout(function () {
                if (held) return;
                waitingNotice(true, function () {
                    post({ type: 'takeover', from: me });
                    handover = setTimeout(function () {
                        handover = null;
                        steal(); // no answer: the other tab is frozen or gone
                    }, HANDOVER_MS);
                });
            }, WAIT_NOTICE_MS);
        });
    }

    // Another tab plays from now on: stop, store what this tab has, and wait in turn (a reload).
    var steppingBack = false;
    var stepped = false; // stored what it had and stopped writing
    var lockTaken = false;
    function stepBack(asker) {
        if (steppingBack) return;
        steppingBack = true;
        try {
            Module.pauseMainLoop();
        } catch (e) {}
        flush().then(function () {
            writable = false;
            stepped = true;
            api.saveRole = 'waiting';
            if (lockTaken || !asker) return location.reload();
            post({ type: 'released', to: asker });
            // the asker takes the lock now; should it not come, let go anyway
            setTimeout(function () {
                location.reload();
            }, HANDOVER_MS);
        });
    }
    function taken() {
        lockTaken = true;
        if (stepped) location.reload();
        else stepBack(null);
    }

    if (typeof document !== 'undefined') {
        document.addEventListener('visibilitychange', function () {
            if (document.visibilityState === 'hidden') writeBack();
        });
        window.addEventListener('pagehide', writeBack);
    }

    if (channel && !reader)
        channel.addEventListener('message', function (e) {
            if (e.data && e.data.type === 'takeover' && api.saveRole === 'player') stepBack(e.data.from);
        });

    Module['preRun'] = [].concat(Module['preRun'] || [], function () {
        FS.mkdir(DIR);
        addRunDependency('saves');
        // A page that views a shared game (web/share.js) plays on scratch saves: it neither reads nor
        // writes the player's, and takes no lock.
        api.sharedGame.then(function (viewer) {
            if (viewer) {
                api.saveRole = 'viewer';
                removeRunDependency('saves');
            } else start();
        });
    });

    function start() {
        // A link that changes the game (its scene, its seed ...) plays, but on a copy that is never stored.
        if (api.scratchSaves) {
            // Said at the start, then out of the way (it sits over the banner's strip): gone after about 8 s
            // of the game's own frames, unless a save's trouble has replaced it.
            var scratchText = 'This address plays on a copy of your progress: nothing played here is kept.';
            notice(scratchText);
            var look = function () {
                var el = document.getElementById('save-notice');
                if (!el || el.textContent !== scratchText) return;
                if (api.frames >= 480) return notice('');
                requestAnimationFrame(look);
            };
            if (typeof requestAnimationFrame === 'function') requestAnimationFrame(look);
        }
        if (typeof indexedDB === 'undefined') {
            notice("Progress can't be saved in this browser.");
            removeRunDependency('saves');
            return;
        }
        var locks = !reader && typeof navigator !== 'undefined' && navigator.locks && typeof AbortController !== 'undefined';
        (locks ? claim() : Promise.resolve())
            .then(function () {
                if (!locks && !reader) api.saveRole = 'shared';
                return loadAll();
            })
            .then(
                function () {
                    loaded = true;
                    api.persistent = true;
                    writable = !reader;
                },
                function (err) {
                    console.error('tidepop: the saves could not be loaded; this tab saves nothing: ' + err);
                    notice("Saved progress could not be loaded, so this tab saves nothing. Reload to try again.");
                }
            )
            .then(function () {
                removeRunDependency('saves');
            });
    }
})();
