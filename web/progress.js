// Download progress from the first paint: the program's bytes as they arrive, then "Starting", in the
// page's status line and its bar on the loading screen (index.html), which goes once the game has drawn.
// It fetches tidepop.wasm itself (through Emscripten's instantiateWasm hook) to count them; the build
// writes the program's size in place of the marker below, for the share.
'use strict';
(function () {
    var WASM_BYTES = Number('@TIDEPOP_WASM_BYTES@') || 0;
    var status = document.getElementById('status');
    var screen = document.getElementById('loading');
    var bar = document.querySelector('#loading-bar div');
    function show(text, share) {
        if (status) status.textContent = text;
        if (bar && share !== undefined) bar.style.transform = 'scaleX(' + Math.max(0.02, Math.min(1, share)) + ')';
    }
    // The screen stays until the game's first frames are up, so nothing black comes between; a page that
    // draws no frames (a headless replay) lets it go once the program runs.
    function whenDrawn() {
        var started = 0;
        function look(now) {
            var api = window.Module && Module.tidepop;
            if (api && api.frames >= 2) return screen.classList.add('done');
            if (status && status.textContent === '' && window.Module && Module.calledRun) {
                started = started || now;
                if (now - started > 2000) return screen.classList.add('done');
            }
            requestAnimationFrame(look);
        }
        requestAnimationFrame(look);
    }
    if (screen) whenDrawn();
    function kb(n) {
        return Math.round(n / 1024) + ' KB';
    }
    // The page's first paint says "Loading" (index.html); without WebAssembly the page says what to do.
    if (typeof Module !== 'object' || !('WebAssembly' in window)) return;
    Module.instantiateWasm = function (imports, receive) {
        fetch('tidepop.wasm', { credentials: 'same-origin' })
            .then(function (response) {
                if (!response.ok) throw new Error('tidepop.wasm: HTTP ' + response.status);
                if (!response.body || !response.body.getReader) return response.arrayBuffer();
                var reader = response.body.getReader();
                var chunks = [];
                var got = 0;
                function pump() {
                    return reader.read().then(function (part) {
                        if (part.done) {
                            var all = new Uint8Array(got);
                            var at = 0;
                            chunks.forEach(function (c) {
                                all.set(c, at);
                                at += c.length;
                            });
                            return all.buffer;
                        }
                        chunks.push(part.value);
                        got += part.value.length;
                        // without the size, the bar creeps towards its end and never reaches it
                        show(WASM_BYTES ? 'Loading ' + Math.min(99, Math.floor((100 * got) / WASM_BYTES)) + ' %'
                                        : 'Loading ' + kb(got),
                             WASM_BYTES ? (0.95 * got) / WASM_BYTES : 0.9 * (1 - Math.exp(-got / 1e6)));
                        return pump();
                    });
                }
                return pump();
            })
            .then(function (bytes) {
                show('Starting', 1);
                return WebAssembly.instantiate(bytes, imports);
            })
            .then(function (result) {
                receive(result.instance, result.module);
            })
            .catch(function (e) {
                // as when Emscripten's own fetch fails: the page says what and offers a reload
                if (Module.onAbort) Module.onAbort(String(e.message || e));
                else show('Tidepop could not load: ' + (e.message || e));
            });
        return {}; // the exports arrive through receive
    };
})();
