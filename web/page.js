// The page around the game: sets up Emscripten's Module (canvas, console
// output, load status), keeps the page from scrolling, zooming or showing
// menus, and registers the service worker that keeps the game playable
// offline. The game's own page API (saves, pause) is in pre.js.
//
// Canvas size: the CSS gives the canvas its portrait box; the drawing
// buffer is set here to that box in device pixels until the game starts.
// From then on SDL owns it: a window created with SDL_WINDOW_RESIZABLE |
// SDL_WINDOW_ALLOW_HIGHDPI follows the CSS box on every resize, at device
// pixels up to the game's drawing budget (web/drawing.js; the compositor
// scales the rest), and SDL_GetRendererOutputSize gives it.
'use strict';
var Module = (function () {
    var canvas = document.getElementById('canvas');
    var status = document.getElementById('status');
    var started = false;

    function fitCanvas() {
        if (started) return;
        var box = canvas.getBoundingClientRect();
        var ratio = window.devicePixelRatio || 1;
        canvas.width = Math.floor(box.width * ratio);
        canvas.height = Math.floor(box.height * ratio);
    }
    fitCanvas();
    window.addEventListener('resize', fitCanvas);

    function block(e) {
        e.preventDefault();
    }
    ['contextmenu', 'selectstart', 'dragstart', 'gesturestart', 'dblclick'].forEach(function (type) {
        document.addEventListener(type, block);
    });
    // a drag must never scroll or pull-to-refresh the page, whatever the browser thinks of touch-action
    document.addEventListener('touchmove', block, { passive: false });
    // Something the game cannot go on without: say what, and offer a reload. A shared game's link
    // would open the same game again, so the reload is the game without it.
    function fail(text) {
        status.textContent = text + ' ';
        var reload = document.createElement('button');
        reload.textContent = 'Reload';
        reload.addEventListener('click', function () {
            if (location.hash.slice(0, 2) === '#g') location.replace(location.origin + location.pathname + location.search);
            else location.reload();
        });
        status.appendChild(reload);
    }
    // A failure's words for the player: its first line, without the program's insides (an assertion's
    // ", at: FILE,LINE,FUNCTION", a path of the machine it was built on), which go to the console only.
    function plainly(what) {
        var text = String(what).split('\n')[0].replace(/,? at: .*$/, '');
        text = text.replace(/(?:[A-Za-z]:)?(?:[\\/][^\s\\/,()]+){2,}[\\/]?/g, '').replace(/\s+/g, ' ').trim();
        return text.length > 120 ? text.slice(0, 117) + '...' : text;
    }
    // A short line over the game, in the page's own look, that goes after a while.
    function showNote(text) {
        var note = document.getElementById('note');
        if (!note) {
            note = document.createElement('p');
            note.id = 'note';
            note.setAttribute('role', 'status');
            document.body.appendChild(note);
        }
        note.textContent = text;
        note.hidden = false;
        setTimeout(function () {
            note.hidden = true;
        }, 8000);
    }

    // WebGL context lost (a phone under memory pressure): the page must be reloaded
    canvas.addEventListener('webglcontextlost', function (e) {
        e.preventDefault();
        fail('The graphics were reset.');
    });

    if (!('WebAssembly' in window))
        status.textContent =
            'This browser cannot run Tidepop: WebAssembly is missing or turned off. Turn it on in the ' +
            "browser's settings, or open this page in an up-to-date Chrome, Firefox or Safari.";
    // A file of the game that does not arrive (offline on a first visit, a server error).
    window.addEventListener(
        'error',
        function (e) {
            if (e.target && e.target.tagName === 'SCRIPT') fail('A part of Tidepop did not arrive (' + e.target.src.split('/').pop() + ').');
        },
        true,
    );

    // Under a Trusted Types policy a script's address must come from a policy; the worker's is fixed.
    function workerUrl() {
        if (!window.trustedTypes || !window.trustedTypes.createPolicy) return 'sw.js';
        try {
            return window.trustedTypes
                .createPolicy('tidepop-sw', {
                    createScriptURL: function (url) {
                        if (url !== 'sw.js') throw new TypeError('not the service worker: ' + url);
                        return url;
                    },
                })
                .createScriptURL('sw.js');
        } catch (e) {
            return 'sw.js'; // a policy list without ours: the browser judges the plain address
        }
    }
    if ('serviceWorker' in navigator && window.isSecureContext) {
        window.addEventListener('load', function () {
            navigator.serviceWorker.register(workerUrl()).catch(function (e) {
                console.warn('tidepop: no offline copy: ' + e);
            });
        });
    }

    return {
        canvas: canvas,
        print: function (text) {
            console.log(text);
        },
        printErr: function (text) {
            console.error(text);
        },
        setStatus: function (text) {
            // Emscripten reports "Downloading data... (done/total)" while loading, '' when done
            var m = /\((\d+)\/(\d+)\)/.exec(text);
            status.textContent = m ? 'Loading ' + Math.floor((100 * m[1]) / m[2]) + ' %' : text;
        },
        onRuntimeInitialized: function () {
            started = true;
            status.textContent = '';
            canvas.focus();
        },
        showNote: showNote,
        onAbort: function (what) {
            if (!('WebAssembly' in window)) return; // said above, with what to do
            // A file that did not arrive, or a page and a program of two versions (a cached page
            // updated halfway): a reload fetches one version whole.
            console.error('tidepop: ' + what);
            var why = plainly(what);
            fail(why ? 'Tidepop could not go on (' + why + ').' : 'Tidepop could not go on.');
        },
    };
})();
