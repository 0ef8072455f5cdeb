// Shared pieces of the browser tests: a static server for a build folder on
// a free 127.0.0.1 port, Debian's Chromium through playwright-core, a phone
// context, and console capture.
import { spawn } from 'node:child_process';
import { accessSync, constants, existsSync, mkdirSync, mkdtempSync, readdirSync, rmSync, symlinkSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const shots = path.join(root, 'build/web-shots');

// Serves `dir` as `make serve` does (scripts/serve: Python's http.server sending the build's precompressed
// copies with their Content-Encoding) on a port the OS picks.
export async function serve(dir) {
    if (!existsSync(path.join(dir, 'index.html'))) throw new Error(`${dir} has no index.html: run make web`);
    const server = spawn('python3', ['-u', path.join(root, 'scripts/serve'), '0', dir], {
        stdio: ['ignore', 'pipe', 'pipe'],
    });
    const port = await new Promise((resolve, reject) => {
        let out = '';
        const timer = setTimeout(() => reject(new Error('http.server did not start: ' + out)), 10000);
        server.stdout.on('data', (chunk) => {
            out += chunk;
            const m = /port (\d+)/.exec(out);
            if (m) {
                clearTimeout(timer);
                resolve(Number(m[1]));
            }
        });
        server.on('exit', (code) => reject(new Error(`http.server exited with ${code}: ${out}`)));
    });
    // The request log, one line per request ("GET /tidepop.wasm HTTP/1.1" 200 -): what crossed the wire.
    const requests = [];
    let partial = '';
    server.stderr.on('data', (chunk) => {
        const lines = (partial + chunk).split('\n');
        partial = lines.pop();
        requests.push(...lines);
    });
    return {
        url: `http://127.0.0.1:${port}/`,
        requests,
        stop: () => server.kill(),
    };
}

// Serves `dir` through a temporary folder of links to its files, with the test's own files beside them
// (`extra`: name in the folder -> file); `folder` takes more, stop() removes it.
export async function serveWith(dir, extra = {}) {
    if (!existsSync(path.join(dir, 'index.html'))) throw new Error(`${dir} has no index.html: run make web`);
    const folder = mkdtempSync(path.join(os.tmpdir(), 'tidepop-web-'));
    for (const f of readdirSync(dir)) symlinkSync(path.join(dir, f), path.join(folder, f));
    for (const [name, file] of Object.entries(extra)) symlinkSync(file, path.join(folder, name));
    const server = await serve(folder);
    return {
        url: server.url,
        folder,
        stop: () => {
            server.stop();
            rmSync(folder, { recursive: true, force: true });
        },
    };
}

// The program `name` on PATH.
export function onPath(name) {
    for (const dir of (process.env.PATH || '').split(':')) {
        const file = path.join(dir, name);
        try {
            accessSync(file, constants.X_OK);
            return file;
        } catch {}
    }
    return null;
}

function chromiumOnPath() {
    const found = onPath('chromium') || onPath('chromium-browser');
    if (!found) throw new Error('no chromium on PATH: run scripts/setup web browser');
    return found;
}

// Where a point of the game's 1080 x 1920 reference screen (origin lower-left, as in the touch scripts)
// lies on the page, in CSS pixels. The canvas fills the page, and the interface anchors its widgets to the
// screen's edges and middle, so the points land where they should only on a 9:16 page: tests that tap by
// reference points play on one (kPhone916).
export const kPhone916 = { width: 360, height: 640, dpr: 3 };
export async function canvasPoint(page, [x, y]) {
    const r = await page.evaluate(() => {
        const b = document.getElementById('canvas').getBoundingClientRect();
        return [b.left, b.top, b.width, b.height];
    });
    return { x: r[0] + (r[2] * x) / 1080, y: r[1] + r[3] * (1 - y / 1920) };
}

// The game's drawing-buffer pixels per CSS pixel for a canvas box of w x h CSS pixels: the device's while
// the buffer fits a budget of 1280 x 720 pixels, then what fills the budget, never under one.
export const kDrawingPixels = 1280 * 720;
export function drawingRatio(w, h, dpr) {
    return w * h * dpr * dpr <= kDrawingPixels ? dpr : Math.max(1, Math.sqrt(kDrawingPixels / (w * h)));
}

// Chromium's GPU process on SwiftShader (the CPU): WebGL and the compositor both on the "GPU", as on a
// phone. Without it a headless browser composites in software and reads the whole WebGL buffer back on
// the page's main thread every frame.
export const kGpuCompositing = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'];

// `extraArgs`: more Chromium switches (--disable-webgl, ...); `gpu`: kGpuCompositing instead of --disable-gpu.
export function launch(extraArgs = [], { gpu = false } = {}) {
    return chromium.launch({
        executablePath: chromiumOnPath(),
        headless: true,
        args: [
            ...(gpu ? kGpuCompositing : ['--disable-gpu']),
            '--disable-background-networking',
            '--disable-component-update',
            '--disable-sync',
            '--no-first-run',
            ...extraArgs,
        ],
    });
}

// A portrait phone: 390 x 844 CSS pixels at 2 device pixels each, with touch; or another shape.
export function phone(browser, { width = 390, height = 844, dpr = 2 } = {}) {
    return browser.newContext({ viewport: { width, height }, deviceScaleFactor: dpr, isMobile: true, hasTouch: true });
}

// Records the page's console lines, errors and CSP violations. waitFor(re)
// resolves with the first matching line; mark() then waitFor(re, {from})
// looks only at lines that came after the mark.
export function watch(page) {
    const lines = [];
    const problems = [];
    const waiters = [];
    page.on('console', (msg) => {
        const text = msg.text();
        lines.push(text);
        if (msg.type() === 'error' || /Content Security Policy/.test(text)) problems.push(text);
        for (const w of waiters) if (!w.done && w.re.test(text)) w.resolve(text);
    });
    page.on('pageerror', (err) => problems.push(String(err) + (process.env.STACKS ? err.stack : '')));
    return {
        lines,
        problems,
        mark: () => lines.length,
        waitFor(re, { timeout = 15000, from = 0 } = {}) {
            const hit = lines.slice(from).find((l) => re.test(l));
            if (hit) return Promise.resolve(hit);
            return new Promise((resolve, reject) => {
                const w = { re, done: false };
                const timer = setTimeout(() => {
                    w.done = true;
                    reject(new Error(`no console line ${re} in:\n${lines.join('\n')}`));
                }, timeout);
                w.resolve = (text) => {
                    w.done = true;
                    clearTimeout(timer);
                    resolve(text);
                };
                waiters.push(w);
            });
        },
    };
}

export async function screenshot(page, name) {
    mkdirSync(shots, { recursive: true });
    const file = path.join(shots, name);
    return { file, png: await page.screenshot({ path: file }) };
}

// RGB of a PNG's pixels at the given CSS-pixel points (decoded by the browser, on a blank page).
export async function pixels(context, png, points, scale = 2) {
    const page = await context.newPage();
    try {
        return await page.evaluate(
            async ({ b64, points, scale }) => {
                const img = new Image();
                img.src = 'data:image/png;base64,' + b64;
                await img.decode();
                const c = new OffscreenCanvas(img.width, img.height);
                const g = c.getContext('2d');
                g.drawImage(img, 0, 0);
                return points.map(([x, y]) => Array.from(g.getImageData(Math.round(x * scale), Math.round(y * scale), 1, 1).data.slice(0, 3)));
            },
            { b64: png.toString('base64'), points, scale },
        );
    } finally {
        await page.close();
    }
}

// The game has started and shown `frames` frames (the web loop counts them in the page API).
export async function started(page, timeout = 30000, frames = 10) {
    await page.waitForFunction((n) => window.Module && Module.tidepop && Module.tidepop.frames >= n, frames, { timeout });
}

// A test file's site, served, and a browser for it: opened before its tests, closed after them.
export async function openSite(dir) {
    return { server: await serve(dir), browser: await launch() };
}
export async function closeSite({ server, browser }) {
    await browser?.close();
    server?.stop();
}

// The save files the page's origin holds in IndexedDB: {name: {t, bytes}}, {} when there are none.
export function storedFiles(page) {
    return page.evaluate(
        () =>
            new Promise((resolve, reject) => {
                const req = indexedDB.open('/persist');
                req.onupgradeneeded = () => req.transaction.abort(); // none yet: make none
                req.onerror = (e) => {
                    e.preventDefault();
                    resolve({});
                };
                req.onsuccess = () => {
                    const db = req.result;
                    if (!db.objectStoreNames.contains('FILE_DATA')) {
                        db.close();
                        return resolve({});
                    }
                    const out = {};
                    const tx = db.transaction('FILE_DATA', 'readonly');
                    tx.objectStore('FILE_DATA').openCursor().onsuccess = (e) => {
                        const c = e.target.result;
                        if (!c) return;
                        if (c.value.contents) out[String(c.key).replace(/^\/persist\//, '')] = { t: c.value.timestamp.getTime(), bytes: Array.from(c.value.contents) };
                        c.continue();
                    };
                    tx.oncomplete = () => {
                        db.close();
                        resolve(out);
                    };
                    tx.onabort = () => {
                        db.close();
                        reject(tx.error);
                    };
                };
            }),
    );
}

// The stored records' fields, all in one object (a byte-order mark, then a JSON string holding the JSON).
export function savedValues(files) {
    const v = {};
    for (const id of ['SAVE1', 'SAVE2', 'SETTING'])
        if (files[id]) Object.assign(v, JSON.parse(JSON.parse(Buffer.from(files[id].bytes).toString('utf8').replace(/^\uFEFF/, ''))));
    return v;
}

// Polls the stored records until `fits(values)` holds; returns the values.
export async function storedWhere(page, fits, timeout = 15000) {
    const end = Date.now() + timeout;
    for (;;) {
        const v = savedValues(await storedFiles(page));
        if (fits(v)) return v;
        if (Date.now() > end) throw new Error('the stored saves never fitted: ' + JSON.stringify(v));
        await page.waitForTimeout(200);
    }
}

// Opens the site at `url` and enters the play scene by the menu's Play, as a player does (a query such
// as ?scene=1 would play on scratch saves): its start saves one more game played. Returns when the stored
// count is `played`. Play is pressed again until it is (the title's entrance may take the first press).
export async function startPlayScene(page, url, played = 1) {
    await page.goto(url);
    await started(page);
    await playFromMenu(page, played);
}

// Presses the menu's Play until the stored games-played count is `played`. Play keeps to the bottom of the
// screen, 520 reference pixels above it at the interface's scale, on a page of any shape.
export async function playFromMenu(page, played, timeout = 30000) {
    const play = await page.evaluate(() => {
        const b = document.getElementById('canvas').getBoundingClientRect();
        const scale = Math.min(b.width / 1080, b.height / 1920);
        return { x: b.left + b.width / 2, y: b.bottom - 520 * scale };
    });
    const end = Date.now() + timeout;
    for (;;) {
        await page.touchscreen.tap(play.x, play.y);
        try {
            return await storedWhere(page, (v) => v.playerPlayedCounter === played, 1500);
        } catch (e) {
            if (Date.now() > end) throw e;
        }
    }
}

// Puts records straight into the page origin's stored saves (as an earlier visit left them): {ID: values},
// each in the save-file format. `page` is any page of the site.
export function storeRecords(page, records) {
    return page.evaluate(
        (records) =>
            new Promise((resolve, reject) => {
                const req = indexedDB.open('/persist'); // a new database: the page upgrades it when it opens it
                req.onupgradeneeded = () => req.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', { unique: false });
                req.onerror = () => reject(req.error);
                req.onsuccess = () => {
                    const db = req.result;
                    const tx = db.transaction('FILE_DATA', 'readwrite');
                    for (const [id, values] of Object.entries(records)) {
                        const contents = new TextEncoder().encode('\uFEFF' + JSON.stringify(JSON.stringify(values)));
                        tx.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 0o100644, contents }, '/persist/' + id);
                    }
                    tx.oncomplete = () => {
                        db.close();
                        resolve();
                    };
                    tx.onabort = () => reject(tx.error);
                };
            }),
        records,
    );
}

// Removes every stored file under an open page, without closing its connection: a loss the page is not told of.
export function removeStoredFiles(page) {
    return page.evaluate(
        () =>
            new Promise((resolve, reject) => {
                const req = indexedDB.open('/persist');
                req.onsuccess = () => {
                    const db = req.result;
                    const tx = db.transaction('FILE_DATA', 'readwrite');
                    tx.objectStore('FILE_DATA').clear();
                    tx.oncomplete = () => {
                        db.close();
                        resolve();
                    };
                    tx.onabort = () => reject(tx.error);
                };
                req.onerror = () => reject(req.error);
            }),
    );
}

// Where a game-over panel's bottom-row button is on the page, in CSS pixels: `x` reference pixels from
// the panel's middle (game/scenes/PlayHud.cpp), on the interface's canvas, which fits the 1080 x 1920
// reference into the area above the banner's strip (160 reference pixels, kept once the banner started).
export function panelButton(page, x) {
    return page.evaluate((x) => {
        const c = Module.canvas;
        const box = c.getBoundingClientRect();
        const [w, h] = [c.width, c.height];
        const banner = Module.tidepop.trace().some((l) => l.event === 'ad_request' && l.unit === 'BANNER');
        const strip = banner ? 160 * Math.min(w / 1080, h / 1920) : 0;
        const s = Math.min(w / 1080, (h - strip) / 1920);
        const fromBottom = strip + (h - strip) / 2 + (40 - 560 + 150) * s; // the panel's middle, its button row
        return { x: box.left + ((w / 2 + x * s) * box.width) / w, y: box.top + ((h - fromBottom) * box.height) / h };
    }, x);
}
