// The page around the game: sets up Emscripten's Module (canvas, console
// output, load status), keeps the page from scrolling, zooming or showing
// menus, and registers the service worker that keeps the game playable
// offline. The game's own page API (saves, pause) is in pre.js.
//
// Canvas size: the CSS gives the canvas its portrait box; the drawing
// buffer is set here to that box in device pixels until the game starts.
// From then on SDL owns it: a window created with SDL_WINDOW_RESIZABLE |
// SDL_WINDOW_ALLOW_HIGHDPI follows the CSS box and keeps the buffer at
// device pixels on every resize (SDL_GetRendererOutputSize gives it).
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
    // WebGL context lost (a phone under memory pressure): the page must be reloaded
    canvas.addEventListener('webglcontextlost', function (e) {
        e.preventDefault();
        status.textContent = 'The graphics were reset. Reload the page to go on.';
    });

    if (!('WebAssembly' in window)) status.textContent = 'This browser cannot run Tidepop (no WebAssembly).';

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
        onAbort: function (what) {
            status.textContent = 'Tidepop stopped: ' + what;
        },
    };
})();
