// Download progress from the first paint: the program's bytes as they arrive, then "Starting", in the
// page's status line and its bar on the loading screen (index.html), which goes once the game has drawn.
// It fetches tidepop.wasm itself (through Emscripten's instantiateWasm hook) to count them, and compiles it
// as it arrives (streaming, so the browser can keep the compiled code with the cached file); the build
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
        var received = false;
        function fail(e) {
            // as when Emscripten's own fetch fails: the page says what and offers a reload
            if (Module.onAbort) Module.onAbort(String(e.message || e));
            else show('Tidepop could not load: ' + (e.message || e));
        }
        function done(result) {
            received = true;
            receive(result.instance, result.module);
        }
        function fetchWasm() {
            return fetch('tidepop.wasm', { credentials: 'same-origin' }).then(function (response) {
                if (!response.ok) throw new Error('tidepop.wasm: HTTP ' + response.status);
                return response;
            });
        }
        // The bar follows a copy of the body; the program itself goes to the compiler as it arrives.
        function count(response) {
            if (!response.body || !response.body.getReader) return;
            var reader = response.body.getReader();
            var got = 0;
            function pump() {
                return reader.read().then(function (part) {
                    if (received) return reader.cancel();
                    if (part.done) return show('Starting', 1);
                    got += part.value.length;
                    // without the size, the bar creeps towards its end and never reaches it
                    show(WASM_BYTES ? 'Loading ' + Math.min(99, Math.floor((100 * got) / WASM_BYTES)) + ' %'
                                    : 'Loading ' + kb(got),
                         WASM_BYTES ? (0.95 * got) / WASM_BYTES : 0.9 * (1 - Math.exp(-got / 1e6)));
                    return pump();
                });
            }
            pump().catch(function () {}); // the compiler's side reports a broken download
        }
        // From the bytes in memory: a browser without streaming compilation, or a host that sends the
        // program under another type than application/wasm (streaming refuses it).
        function fromBytes(response) {
            count(response.clone());
            return response
                .arrayBuffer()
                .then(function (bytes) {
                    return WebAssembly.instantiate(bytes, imports);
                });
        }
        fetchWasm()
            .then(function (response) {
                // Streaming, from the network or the offline copy, lets the browser keep the compiled
                // code with the cached file, so a later visit need not compile it again.
                if (!WebAssembly.instantiateStreaming || !response.clone) return fromBytes(response);
                count(response.clone());
                return WebAssembly.instantiateStreaming(response, imports).catch(function (e) {
                    console.warn('tidepop: streaming compilation failed (' + e + '), compiling from the bytes');
                    return fetchWasm().then(fromBytes);
                });
            })
            .then(done)
            .catch(fail);
        return {}; // the exports arrive through receive
    };
})();
