// The game's page (build/web) on a phone: the shell loads, the game runs
// and draws, the page obeys its Content-Security-Policy, and the service
// worker keeps it playable offline, also where Trusted Types are required.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { canvasPoint, closeSite, drawingRatio, kPhone916, openSite, phone, pixels, root, screenshot, started, watch } from './harness.mjs';

const site = path.join(root, 'build/web');
let server, browser;
before(async () => ({ server, browser } = await openSite(site)));
after(() => closeSite({ server, browser }));

function pngSize(file) {
    const b = readFileSync(file);
    assert.equal(b.toString('latin1', 1, 4), 'PNG', `${file} is not a PNG`);
    return [b.readUInt32BE(16), b.readUInt32BE(20)];
}

test('the page runs the game on a phone, portrait, at device pixels up to the budget', async () => {
    const context = await phone(browser);
    const page = await context.newPage();
    const log = watch(page);
    await page.goto(server.url);
    await started(page, 20000, 30);

    const canvas = await page.evaluate(() => {
        const c = document.getElementById('canvas');
        const r = c.getBoundingClientRect();
        return { css: [r.left, r.top, r.width, r.height], buffer: [c.width, c.height], touchAction: getComputedStyle(c).touchAction };
    });
    // the whole page (tests/web/layout.test.mjs tries other shapes)
    const [left, top, width, height] = canvas.css;
    assert.deepEqual([left, top, width, height], [0, 0, 390, 844]);
    const r = drawingRatio(width, height, 2);
    assert.ok(r < 2, 'a 390 x 844 phone at 2 is over the budget');
    const want = [width * r, height * r];
    assert.ok(canvas.buffer.every((v, i) => Math.abs(v - want[i]) <= 1), `buffer ${canvas.buffer}, expected ${want}`);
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

test('without a publisher id the page asks nothing of any other origin', async () => {
    const context = await phone(browser, kPhone916);
    const page = await context.newPage();
    const requests = [];
    page.on('request', (r) => requests.push(r.url()));
    const log = watch(page);
    await page.goto(server.url + '?adInterval=0');
    await started(page, 20000, 30);
    // the simulated network's advertisement before play comes and goes within the page
    await page.waitForTimeout(1500);
    const play = await canvasPoint(page, [540, 520]);
    await page.touchscreen.tap(play.x, play.y);
    await page.waitForTimeout(2000);
    assert.deepEqual(requests.filter((u) => !u.startsWith(server.url)), []);
    const foreign = await page.evaluate(() => [...document.scripts].filter((e) => e.src && !e.src.startsWith(location.origin)).length);
    assert.equal(foreign, 0);
    assert.equal(await page.evaluate(() => 'tidepopAds' in window), false, 'the page network is not on the page');
    const csp = await page.evaluate(() => document.querySelector('meta[http-equiv="Content-Security-Policy"]').content);
    assert.doesNotMatch(csp, /https:|google/);
    assert.deepEqual(log.problems, []);
    await context.close();
});

// The words of a page or of markdown, without their markup.
function words(text) {
    return text
        .replace(/<!--[\s\S]*?-->/g, ' ')
        .replace(/<(head|title)[\s\S]*?<\/\1>/g, ' ')
        .replace(/<\/?(html|head|body|main|h1|h2|p|ul|li|meta|link)\b[^>]*>/g, ' ')
        .replace(/<[^>]+>/g, '') // inline: a, code
        .replace(/\[([^\]]*)\]\([^)]*\)/g, '$1')
        .replace(/`/g, '')
        .replace(/[#*]/g, ' ')
        .replace(/&amp;/g, '&')
        .replace(/^\s*- /gm, ' ')
        .split(/\s+/)
        .filter((w) => w)
        .join(' ');
}

test('the privacy page: the text of docs/privacy.md, readable on a phone, under the same policy, offline', async () => {
    const html = readFileSync(path.join(site, 'privacy.html'), 'utf8');
    assert.equal(words(html), words(readFileSync(path.join(root, 'docs/privacy.md'), 'utf8')));
    const csp = (f) => /http-equiv="Content-Security-Policy" content="([^"]*)"/.exec(readFileSync(path.join(site, f), 'utf8'))[1];
    assert.equal(csp('privacy.html'), csp('index.html'));

    // The settings' privacy button opens it beside the game, in a tab of its own (on a 9:16 page, where the
    // game's reference points are known).
    const tall = await phone(browser, kPhone916);
    const game = await tall.newPage();
    await game.goto(server.url);
    await started(game, 20000, 30);
    await game.waitForTimeout(1500);
    const settings = await canvasPoint(game, [952, 260]); // the last of the row of screens
    await game.touchscreen.tap(settings.x, settings.y);
    await game.waitForTimeout(1200); // the screen slides in
    const privacy = await canvasPoint(game, [540, 340]);
    const [opened] = await Promise.all([tall.waitForEvent('page', { timeout: 10000 }), game.touchscreen.tap(privacy.x, privacy.y)]);
    await opened.waitForLoadState();
    assert.equal(opened.url(), server.url + 'privacy.html');
    await tall.close();

    // Read on a 390 x 844 phone that has had the game, so the service worker keeps it for offline.
    const context = await phone(browser);
    const page = await context.newPage();
    await page.goto(server.url);
    await started(page, 20000, 30);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const log = watch(page);
    await page.goto(server.url + 'privacy.html');
    const look = await page.evaluate(() => ({
        font: parseFloat(getComputedStyle(document.querySelector('p')).fontSize),
        wide: document.scrollingElement.scrollWidth,
        title: document.querySelector('h1').textContent,
    }));
    assert.equal(look.title, 'Tidepop and your privacy');
    assert.ok(look.font >= 16, `text of ${look.font} px`);
    assert.ok(look.wide <= 390, `the page is ${look.wide} px wide on a 390 px phone`);
    await screenshot(page, 'privacy.png');
    assert.deepEqual(log.problems, []);

    await context.setOffline(true);
    await page.reload();
    assert.equal(await page.evaluate(() => document.querySelector('h1').textContent), 'Tidepop and your privacy');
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
    await started(page, 20000, 30);
    assert.deepEqual(log.problems, []);
    const cached = await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        const keys = await caches.keys();
        const cache = await caches.open(keys[0]);
        return { keys, urls: (await cache.keys()).map((r) => new URL(r.url).pathname) };
    });
    assert.equal(cached.keys.length, 1);
    for (const f of ['/', '/index.html', '/page.js', '/page.css', '/tidepop.js', '/tidepop.wasm', '/manifest.webmanifest', '/icon-192.png', '/privacy.html', '/privacy.css'])
        assert.ok(cached.urls.includes(f), `${f} not cached: ${cached.urls}`);
    // The worker's install takes what the page has just fetched: the program crosses the wire once.
    for (const f of ['/tidepop.js', '/tidepop.wasm']) {
        const whole = server.requests.slice(firstRequest).filter((l) => l.includes(`"GET ${f} `) && / 200 /.test(l));
        assert.equal(whole.length, 1, `${f} downloaded ${whole.length} times: ${whole.join(' | ')}`);
    }

    await context.setOffline(true);
    const offline = watch(page);
    await page.reload();
    await started(page, 20000, 30);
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
    await started(page, 20000, 30);
    const scope = await page.evaluate(() => Promise.race([navigator.serviceWorker.ready.then((r) => r.scope), new Promise((resolve) => setTimeout(() => resolve('none after 10 s'), 10000))]));
    assert.equal(scope, server.url);
    assert.deepEqual(log.problems, []);
    await context.close();
});
