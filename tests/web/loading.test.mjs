// Loading as a static host serves it: the build's precompressed copies go out with their
// Content-Encoding and decode to the files themselves, and the page shows the download's progress from
// its first paint until the game starts.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { get } from 'node:http';
import path from 'node:path';
import { after, before, test } from 'node:test';
import zlib from 'node:zlib';
import { closeSite, openSite, phone, root, watch } from './harness.mjs';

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
