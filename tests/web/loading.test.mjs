// Loading as a static host serves it: the build's precompressed copies go out with their
// Content-Encoding and decode to the files themselves, and the page shows the download's progress from
// its first paint until the game starts.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { get } from 'node:http';
import path from 'node:path';
import { after, before, test } from 'node:test';
import zlib from 'node:zlib';
import { closeSite, openSite, phone, root, screenshot, watch } from './harness.mjs';

const site = path.join(root, 'build/web');
let server, browser;
before(async () => ({ server, browser } = await openSite(site)));
after(() => closeSite({ server, browser }));

function fetchRaw(file, acceptEncoding) {
    return new Promise((resolve, reject) => {
        const headers = acceptEncoding ? { 'Accept-Encoding': acceptEncoding } : {};
        get(server.url + file, { headers }, (res) => {
            const chunks = [];
            res.on('data', (c) => chunks.push(c));
            res.on('end', () => resolve({ headers: res.headers, status: res.statusCode, body: Buffer.concat(chunks) }));
        }).on('error', reject);
    });
}

test('each file goes out in the encoding the browser accepts and decodes to the file itself', async () => {
    const decode = { br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync, none: (b) => b };
    for (const [accept, want] of [['gzip, deflate, br', 'br'], ['gzip', 'gzip'], ['', 'none'], ['identity', 'none']]) {
        for (const [file, type] of [['tidepop.wasm', 'application/wasm'], ['tidepop.js', 'text/javascript'], ['index.html', 'text/html']]) {
            const r = await fetchRaw(file, accept);
            assert.equal(r.status, 200, `${file} (${accept})`);
            assert.equal(r.headers['content-encoding'] ?? 'none', want, `${file} with Accept-Encoding '${accept}'`);
            assert.equal(r.headers['content-type'], type, file);
            assert.match(r.headers.vary ?? '', /Accept-Encoding/);
            assert.ok(decode[want](r.body).equals(readFileSync(path.join(site, file))), `${file} ${want} decodes to the file`);
            if (want !== 'none') assert.ok(r.body.length < readFileSync(path.join(site, file)).length, `${file} ${want} is smaller`);
        }
    }
    const folder = await fetchRaw('', 'br');
    assert.equal(folder.headers['content-encoding'], 'br', 'the folder address serves index.html compressed');
});

test('the download shows its progress from the first paint, then starting, then the game', async () => {
    const context = await phone(browser);
    const page = await context.newPage();
    const log = watch(page);
    // Every text the status line shows, from before the first paint on.
    await page.addInitScript(() => {
        window.statuses = [];
        new MutationObserver(() => {
            const s = document.getElementById('status');
            if (s && window.statuses[window.statuses.length - 1] !== s.textContent) window.statuses.push(s.textContent);
        }).observe(document, { subtree: true, childList: true, characterData: true });
    });
    await page.goto(server.url);
    await page.waitForFunction(() => window.Module && Module.tidepop && Module.tidepop.frames >= 30, null, { timeout: 20000 });
    const statuses = await page.evaluate(() => window.statuses);
    assert.equal(statuses[0], 'Loading', `the first paint shows the status: ${statuses}`);
    const percents = statuses.filter((s) => /^Loading \d+ %$/.test(s)).map((s) => Number(/\d+/.exec(s)[0]));
    assert.ok(percents.length >= 1, `no share of the download shown: ${statuses}`);
    assert.deepEqual(percents, [...percents].sort((a, b) => a - b), 'the share only grows');
    const starting = statuses.indexOf('Starting');
    assert.ok(starting > statuses.indexOf(`Loading ${percents[0]} %`), `"Starting" after the download: ${statuses}`);
    assert.equal(statuses[statuses.length - 1], '', 'cleared once the game runs');
    assert.deepEqual(log.problems, []);
    await context.close();
});

test('from the first paint the loading screen is the game\'s: its title and a bar on its water, gone once the game draws', async () => {
    const context = await phone(browser);
    const page = await context.newPage();
    const log = watch(page);
    await page.addInitScript(() => {
        window.bar = [];
        new MutationObserver(() => {
            const b = document.querySelector('#loading-bar div');
            if (b && window.bar[window.bar.length - 1] !== b.style.transform) window.bar.push(b.style.transform);
        }).observe(document, { subtree: true, attributes: true, attributeFilter: ['style'] });
    });
    // The program is held back until the screen has been looked at.
    let release;
    const held = new Promise((resolve) => (release = resolve));
    await page.route('**/tidepop.wasm', async (route) => {
        await held;
        await route.continue();
    });
    await page.goto(server.url);
    const look = await page.evaluate(() => {
        const box = (el) => {
            const r = el.getBoundingClientRect();
            return { top: r.top, bottom: r.bottom, left: r.left, right: r.right, height: r.height, width: r.width };
        };
        const screen = document.getElementById('loading');
        const style = getComputedStyle(screen);
        return {
            title: screen.querySelector('h1').textContent,
            titleBox: box(screen.querySelector('h1')),
            bar: box(document.getElementById('loading-bar')),
            screen: box(screen),
            canvas: box(document.getElementById('canvas')),
            background: style.backgroundImage,
            opacity: style.opacity,
            status: document.getElementById('status').textContent,
        };
    });
    const what = JSON.stringify(look);
    assert.equal(look.title, 'Tidepop');
    assert.equal(look.opacity, '1');
    assert.deepEqual(look.screen, look.canvas, 'over the game\'s own box');
    // the menu's water, from its surface to its floor
    assert.match(look.background, /linear-gradient\(rgb\(95, 210, 230\).*rgb\(13, 85, 126\)\)/, what);
    // the title where the menu has it, large; the bar across the middle, under it the status line
    assert.ok(look.titleBox.top < look.canvas.height / 4 && look.titleBox.height > look.canvas.height / 20, what);
    assert.ok(look.bar.top > look.canvas.height * 0.4 && look.bar.bottom < look.canvas.height * 0.6, what);
    assert.ok(look.bar.width > look.canvas.width / 2, what);
    assert.equal(look.status, 'Loading');
    await screenshot(page, 'loading.png');

    release();
    await page.waitForFunction(() => Module.tidepop && Module.tidepop.frames >= 2, null, { timeout: 20000 });
    await page.waitForFunction(() => getComputedStyle(document.getElementById('loading')).opacity === '0', null, { timeout: 5000 });
    const bar = await page.evaluate(() => window.bar.map((t) => Number(/scaleX\(([\d.]+)\)/.exec(t)[1])));
    assert.ok(bar.length >= 2 && bar[bar.length - 1] === 1, `the bar fills: ${bar}`);
    assert.deepEqual(bar, [...bar].sort((a, b) => a - b), 'the bar only grows');
    assert.deepEqual(log.problems, []);
    await context.close();
});

// Compiled as it arrives, from the response itself (a copy of it would carry no address, and the browser
// keeps compiled code only beside a cached file); a host that sends the program under another type gets it
// compiled from the bytes, and the game starts all the same.
test('the program is compiled from its response as it arrives, or from its bytes under another type', async () => {
    for (const { name, type, expect } of [
        { name: 'as the build serves it', type: null, expect: ['streaming tidepop.wasm application/wasm'] },
        { name: 'as application/octet-stream', type: 'application/octet-stream',
          expect: ['streaming tidepop.wasm application/octet-stream', 'bytes'] },
    ]) {
        const context = await phone(browser);
        const page = await context.newPage();
        const log = watch(page);
        await page.addInitScript(() => {
            window.compiled = [];
            const streaming = WebAssembly.instantiateStreaming;
            const bytes = WebAssembly.instantiate;
            WebAssembly.instantiateStreaming = function (response, imports) {
                window.compiled.push(['streaming', response.url.split('/').pop(), response.headers.get('content-type')].join(' '));
                return streaming.call(this, response, imports);
            };
            WebAssembly.instantiate = function (what, imports) {
                if (!(what instanceof WebAssembly.Module)) window.compiled.push('bytes');
                return bytes.call(this, what, imports);
            };
        });
        if (type)
            await page.route('**/tidepop.wasm', async (route) => {
                const response = await route.fetch();
                await route.fulfill({ response, headers: { ...response.headers(), 'content-type': type } });
            });
        await page.goto(server.url);
        await page.waitForFunction(() => Module.tidepop && Module.tidepop.frames >= 2, null, { timeout: 30000 });
        assert.deepEqual(await page.evaluate(() => window.compiled), expect, name);
        assert.equal(await page.evaluate(() => document.getElementById('status').textContent), '', name);
        assert.deepEqual(log.problems, [], name);
        await context.close();
    }
});
