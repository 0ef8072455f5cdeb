// The game as a mid-range phone runs it (make bench, scripts/perf-report): Debian's Chromium with its CPU
// slowed 4 times through the DevTools protocol, 412 x 915 CSS pixels at device scale 2.625, touch,
// the site served as a static host serves it (scripts/serve). Beside it, in the same run, the floor page
// (build/web-floor: SDL2's window and renderer clearing the canvas, nothing of the game's), so that load on
// the machine, which slows both alike, drops out of the ratios. Prints one line of JSON:
//   floor          the floor page: cold / warm first drawn frame, and its frame interval
//   cold / warm    navigation to the first drawn frame and to the first frame that can take a touch
//                  (the next one: the game reads touches at the start of every frame), in ms; medians of
//                  the runs, each beside the floor's run before it (ratio: game / floor, per run)
//   longTasks      every main-thread task over 50 ms up to the first frame, and the longest after it
//   phases         per phase, the game's own work per frame (inside Emscripten's frame callback), p50, p95
//                  and worst, and the frame interval (requestAnimationFrame), p50 and p90, in ms: the
//                  menu, the scene change into play (the play button, the advertisement, the play scene's
//                  first frames), play over several rounds, a shake (an anchor dropped onto the first row:
//                  the camera shakes a second after each burst), and the play scene drawn at full device
//                  pixels (?drawing=full) for what the drawing budget saves
//   sizes          the download, raw, gzip and brotli, in bytes; and tidepop.wasm's code and data sections,
//                  raw and gzip (zlib's best, a little above the build's zopfli copies)
//   codeCache      per visit (cold, then twice warm from the offline copy; and with no service worker, cold,
//                  then twice warm from the HTTP cache): the wasm functions the main thread compiled on their
//                  first call (wasm.CompileLazy) and its time doing so, from a trace of the v8.wasm categories
//                  (runs of their own: tracing slows the start-ups above)
//
//   node tests/web/phone-bench.mjs [SITE [FLOOR]]     # default build/web, build/web-floor
//   PHONE_BENCH_ONLY=start node tests/web/phone-bench.mjs   # the start-ups alone (comparing two builds);
//                                                           # =cache: and the code cache's visits
import { readdirSync, readFileSync, statSync } from 'node:fs';
import path from 'node:path';
import { constants, gzipSync } from 'node:zlib';
import { launch, root, serve } from './harness.mjs';

const site = path.resolve(process.argv[2] || path.join(root, 'build/web'));
const floorSite = path.resolve(process.argv[3] || path.join(root, 'build/web-floor'));
const THROTTLE = 4;
const START_RUNS = 3;

// Before any page script: long tasks, and the time inside each frame callback, from the moment the
// page's Module exists (Emscripten calls Module.preMainLoop / postMainLoop around every frame).
function instrument() {
    window.bench = { frames: [], longTasks: [], raf: [] };
    // The frame interval the page gets: every animation frame's time stamp.
    const tick = (t) => {
        window.bench.raf.push(t);
        requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
    new PerformanceObserver((list) => {
        for (const e of list.getEntries()) window.bench.longTasks.push([e.startTime, e.duration]);
    }).observe({ type: 'longtask', buffered: true });
    let module;
    Object.defineProperty(window, 'Module', {
        configurable: true,
        get: () => module,
        set(m) {
            module = m;
            let start = 0;
            m.preMainLoop = () => {
                start = performance.now();
            };
            m.postMainLoop = () => {
                const end = performance.now();
                window.bench.frames.push([start, end - start]);
            };
        },
    });
}

async function phonePage(browser, context) {
    const page = await context.newPage();
    await page.addInitScript(instrument);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: THROTTLE });
    return { page, cdp };
}

const since = (frames, t0, t1 = Infinity) => frames.filter((f) => f[0] >= t0 && f[0] < t1);
const state = (page) => page.evaluate(() => window.bench);
const trace = (page, event) => page.evaluate((e) => Module.tidepop.trace().filter((l) => l.event === e), event);

async function firstFrames(page, url) {
    await page.goto(url);
    await page.waitForFunction(() => window.bench && window.bench.frames.length >= 2, null, { timeout: 120000 });
    const b = await state(page);
    const [first, second] = b.frames;
    return { firstFrameMs: first[0] + first[1], firstTouchFrameMs: second[0] };
}

const quantile = (d, q) => d[Math.min(d.length - 1, Math.floor(q * d.length))];
const median = (v) => quantile([...v].sort((a, b) => a - b), 0.5);

// The game's own work per frame, and the frame interval over the same span [t0, t1).
function stats(b, t0, t1 = Infinity) {
    const d = since(b.frames, t0, t1)
        .map((f) => f[1])
        .sort((a, b) => a - b);
    if (!d.length) return null;
    return { frames: d.length, p50: quantile(d, 0.5), p95: quantile(d, 0.95), worst: d[d.length - 1], interval: intervals(b, t0, t1) };
}

function intervals(b, t0, t1 = Infinity) {
    const t = b.raf.filter((x) => x >= t0 && x < t1);
    const d = t
        .slice(1)
        .map((x, i) => x - t[i])
        .sort((a, b) => a - b);
    return d.length ? { p50: quantile(d, 0.5), p90: quantile(d, 0.9), count: d.length } : null;
}

async function drag(page, cdp, points) {
    const touch = (type, p) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: p ? [{ x: p.x, y: p.y, id: 1 }] : [] });
    await touch('touchStart', points[0]);
    for (const p of points.slice(1)) {
        await page.waitForTimeout(40);
        await touch('touchMove', p);
    }
    await page.waitForTimeout(40);
    await touch('touchEnd');
}

const now = (page) => page.evaluate(() => performance.now());

// A point of the canvas as fractions of its width and height from the top left. The interface is laid
// out for the screen's shape, so these are where the widgets stand on this phone's 412 x 915 (read off
// the page's screenshots), not on the 9:16 reference.
async function canvasAt(page, fx, fy) {
    const r = await page.evaluate(() => {
        const b = document.getElementById('canvas').getBoundingClientRect();
        return [b.left, b.top, b.width, b.height];
    });
    return { x: r[0] + r[2] * fx, y: r[1] + r[3] * fy };
}
const PLAY_BUTTON = [0.5, 0.78];
const ANCHOR_BUTTON = [0.27, 0.046];
const THIRD_ANCHOR_MARKER = [0.612, 0.23]; // above the first row's third slot with the seed below
const SHAKE_SEED = 2;

async function tap(page, [fx, fy]) {
    const p = await canvasAt(page, fx, fy);
    await page.touchscreen.tap(p.x, p.y);
}

// Taps a point until the trace shows `event` (a slowed page may miss a short tap); false if it never does.
async function tapUntil(page, at, event) {
    for (let i = 0; i < 4; ++i) {
        await tap(page, at);
        for (let j = 0; j < 10; ++j) {
            await page.waitForTimeout(150);
            if ((await trace(page, event)).length) return true;
        }
    }
    return false;
}

// Gives the stored saves of the site's origin `anchors` anchors, from a page of the origin that runs no
// game (the save record: a byte-order mark, then a JSON string holding the JSON).
async function giveAnchors(context, url, anchors) {
    const page = await context.newPage();
    await page.goto(url + 'privacy.html');
    await page.evaluate(
        (n) =>
            new Promise((resolve, reject) => {
                const req = indexedDB.open('/persist');
                req.onerror = () => reject(req.error);
                req.onsuccess = () => {
                    const db = req.result;
                    const tx = db.transaction('FILE_DATA', 'readwrite');
                    const store = tx.objectStore('FILE_DATA');
                    const key = '/persist/SAVE1';
                    store.get(key).onsuccess = (e) => {
                        const v = e.target.result;
                        // none stored until the game first changes it: a first run's values
                        const values = v
                            ? JSON.parse(JSON.parse(new TextDecoder().decode(v.contents).replace(/^\uFEFF/, '')))
                            : { fireBallLVL: 1, fireBallStar: 0, fireBallAmount: 0, anchorAmount: 0, shellAmount: 0, pearlAmount: 0, backgroundUnlocked: [1] };
                        values.anchorAmount = n;
                        const bytes = new TextEncoder().encode('\uFEFF' + JSON.stringify(JSON.stringify(values)));
                        store.put({ timestamp: new Date(), mode: v ? v.mode : 0o100644, contents: bytes }, key);
                    };
                    tx.oncomplete = () => {
                        db.close();
                        resolve();
                    };
                    tx.onerror = () => reject(tx.error);
                };
            }),
        anchors,
    );
    await page.close();
}

function sizes() {
    const out = { raw: 0, gzip: 0, brotli: 0 };
    for (const f of readdirSync(site)) {
        const file = path.join(site, f);
        if (/\.(gz|br)$/.test(f) || !statSync(file).isFile()) continue;
        const raw = readFileSync(file).length;
        const size = (suffix) => {
            try {
                return statSync(file + suffix).size;
            } catch {
                return raw; // sent as it is (the pictures)
            }
        };
        out.raw += raw;
        out.gzip += size('.gz');
        out.brotli += size('.br');
    }
    out.wasm = wasmSections(readFileSync(path.join(site, 'tidepop.wasm')));
    return out;
}

// The code (10) and data (11) sections of a wasm module: [raw, gzip] bytes each.
function wasmSections(b) {
    const leb = (at) => {
        let v = 0;
        for (let shift = 0; ; shift += 7) {
            const x = b[at++];
            v += (x & 0x7f) * 2 ** shift;
            if (x < 0x80) return [v, at];
        }
    };
    const out = {};
    for (let at = 8; at < b.length; ) {
        const id = b[at];
        const [n, body] = leb(at + 1);
        const name = { 10: 'code', 11: 'data' }[id];
        if (name) out[name] = [n, gzipSync(b.subarray(body, body + n), { level: constants.Z_BEST_COMPRESSION }).length];
        at = body + n;
    }
    return out;
}

// A page left alone for `ms`: its frame interval (and the game's own work, for the game).
async function idle(page, ms) {
    const t0 = await now(page);
    await page.waitForTimeout(ms);
    return stats(await state(page), t0);
}

const phoneContext = (browser) =>
    browser.newContext({ viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true });

// Start-up, cold (a fresh profile) then warm (the same profile again: its HTTP cache, and for the game the
// offline copy), the floor page's run just before the game's each time so that both see the same load.
async function startUps(browser, server, floor) {
    const runs = [];
    for (let i = 0; i < START_RUNS; ++i) {
        const run = {};
        for (const [name, url] of [['floor', floor.url], ['game', server.url]]) {
            const context = await phoneContext(browser);
            let { page } = await phonePage(browser, context);
            run[name] = { cold: await firstFrames(page, url) };
            const b = await state(page);
            run[name].coldLongTasks = b.longTasks.filter((t) => t[0] < run[name].cold.firstFrameMs).map((t) => Math.round(t[1]));
            if (name === 'floor' && i === 0) run.floorInterval = (await idle(page, 3000)).interval;
            // the offline copy stored: the service worker has installed (cached the site) and is active
            // (a page where no worker registers would never be ready: 10 s at most)
            if (name === 'game')
                await page.evaluate(() =>
                    Promise.race([navigator.serviceWorker ? navigator.serviceWorker.ready : null, new Promise((r) => setTimeout(r, 10000))]),
                );
            await page.close();
            ({ page } = await phonePage(browser, context));
            run[name].warm = await firstFrames(page, url);
            await context.close();
        }
        runs.push(run);
    }
    const pick = (name, kind, field) => median(runs.map((r) => r[name][kind][field]));
    const ratio = (kind) => median(runs.map((r) => r.game[kind].firstFrameMs / r.floor[kind].firstFrameMs));
    return {
        runs: START_RUNS,
        floor: {
            cold: { firstFrameMs: pick('floor', 'cold', 'firstFrameMs') },
            warm: { firstFrameMs: pick('floor', 'warm', 'firstFrameMs') },
            interval: runs[0].floorInterval,
        },
        cold: {
            firstFrameMs: pick('game', 'cold', 'firstFrameMs'),
            firstTouchFrameMs: pick('game', 'cold', 'firstTouchFrameMs'),
            toFloor: ratio('cold'),
        },
        warm: {
            firstFrameMs: pick('game', 'warm', 'firstFrameMs'),
            firstTouchFrameMs: pick('game', 'warm', 'firstTouchFrameMs'),
            toFloor: ratio('warm'),
        },
        startUpLongTasks: runs[runs.length - 1].game.coldLongTasks,
    };
}

// Traced visits of one profile: how many wasm functions the main thread compiled on their first call, and
// for how long; a visit that finds the compiled module in the code cache compiles fewer.
async function codeCacheVisits(browser, url, serviceWorkers) {
    const context = await browser.newContext({
        viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true, serviceWorkers });
    const visits = [];
    for (const kind of ['cold', 'warm', 'warm again']) {
        const { page, cdp } = await phonePage(browser, context);
        const events = [];
        cdp.on('Tracing.dataCollected', (d) => events.push(...d.value.filter((e) => e.name === 'wasm.CompileLazy')));
        const complete = new Promise((r) => cdp.once('Tracing.tracingComplete', r));
        await cdp.send('Tracing.start', { categories: 'v8.wasm,disabled-by-default-v8.wasm.detailed', transferMode: 'ReportEvents' });
        await page.goto(url);
        await page.waitForFunction(() => window.Module && Module.tidepop && Module.tidepop.frames >= 120, null, { timeout: 120000 });
        if (kind === 'cold' && serviceWorkers === 'allow')
            await page.evaluate(() => Promise.race([navigator.serviceWorker.ready, new Promise((r) => setTimeout(r, 10000))]));
        // V8 writes the module to its cache once enough of its code has reached the top tier: that comes with
        // running the game, so three more seconds of its frames, however long they take
        const frames = await page.evaluate(() => Module.tidepop.frames);
        await page.waitForFunction((n) => Module.tidepop.frames >= n, frames + 180, { timeout: 120000 });
        await cdp.send('Tracing.end');
        await complete;
        const lazy = events.filter((e) => e.name === 'wasm.CompileLazy');
        visits.push({
            kind,
            lazyFunctions: lazy.length,
            lazyMs: lazy.reduce((a, e) => a + (e.dur || 0), 0) / 1000,
        });
        await page.close();
    }
    await context.close();
    return visits;
}

async function main() {
    const server = await serve(site);
    const floor = await serve(floorSite);
    const browser = await launch();
    const result = { throttle: THROTTLE, sizes: sizes(), phases: {} };
    try {
        const s = await startUps(browser, server, floor);
        Object.assign(result, { startRuns: s.runs, floor: s.floor, cold: s.cold, warm: s.warm });
        result.longTasks = { startUp: s.startUpLongTasks };
        if (process.env.PHONE_BENCH_ONLY === 'start') return result;
        result.codeCache = { offlineCopy: await codeCacheVisits(browser, server.url, 'allow'), httpCache: await codeCacheVisits(browser, server.url, 'block') };
        if (process.env.PHONE_BENCH_ONLY === 'cache') return result;

        const context = await phoneContext(browser);
        let { page, cdp } = await phonePage(browser, context);
        await page.goto(server.url + '?trace=1');
        await page.waitForFunction(() => window.bench && window.bench.frames.length >= 2, null, { timeout: 120000 });
        const [f0] = (await state(page)).frames;
        const firstEnd = f0[0] + f0[1];

        // The menu, once its entrance is over.
        await page.waitForTimeout(2500);
        let t0 = await now(page);
        await page.waitForTimeout(3000);
        result.phases.menu = stats(await state(page), t0);

        // The scene change: the play button, the advertisement it may bring and its close, the play scene.
        t0 = await now(page);
        let entered = false;
        for (let i = 0; i < 12 && !entered; ++i) {
            await tap(page, PLAY_BUTTON);
            await page.waitForTimeout(1000);
            entered = (await trace(page, 'scene_change')).some((l) => l.build_index === 1);
        }
        if (entered) {
            await page.waitForTimeout(1500);
            result.phases.sceneChange = stats(await state(page), t0, await now(page));
        }
        let b = await state(page);
        const after = b.longTasks.filter((t) => t[0] >= firstEnd).map((t) => t[1]);
        result.longTasks.afterFirstFrameWorst = after.length ? Math.round(Math.max(...after)) : 0;
        result.longTasks.afterFirstFrameOver50 = after.length;
        await page.close();

        // Play, in a page that starts in the play scene: shots round after round while the rows fill the
        // field, each a drag from above the field's middle downwards, aimed a little aside each time.
        ({ page, cdp } = await phonePage(browser, context));
        await page.goto(server.url + '?scene=1&trace=1');
        await page.waitForFunction(() => window.Module && Module.tidepop && Module.tidepop.frames >= 30, null, { timeout: 120000 });
        await page.waitForTimeout(2000);
        t0 = await now(page);
        const box = await page.evaluate(() => {
            const r = document.getElementById('canvas').getBoundingClientRect();
            return [r.left, r.top, r.width, r.height];
        });
        const at = (fx, fy) => ({ x: box[0] + box[2] * fx, y: box[1] + box[3] * fy });
        for (let round = 0; round < 8; ++round) {
            const dx = [0, 0.1, -0.1, 0.2, -0.2][round % 5];
            await drag(page, cdp, [0, 0.25, 0.5, 0.75, 1].map((f) => at(0.5 + dx * f, 0.3 + 0.25 * f)));
            const homes = (await trace(page, 'ball_home')).length;
            for (let i = 0; i < 40 && (await trace(page, 'ball_home')).length === homes; ++i) await page.waitForTimeout(250);
            await page.waitForTimeout(600);
        }
        result.phases.play = stats(await state(page), t0);
        result.rounds = (await trace(page, 'ball_home')).length;
        result.bubbles = (await trace(page, 'bubble_spawned')).length;
        await page.close();

        // The same play scene, waiting for a shot, drawn at the budget and at full device pixels.
        for (const [name, query] of [['playIdle', ''], ['playIdleFull', '&drawing=full']]) {
            ({ page } = await phonePage(browser, context));
            await page.goto(server.url + '?scene=1' + query);
            // the first row risen and the ball waiting: well past the scene's first frames
            await page.waitForFunction(() => window.Module && Module.tidepop && Module.tidepop.frames >= 120, null, { timeout: 120000 });
            result.phases[name] = await idle(page, 3000);
            result.phases[name].canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
            await page.close();
        }

        // A shake: three anchors in the saves, the anchor button, the marker above the first row's
        // bubble; from the first burst for two seconds (each burst shakes the camera after a second).
        await giveAnchors(context, server.url, 3);
        ({ page, cdp } = await phonePage(browser, context));
        await page.goto(server.url + `?scene=1&trace=1&seed=${SHAKE_SEED}`);
        await page.waitForFunction(() => window.Module && Module.tidepop && Module.tidepop.frames >= 30, null, { timeout: 120000 });
        await page.waitForTimeout(2000);
        let hit = null;
        if ((await tapUntil(page, ANCHOR_BUTTON, 'anchor_round')) && (await tapUntil(page, THIRD_ANCHOR_MARKER, 'anchor_drop'))) {
            for (let i = 0; i < 60 && hit === null; ++i) {
                await page.waitForTimeout(100);
                if ((await trace(page, 'anchor_hit')).length) hit = await now(page);
            }
        }
        if (hit !== null) {
            await page.waitForTimeout(2500);
            result.phases.shake = stats(await state(page), hit, hit + 2000);
            result.shakeBursts = (await trace(page, 'anchor_hit')).length;
        } else {
            console.error('phone-bench: no anchor burst a bubble: the shake is not measured');
        }
        await page.close();
        await context.close();
    } finally {
        await browser.close();
        server.stop();
        floor.stop();
    }
    return result;
}

main().then((result) => console.log(JSON.stringify(result))).catch((e) => {
    console.error('phone-bench: ' + (e.stack || e));
    process.exit(1);
});
