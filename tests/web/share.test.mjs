// Links to finished games in the browser, on a phone-sized page: links that are no link of this
// version, too long, not base64url, cut short or too big when inflated are refused with their reason
// and leave the saves alone; the page's share makes a link holding exactly the game's bytes and shares
// it with a picture of the screen where files can be shared, without one where not, and copies it
// where there is no sharing, a cancel being no error.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { deflateRawSync, inflateRawSync } from 'node:zlib';
import { closeSite, openSite, phone, pixels, root, startPlayScene, started, storedFiles, watch } from './harness.mjs';

const site = path.join(root, 'build/web');
let server, browser;
before(async () => ({ server, browser } = await openSite(site)));
after(() => closeSite({ server, browser }));

// A phone of today: 412 x 915 CSS pixels at 2.625 device pixels each, with touch.
const phone412 = (browser) => phone(browser, { width: 412, height: 915, dpr: 2.625 });
const base64url = (bytes) => Buffer.from(bytes).toString('base64url');
const noteText = (page) => page.locator('#note').innerText();
// The saves' bytes (their times left out: the game rewrites the same bytes when it starts).
const savedBytes = async (page) => Object.fromEntries(Object.entries(await storedFiles(page)).map(([k, v]) => [k, v.bytes]));

test('a fragment that is no playable link is refused with its reason, the game starts as usual and the saves stay as they were', async () => {
    const context = await phone412(browser);
    const page = await context.newPage();
    const log = watch(page);
    await startPlayScene(page, server.url);
    const before = await savedBytes(page);
    let x = 1;
    const link = deflateRawSync(Buffer.from(Array.from({ length: 2000 }, () => (x = (x * 1103515245 + 12345) % 2147483648) >> 23)));
    const cases = [
        ['another container', '#g2.' + base64url(link), /another version of Tidepop/],
        ['too long', '#g1.' + 'A'.repeat(65534), /too long \(65537 characters, at most 65536\)/],
        ['not base64url', '#g1.' + base64url(link).slice(0, 20) + '+/' + base64url(link).slice(20), /damaged \(not base64url\)/],
        ['cut short', '#g1.' + base64url(link).slice(0, 1000), /damaged \(not deflate data\)/],
        ['one byte edited', '#g1.' + base64url(Buffer.concat([Buffer.from([0xff]), link.subarray(1)])), /damaged \(not deflate data\)/],
        ['over 1 MiB inflated', '#g1.' + base64url(deflateRawSync(Buffer.alloc((1 << 20) + 1))), /damaged \(it holds more than 1 MiB\)/],
    ];
    for (const [name, fragment, reason] of cases) {
        await page.goto('about:blank');
        await page.goto(server.url + fragment);
        await started(page);
        assert.match(await noteText(page), reason, name);
        const state = await page.evaluate(() => [location.hash, Module.tidepop.saveRole, Module['arguments'].includes('--replay-payload')]);
        assert.deepEqual(state, ['', 'player', false], `${name}: the link is not taken off, or the game is not the normal one`);
        assert.deepEqual(await savedBytes(page), before, `${name}: the saves changed`);
    }
    assert.deepEqual(log.problems, []);
    await context.close();
});

// The page's share of these bytes, with navigator.share and the clipboard as `kind` has them; what they
// were given, and the note.
async function shareWith(kind) {
    const context = await phone412(browser);
    await context.addInitScript((kind) => {
        const given = (window.__given = []);
        const keep = async (data) => given.push({ ...data, files: data.files && (await Promise.all(data.files.map(async (f) => ({ name: f.name, type: f.type, bytes: Array.from(new Uint8Array(await f.arrayBuffer())) })))) });
        const share = {
            files: { share: keep, canShare: (d) => true },
            'no files': { share: keep, canShare: (d) => !d.files },
            cancelled: { share: () => Promise.reject(new DOMException('the player closed it', 'AbortError')), canShare: () => true },
            refused: { share: () => Promise.reject(new DOMException('no gesture', 'NotAllowedError')), canShare: () => true },
            none: null,
        }[kind];
        Object.defineProperty(navigator, 'share', { configurable: true, value: share && ((d) => share.share(d)) });
        Object.defineProperty(navigator, 'canShare', { configurable: true, value: share && share.canShare });
        Object.defineProperty(navigator, 'clipboard', { configurable: true, value: { writeText: async (text) => given.push({ copied: text }) } });
    }, kind);
    const page = await context.newPage();
    const log = watch(page);
    await page.goto(server.url + '?seed=3');
    await started(page, 30000, 60);
    const bytes = Array.from({ length: 3000 }, (_, i) => (i * 7919) % 251);
    const outcome = await page.evaluate((b) => Module.shareGame(new Uint8Array(b), 'A game of Tidepop: 87 points'), bytes);
    const given = await page.evaluate(() => window.__given);
    const note = (await page.locator('#note').count()) ? await noteText(page) : null;
    assert.deepEqual(log.problems, []);
    return { context, bytes, outcome, given, note };
}

// The bytes a link carries.
function payloadOf(link) {
    const m = /^(.*)#g1\.([A-Za-z0-9_-]+)$/.exec(link);
    assert.ok(m, `not a link: ${link}`);
    assert.equal(m[1], server.url, 'the link is not to this page');
    return Array.from(inflateRawSync(Buffer.from(m[2], 'base64url')));
}

test('a share with pictures carries the bytes and a picture of the screen; without them the link alone', async () => {
    for (const kind of ['files', 'no files']) {
        const { context, bytes, outcome, given, note } = await shareWith(kind);
        assert.equal(given.length, 1, kind);
        const [shared] = given;
        assert.deepEqual(payloadOf(shared.url), bytes, kind);
        assert.equal(shared.title, 'A game of Tidepop: 87 points');
        if (kind === 'files') {
            assert.equal(outcome, 'shared-picture');
            assert.match(note, /shared, with its picture/);
            assert.equal(shared.files.length, 1);
            assert.equal(shared.files[0].type, 'image/png');
            // the screen as drawn at device pixels, not a cleared buffer: many colours
            const png = Buffer.from(shared.files[0].bytes);
            assert.equal(png.toString('latin1', 1, 4), 'PNG');
            const [w, h] = [Math.floor(412 * 2.625), Math.floor(915 * 2.625)];
            assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [w, h]);
            const points = [];
            for (let i = 1; i < 10; ++i) points.push([w * (i / 10), h * (i / 10)]);
            const colours = new Set((await pixels(context, png, points, 1)).map((c) => c.join(',')));
            assert.ok(colours.size >= 4, `the picture looks empty: ${[...colours]}`);
        } else {
            assert.equal(outcome, 'shared');
            assert.equal(note, 'Game shared');
            assert.equal(shared.files, undefined);
        }
        await context.close();
    }
});

test('without Web Share, or when the browser refuses it, the link is copied; a cancelled share says nothing', async () => {
    for (const kind of ['none', 'refused']) {
        const { context, bytes, outcome, given, note } = await shareWith(kind);
        assert.equal(outcome, 'copied', kind);
        assert.equal(note, 'Link copied');
        assert.equal(given.length, 1);
        assert.deepEqual(payloadOf(given[0].copied), bytes);
        await context.close();
    }
    const { context, outcome, given, note } = await shareWith('cancelled');
    assert.equal(outcome, 'cancelled');
    assert.deepEqual(given, [], 'a cancelled share copied the link');
    assert.equal(note, null, 'a cancelled share has a note');
    await context.close();
});
