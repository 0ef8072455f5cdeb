// Links to finished games in the browser, on a phone-sized page: games played by the native autoplayer
// and opened as links play back to the same score and hash, verified; a game played in the page and
// shared with its Share button plays back natively, verified; links that are no link of this version, too
// long, not base64url, cut short, edited or from other rules are refused with their reason and never
// touch the viewer's saves; a viewer plays while another tab plays. The page's share makes a link
// holding exactly the game's bytes, with a picture of the screen where files can be shared, without one
// where not, and copies it where there is no sharing, a cancel being no error.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { deflateRawSync, inflateRawSync } from 'node:zlib';
import { closeSite, drawingRatio, openSite, panelButton, phone, pixels, root, started, storedFiles, storeRecords, watch } from './harness.mjs';

const site = path.join(root, 'build/web');
const native = process.env.TIDEPOP_NATIVE || path.join(root, 'build/release/tidepop');
let server, browser;
before(async () => ({ server, browser } = await openSite(site)));
after(() => closeSite({ server, browser }));

// A phone of today: 412 x 915 CSS pixels at 2.625 device pixels each, with touch.
const phone412 = (browser) => phone(browser, { width: 412, height: 915, dpr: 2.625 });
const base64url = (bytes) => Buffer.from(bytes).toString('base64url');
const noteText = (page) => page.locator('#note').innerText();
// The saves' bytes (their times left out: the game rewrites the same bytes when it starts).
// The player's saves as an earlier visit left them, and the game's page opened on them.
async function openOnSaves(page) {
    const other = await page.context().newPage();
    await other.goto(server.url + 'manifest.webmanifest');
    await storeRecords(other, { SAVE2: { playerLastScore: 7, playerHighScore: 7, playerPlayedCounter: 1 } });
    await other.close();
    await page.goto(server.url);
    await started(page);
}
const savedBytes = async (page) => Object.fromEntries(Object.entries(await storedFiles(page)).map(([k, v]) => [k, v.bytes]));

test('a fragment that is no playable link is refused with its reason, the game starts as usual and the saves stay as they were', async () => {
    const context = await phone412(browser);
    const page = await context.newPage();
    const log = watch(page);
    await openOnSaves(page);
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
            // the screen as drawn (the canvas's buffer, at the drawing budget), not a cleared buffer: many colours
            const png = Buffer.from(shared.files[0].bytes);
            assert.equal(png.toString('latin1', 1, 4), 'PNG');
            const r = drawingRatio(412, 915, 2.625);
            const [w, h] = [png.readUInt32BE(16), png.readUInt32BE(20)];
            assert.ok(Math.abs(w - 412 * r) <= 1 && Math.abs(h - 915 * r) <= 1, `picture ${w} x ${h}`);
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

// ---- links between the native program and the page ----------------------------------------------

function tidepop(args) {
    if (!existsSync(native)) throw new Error(`no native program at ${native}: build it first (make build) or set TIDEPOP_NATIVE`);
    return execFileSync(native, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
}
// One autoplayer game natively, on a data folder of its own, and the link `--share-link` prints for it.
// (Seeds whose games are short: the viewer plays them at 8x.)
const games = new Map();
function nativeGame(seed) {
    if (!games.has(seed)) games.set(seed, playNatively(seed));
    return games.get(seed);
}
function playNatively(seed) {
    const dir = mkdtempSync(path.join(os.tmpdir(), 'tidepop-share-'));
    try {
        const played = tidepop(['--headless', '--bot', '--games', '1', '--seed', String(seed), '--data-dir', dir, '--write-data-dir']);
        const score = Number((/^game 1: score (\d+)/m.exec(played) || [])[1]);
        return { score, link: tidepop(['--share-link', '--data-dir', dir]).trim() };
    } finally {
        rmSync(dir, { recursive: true, force: true });
    }
}
// The replay's verdict from its output lines (the page's or the native program's).
function verdict(text) {
    const line = (re) => (re.exec(text) || [])[1];
    return { start: line(/^replay start (.*)$/m), score: Number(line(/^replay score (-?\d+)$/m)), hash: line(/^replay hash ([0-9a-f]+)$/m), verified: /^replay verified$/m.test(text), reason: line(/^replay not verified: (.*)$/m) };
}
const fragmentOf = (link) => link.slice(link.indexOf('#'));
// The page opened on a link's fragment, until the viewer's verdict or its refusal is out. The viewer plays
// at 8x (its key 8, pressed until it has heard it: pressing it again changes nothing).
async function view(page, log, fragment) {
    await page.goto('about:blank');
    const from = log.mark();
    await page.goto(server.url + fragment);
    const ended = log.waitFor(/^replay (not )?verified|--replay-payload: /, { timeout: 120000, from });
    let done = false;
    ended.then(
        () => (done = true),
        () => (done = true),
    );
    while (!done) {
        await page.keyboard.press('8');
        await page.waitForTimeout(500);
    }
    const end = await ended;
    return { end, ...verdict(log.lines.slice(from).join('\n')) };
}

test('games of the native autoplayer, opened as links on the phone, end in the same score and hash, verified', async (t) => {
    const context = await phone412(browser);
    const page = await context.newPage();
    const log = watch(page);
    for (const seed of [5, 10, 12]) {
        const game = nativeGame(seed);
        // a build without a site for its links links the game alone, which the page takes after its address
        assert.match(game.link, /^(https?:\/\/[^#]+)?#g1\.[A-Za-z0-9_-]+$/);
        const natively = verdict(tidepop(['--replay-link', game.link, '--headless']));
        const shown = await view(page, log, fragmentOf(game.link));
        t.diagnostic(`seed ${seed}: score ${game.score}, hash ${natively.hash}, link ${game.link.length} characters`);
        assert.equal(natively.verified, true, `seed ${seed} natively: ${natively.reason}`);
        assert.equal(shown.verified, true, `seed ${seed} in the browser: ${shown.reason || shown.end}`);
        assert.equal(shown.score, game.score, `seed ${seed}`);
        assert.equal(natively.score, game.score, `seed ${seed}`);
        assert.equal(shown.hash, natively.hash, `seed ${seed}`);
        // the stock the game began with, which the verdict takes as given
        assert.match(natively.start, /^fireball level [1-3], \d+ fireballs?, \d+ anchors?, double score (on|off)$/, `seed ${seed}`);
        assert.equal(shown.start, natively.start, `seed ${seed}`);
        assert.equal(await page.evaluate(() => Module.tidepop.saveRole), 'viewer');
    }
    assert.deepEqual(log.problems, []);
    await context.close();
});

test('a game played on the phone and shared with its Share button plays back natively to the same score, verified', async () => {
    const context = await phone412(browser);
    await context.addInitScript(() => {
        Object.defineProperty(navigator, 'share', { configurable: true, value: async (data) => (window.__shared = data) });
        Object.defineProperty(navigator, 'canShare', { configurable: true, value: () => false });
    });
    const page = await context.newPage();
    const log = watch(page);
    await page.goto(server.url + '?bot=1&seed=4&games=1&skill=0&trace=1');
    await started(page);
    await page.waitForFunction(() => Module.tidepop.trace().some((l) => l.event === 'tally_done'), null, { timeout: 240000, polling: 250 });
    const [end] = await page.evaluate(() => Module.tidepop.trace().filter((l) => l.event === 'game_end'));
    await page.waitForTimeout(300);
    const at = await panelButton(page, -215);
    await page.touchscreen.tap(at.x, at.y);
    await page.waitForFunction(() => window.__shared, null, { timeout: 10000 });
    const shared = await page.evaluate(() => ({ url: window.__shared.url, title: window.__shared.title }));
    const [press] = await page.evaluate(() => Module.tidepop.trace().filter((l) => l.event === 'share'));
    assert.deepEqual([press.panel, press.outcome], [end.panel === 'best' ? 'GameOverBest' : 'GameOverNormal', 'handed']);
    assert.ok(shared.url.startsWith(server.url + '#g1.'), shared.url);
    assert.match(shared.title, new RegExp(`\\b${end.score}\\b`));
    // Said on the panel that shared, clear of the band and gone with it, not by the page over the band.
    await page.waitForFunction(() => Module.tidepop.trace().some((l) => l.event === 'share_note'), null, { timeout: 10000 });
    const [said] = await page.evaluate(() => Module.tidepop.trace().filter((l) => l.event === 'share_note'));
    assert.deepEqual([said.panel, said.note], [press.panel, 'Game shared']);
    assert.equal(await page.locator('#note:not([hidden])').count(), 0, 'the page said it too');

    const natively = verdict(tidepop(['--replay-link', shared.url, '--headless']));
    assert.equal(natively.verified, true, natively.reason);
    assert.equal(natively.score, end.score);
    assert.deepEqual(log.problems, []);
    await context.close();
});

// The payload of a link, changed and made a link again. docs/sharing.md gives its bytes: the magic, the
// rules version (a varint), ..., and an 8-byte checksum (64-bit FNV-1a over the length, then the bytes).
function relink(link, change) {
    const payload = inflateRawSync(Buffer.from(link.slice(link.indexOf('#g1.') + 4), 'base64url'));
    return '#g1.' + base64url(deflateRawSync(change(Buffer.from(payload))));
}
function withChecksum(payload) {
    const body = payload.subarray(0, payload.length - 8);
    let h = 0xcbf29ce484222325n;
    const mix = (b) => (h = ((h ^ BigInt(b)) * 0x100000001b3n) & 0xffffffffffffffffn);
    for (let i = 0n; i < 8n; ++i) mix((BigInt(body.length) >> (8n * i)) & 0xffn);
    for (const b of body) mix(b);
    const out = Buffer.from(payload);
    out.writeBigUInt64LE(h, payload.length - 8);
    return out;
}

// A payload's header with its clock or screen replaced (the varints after the magic, the rules version
// and the four generators' 64 bytes: clock now as zigzag, delta, frame, then width and height).
function withHeader(payload, change) {
    const varints = [];
    let at = 5 + 64;
    for (let n = 0; n < 5; ++n) {
        let v = 0n;
        for (let shift = 0n; ; shift += 7n) {
            const b = payload[at++];
            v |= BigInt(b & 0x7f) << shift;
            if (b < 0x80) break;
        }
        varints.push(v);
    }
    const [now, delta, frame, width, height] = varints;
    const next = { now: now >> 1n, delta, frame, width, height, ...change(now) };
    const bytes = [];
    for (let v of [next.now << 1n, next.delta, next.frame, BigInt(next.width), BigInt(next.height)]) {
        for (; v >= 0x80n; v >>= 7n) bytes.push(Number(v & 0x7fn) | 0x80);
        bytes.push(Number(v));
    }
    return Buffer.concat([payload.subarray(0, 5 + 64), Buffer.from(bytes), payload.subarray(at)]);
}

test('a link edited in one byte, cut short or from other rules is refused with its reason; the viewer\'s saves stay as they were', async () => {
    const { link } = nativeGame(12);
    const rules = inflateRawSync(Buffer.from(link.slice(link.indexOf('#g1.') + 4), 'base64url'))[4]; // a one-byte varint
    const context = await phone412(browser);
    const page = await context.newPage();
    const log = watch(page);
    await openOnSaves(page);
    const before = await savedBytes(page);
    const cases = [
        ['one byte edited', relink(link, (p) => (p[Math.floor(p.length / 2)] ^= 0x20, p)), /damaged: the recording's checksum does not match/],
        ['cut short', relink(link, (p) => p.subarray(0, p.length - 20)), /damaged/],
        ['other rules', relink(link, (p) => withChecksum((p[4] += 1, p))), new RegExp(`recorded under rules version ${rules + 1}; this game plays version ${rules}`)],
        // a forger's fields with a right checksum: the page once aborted on the first, and grew its heap
        // sixteenfold on the second
        ['a clock of 2^56 ticks', relink(link, (p) => withChecksum(withHeader(p, () => ({ now: 1n << 56n })))), /damaged: the recording holds a clock no running game has/],
        ['a screen of 8192 x 8192', relink(link, (p) => withChecksum(withHeader(p, () => ({ width: 8192, height: 8192 })))), /damaged: the recording holds a screen no display has/],
    ];
    for (const [name, fragment, reason] of cases) {
        const shown = await view(page, log, fragment);
        assert.match(shown.end, reason, name);
        assert.equal(shown.verified, false, name);
        assert.equal(await page.evaluate(() => Module.tidepop.saveRole), 'viewer', name);
        assert.deepEqual(await savedBytes(page), before, `${name}: the saves changed`);
    }
    // and the link itself, unchanged, plays
    assert.equal((await view(page, log, fragmentOf(link))).verified, true);
    assert.deepEqual(await savedBytes(page), before);
    assert.deepEqual(log.problems.filter((p) => !/--replay-payload: /.test(p)), []);
    await context.close();
});

test('a viewer that fails shows no path of the build, and its Reload is the game without the link', async () => {
    const { link } = nativeGame(12);
    const context = await phone412(browser);
    const page = await context.newPage();
    await page.goto(server.url + fragmentOf(link));
    // the viewer's program running (its loop counts no frames of the game)
    await page.waitForFunction(() => Module.tidepop.saveRole === 'viewer' && typeof calledRun !== 'undefined' && calledRun, null, { timeout: 60000 });
    // what Emscripten hands the page when an assertion fails in the program
    await page.evaluate(() => Module.onAbort('Assertion failed: position.IsValid(), at: /home/builder/src/box2d/src/dynamics/b2_body.cpp,447,SetTransform'));
    const text = await page.locator('#status').innerText();
    assert.match(text, /^Tidepop could not go on \(Assertion failed: position\.IsValid\(\)\)\./);
    assert.doesNotMatch(text, /\/home|b2_body|\.cpp/);
    await Promise.all([page.waitForNavigation(), page.locator('#status button').click()]);
    assert.equal(await page.evaluate(() => location.href), server.url);
    await started(page);
    assert.notEqual(await page.evaluate(() => Module.tidepop.saveRole), 'viewer');
    await context.close();
});

test('a viewer opens and plays while another tab plays, which goes on undisturbed; leaving it makes it a page of the game', async () => {
    const { link, score } = nativeGame(12);
    const context = await phone412(browser);
    const player = await context.newPage();
    const playerLog = watch(player);
    await player.goto(server.url);
    await started(player);
    assert.equal(await player.evaluate(() => Module.tidepop.saveRole), 'player');
    const before = await savedBytes(player);

    const viewer = await context.newPage();
    const viewerLog = watch(viewer);
    const shown = await view(viewer, viewerLog, fragmentOf(link));
    assert.equal(shown.verified, true, shown.reason);
    assert.equal(shown.score, score);
    assert.equal(await viewer.locator('#tabs-notice').count(), 0, 'the viewer waited for the lock');
    // the playing tab still holds the game and plays on, once in front again
    await player.bringToFront();
    const frames = await player.evaluate(() => Module.tidepop.frames);
    await player.waitForFunction((n) => Module.tidepop.frames > n + 10, frames, { timeout: 10000 });
    assert.equal(await player.evaluate(() => Module.tidepop.saveRole), 'player');
    assert.equal(await player.locator('#tabs-notice').count(), 0);
    assert.deepEqual(await savedBytes(player), before);

    // The viewer's way out: the page without the link, a normal one, which waits for the playing tab.
    await viewer.bringToFront();
    await Promise.all([viewer.waitForNavigation(), viewer.evaluate(() => Module.leaveReplay())]);
    assert.equal(await viewer.evaluate(() => location.href), server.url);
    await viewer.locator('#tabs-notice').waitFor({ state: 'visible', timeout: 20000 });
    assert.equal(await viewer.evaluate(() => Module.tidepop.saveRole), 'waiting');
    assert.deepEqual([...playerLog.problems, ...viewerLog.problems], []);
    await context.close();
});
