// The game's page (build/web) on a phone: the shell loads, the game runs
// and draws, the page obeys its Content-Security-Policy, and the service
// worker keeps it playable offline, also where Trusted Types are required.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { launch, phone, pixels, root, screenshot, serve, watch } from './harness.mjs';

const site = path.join(root, 'build/web');
let server, browser;
before(async () => {
    server = await serve(site);
    browser = await launch();
});
after(async () => {
    await browser?.close();
    server?.stop();
});

// The game has started and shown frames (the web loop counts them in the page API).
async function running(page) {
    await page.waitForFunction(() => window.Module && Module.tidepop && Module.tidepop.frames >= 30, null, { timeout: 20000 });
}

function pngSize(file) {
    const b = readFileSync(file);
    assert.equal(b.toString('latin1', 1, 4), 'PNG', `${file} is not a PNG`);
    return [b.readUInt32BE(16), b.readUInt32BE(20)];
}

test('the page runs the game on a phone, portrait, at device pixels', async () => {
    const context = await phone(browser);
    const page = await context.newPage();
    const log = watch(page);
    await page.goto(server.url);
    await running(page);

    const canvas = await page.evaluate(() => {
        const c = document.getElementById('canvas');
        const r = c.getBoundingClientRect();
        return { css: [r.left, r.top, r.width, r.height], buffer: [c.width, c.height], touchAction: getComputedStyle(c).touchAction };
    });
    // the whole page (tests/web/layout.test.mjs tries other shapes)
    const [left, top, width, height] = canvas.css;
    assert.deepEqual([left, top, width, height], [0, 0, 390, 844]);
    assert.deepEqual(canvas.buffer, [Math.floor(width * 2), Math.floor(height * 2)]);
    assert.equal(canvas.touchAction, 'none');

    const scroll = await page.evaluate(() => {
        window.scrollTo(0, 500);
        return [document.scrollingElement.scrollHeight, window.innerHeight, window.scrollY];
    });
    assert.ok(scroll[0] <= scroll[1] && scroll[2] === 0, `page scrolls: ${scroll}`);
    assert.deepEqual(log.problems, []);
    // the game draws: the canvas is not one flat colour
    const { png } = await screenshot(page, 'page.png');
    const points = [];
    for (let i = 1; i < 8; ++i) points.push([width * (i / 8), top + height * (i / 8)]);
    const colours = new Set((await pixels(context, png, points)).map((c) => c.join(',')));
    assert.ok(colours.size >= 3, `the canvas looks empty: ${[...colours]}`);
    await context.close();
});

test('manifest and icons are what an install needs', async () => {
    const manifest = JSON.parse(readFileSync(path.join(site, 'manifest.webmanifest'), 'utf8'));
    assert.equal(manifest.name, 'Tidepop');
    assert.equal(manifest.orientation, 'portrait');
    for (const icon of manifest.icons) {
        const [w, h] = pngSize(path.join(site, icon.src));
        assert.equal(`${w}x${h}`, icon.sizes, icon.src);
    }
    assert.deepEqual(manifest.icons.map((i) => i.sizes).sort(), ['192x192', '512x512', '512x512']);
});

test('the service worker caches every file and the game starts offline', async () => {
    const firstRequest = server.requests.length;
    const context = await phone(browser);
    const page = await context.newPage();
    const log = watch(page);
    await page.goto(server.url);
    await running(page);
    assert.deepEqual(log.problems, []);
    const cached = await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        const keys = await caches.keys();
        const cache = await caches.open(keys[0]);
        return { keys, urls: (await cache.keys()).map((r) => new URL(r.url).pathname) };
    });
    assert.equal(cached.keys.length, 1);
    for (const f of ['/', '/index.html', '/page.js', '/page.css', '/tidepop.js', '/tidepop.wasm', '/manifest.webmanifest', '/icon-192.png'])
        assert.ok(cached.urls.includes(f), `${f} not cached: ${cached.urls}`);
    // The worker's install takes what the page has just fetched: the program crosses the wire once.
    for (const f of ['/tidepop.js', '/tidepop.wasm']) {
        const whole = server.requests.slice(firstRequest).filter((l) => l.includes(`"GET ${f} `) && / 200 /.test(l));
        assert.equal(whole.length, 1, `${f} downloaded ${whole.length} times: ${whole.join(' | ')}`);
    }

    await context.setOffline(true);
    const offline = watch(page);
    await page.reload();
    await running(page);
    assert.deepEqual(offline.problems, []);
    await context.close();
});

test('under a Trusted Types policy the service worker still registers, and the game runs', async () => {
    const context = await phone(browser);
    // the page as a host would send it with Trusted Types required
    await context.route(server.url, async (route) => {
        const response = await route.fetch();
        const body = (await response.text()).replace("default-src 'none';", "default-src 'none'; require-trusted-types-for 'script'; trusted-types tidepop-sw;");
        await route.fulfill({ response, body });
    });
    const page = await context.newPage();
    const log = watch(page);
    await page.goto(server.url);
    assert.match(await page.evaluate(() => document.querySelector('meta[http-equiv]').content), /require-trusted-types-for/);
    await running(page);
    const scope = await page.evaluate(() => Promise.race([navigator.serviceWorker.ready.then((r) => r.scope), new Promise((resolve) => setTimeout(() => resolve('none after 10 s'), 10000))]));
    assert.equal(scope, server.url);
    assert.deepEqual(log.problems, []);
    await context.close();
});
