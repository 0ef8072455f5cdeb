// The daily game and challenges in the page, on a phone: two autoplayer games of one day spawn the same
// rows in every round both reach, another day other rows; a daily game's link offers Watch and Play,
// Watch being the viewer and Play the same game on the player's own saves (a link the program refuses to
// play: its reason on the page); and a challenge goes between two browsers: A plays a daily game and
// shares it, B opens the link, plays it with the friend's result verified and shares the answer, and A
// watches the answer verified, and plays it with B's result verified in turn.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { deflateRawSync, inflateRawSync } from 'node:zlib';
import { closeSite, openSite, panelButton, phone, root, screenshot, started, watch } from './harness.mjs';

const site = path.join(root, 'build/web');
const native = process.env.TIDEPOP_NATIVE || path.join(root, 'build/release/tidepop');
let server, browser;
before(async () => ({ server, browser } = await openSite(site)));
after(() => closeSite({ server, browser }));

const DAY = '2027-01-04'; // daily game 4
const trace = (page, event) => page.evaluate((e) => Module.tidepop.trace().filter((l) => l.event === e), event);
const untilEvent = (page, event, timeout = 240000) =>
    page.waitForFunction((e) => Module.tidepop.trace().some((l) => l.event === e), event, { timeout, polling: 250 });

// The rows a game's trace shows, one list a round: each bubble the spawner placed after the hub's
// onGeneratBubble, as [layout, slot, value, lock] (its position depends on the rise, not the row).
function rowsIn(lines) {
    const rows = [];
    for (const l of lines) {
        if (l.event === 'raise' && l.name === 'onGeneratBubble') rows.push([]);
        else if (l.event === 'bubble_spawned') {
            if (!rows.length) rows.push([]);
            rows[rows.length - 1].push([l.layout, l.slot, l.value, l.lock]);
        }
    }
    return rows.filter((r) => r.length);
}
const rowsOf = async (page) => rowsIn(await page.evaluate(() => Module.tidepop.trace()));

// An autoplayer game of a day's daily game in a page of its own, to its end; its rows and the page.
async function dailyGame(day, skill) {
    const context = await phone(browser);
    const page = await context.newPage();
    const log = watch(page);
    await page.goto(`${server.url}?bot=1&daily=${day}&games=1&skill=${skill}&trace=1`);
    await started(page);
    await untilEvent(page, 'game_end');
    const rows = await rowsOf(page);
    assert.deepEqual(log.problems, [], `${day} at skill ${skill}`);
    return { context, page, rows };
}

test("two autoplayer games of one day spawn the same rows in every round both reach; another day's differ", async (t) => {
    const weak = await dailyGame(DAY, 0);
    await weak.context.close();
    const strong = await dailyGame(DAY, 0.6);
    await strong.context.close();
    const both = Math.min(weak.rows.length, strong.rows.length);
    t.diagnostic(`rounds: ${weak.rows.length} at skill 0, ${strong.rows.length} at skill 0.6`);
    assert.ok(both >= 2, `too few rounds to compare: ${both}`);
    for (let n = 0; n < both; ++n) assert.deepEqual(strong.rows[n], weak.rows[n], `round ${n + 1}`);

    const other = await dailyGame('2027-01-05', 0);
    await other.context.close();
    const first = Math.min(both, other.rows.length);
    assert.notDeepEqual(other.rows.slice(0, first), weak.rows.slice(0, first), 'the next day plays the same rows');
});

// ---- links -------------------------------------------------------------------------------------------

function tidepop(args) {
    if (!existsSync(native)) throw new Error(`no native program at ${native}: build it first (make build) or set TIDEPOP_NATIVE`);
    return execFileSync(native, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
}
// A daily game the native autoplayer played: the link --share-link prints for it, and its rows.
function nativeDaily(day, skill) {
    const dir = mkdtempSync(path.join(os.tmpdir(), 'tidepop-daily-'));
    try {
        const traced = path.join(dir, 'trace.jsonl');
        tidepop(['--headless', '--bot', '--games', '1', '--bot-skill', String(skill), '--daily', day, '--data-dir', dir, '--write-data-dir', '--trace', traced]);
        const lines = readFileSync(traced, 'utf8').split('\n').filter(Boolean).map((l) => JSON.parse(l));
        return { link: tidepop(['--share-link', '--data-dir', dir]).trim(), rows: rowsIn(lines) };
    } finally {
        rmSync(dir, { recursive: true, force: true });
    }
}
const fragmentOf = (link) => link.slice(link.indexOf('#'));
const payloadOf = (link) => inflateRawSync(Buffer.from(link.slice(link.indexOf('#g1.') + 4), 'base64url'));
// A payload of another rules version (its fifth byte, a one-byte varint), with its checksum made again:
// 64-bit FNV-1a over the byte count as eight bytes, then the bytes (docs/sharing.md).
function withRules(payload, step) {
    const out = Buffer.from(payload);
    out[4] += step;
    const body = out.subarray(0, out.length - 8);
    let h = 0xcbf29ce484222325n;
    const mix = (b) => (h = ((h ^ BigInt(b)) * 0x100000001b3n) & 0xffffffffffffffffn);
    for (let i = 0n; i < 8n; ++i) mix((BigInt(body.length) >> (8n * i)) & 0xffn);
    for (const b of body) mix(b);
    out.writeBigUInt64LE(h, out.length - 8);
    return out;
}

// The page's offer, once the link is read: its words and buttons.
async function offer(page) {
    const box = page.locator('#link-choice');
    await box.waitFor({ state: 'visible', timeout: 30000 });
    return { title: await box.locator('h2').innerText(), buttons: await box.locator('button').allInnerTexts() };
}

// The viewer's verdict lines, once out. The viewer plays at 8x: its key 8, pressed on every frame of the
// page until the verdict (it may not listen yet; pressing it again changes nothing).
async function watched(page, log, from) {
    const ended = log.waitFor(/^replay (not )?verified/, { timeout: 240000, from });
    let done = false;
    ended.then(
        () => (done = true),
        () => (done = true),
    );
    while (!done) {
        await page.keyboard.press('8');
        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
    }
    await ended;
    return log.lines.slice(from).filter((l) => l.startsWith('replay '));
}

test('a daily game\'s link offers Watch and Play: Watch is the viewer, verified; Play the same game on the player\'s saves, or the reason it cannot', async () => {
    const { link, rows } = nativeDaily(DAY, 0);
    const context = await phone(browser);
    const page = await context.newPage();
    const log = watch(page);

    let from = log.mark();
    await page.goto(server.url + fragmentOf(link));
    assert.deepEqual(await offer(page), { title: 'Daily game 4', buttons: ['Watch', 'Play'] });
    // nothing runs until the player chose
    assert.equal(await page.evaluate(() => Module.tidepop.frames), 0);
    await page.locator('#link-watch').click();
    const lines = await watched(page, log, from);
    assert.ok(lines.includes('replay verified'), lines.join('\n'));
    assert.equal(await page.evaluate(() => Module.tidepop.saveRole), 'viewer');

    await page.goto('about:blank');
    from = log.mark();
    await page.goto(server.url + '?trace=1' + fragmentOf(link));
    await offer(page);
    await page.locator('#link-play').click();
    await started(page);
    const state = await page.evaluate(() => [Module.tidepop.linkChoice, Module.tidepop.saveRole, Module['arguments'].includes('--challenge-payload')]);
    assert.deepEqual(state, ['play', 'player', true]);
    // the play scene at once, without a press on the menu, on the link's rows: the native game's first
    // row (placed in one frame), on another screen
    await untilEvent(page, 'bubble_spawned', 60000);
    assert.deepEqual(await rowsOf(page), [rows[0]]);

    // a daily link the program refuses to play (other rules) says why on the page, not a dead page
    await page.goto('about:blank');
    await page.goto(server.url + '#g1.' + deflateRawSync(withRules(payloadOf(link), 1)).toString('base64url'));
    await offer(page);
    await page.locator('#link-play').click();
    const refusal = page.locator('#refusal');
    await refusal.waitFor({ state: 'visible', timeout: 30000 });
    assert.match(await refusal.innerText(), /cannot open this address: --challenge-payload: recorded under rules version/);
    assert.deepEqual(log.problems.filter((p) => !/^tidepop: --challenge-payload: recorded under/.test(p)), []);
    await context.close();
});

// The link and title a game-over panel's Share hands the page (navigator.share stands in for the
// phone's share sheet).
async function shareFromPanel(page) {
    await page.evaluate(() => {
        window.__shared = null;
        Object.defineProperty(navigator, 'share', { configurable: true, value: async (data) => (window.__shared = data) });
        Object.defineProperty(navigator, 'canShare', { configurable: true, value: () => false });
    });
    const at = await panelButton(page, -215);
    // the button takes presses from the frame after the tally's end: pressed until the page is handed a link
    for (let i = 0; ; ++i) {
        await page.touchscreen.tap(at.x, at.y);
        try {
            await page.waitForFunction(() => window.__shared, null, { timeout: 3000 });
            break;
        } catch (e) {
            if (i >= 4) throw e;
        }
    }
    return page.evaluate(() => ({ url: window.__shared.url, title: window.__shared.title }));
}
// The friend's result the program reports once it has replayed the link's game, before play.
function friendResult(output) {
    const text = output.join('\n');
    return { score: Number((/^challenge friend score (\d+)$/m.exec(text) || [])[1]), verified: /^challenge friend verified$/m.test(text) };
}

test('a challenge between two browsers: played with the friend\'s game verified, answered, and the answer verified on the other side', async () => {
    // A: a daily game, to its panel, shared
    const a = await phone(browser);
    const pageA = await a.newPage();
    const logA = watch(pageA);
    await pageA.goto(`${server.url}?bot=1&daily=${DAY}&games=1&skill=0&trace=1`);
    await started(pageA);
    await untilEvent(pageA, 'tally_done');
    const [endA] = await trace(pageA, 'game_end');
    const { url: link } = await shareFromPanel(pageA);
    assert.ok(link.startsWith(server.url + '#g1.'), link);

    // B: opens it, plays it, and has both results: the friend's verified by its replay before play
    const b = await phone(browser);
    const pageB = await b.newPage();
    const logB = watch(pageB);
    await pageB.goto(`${server.url}?bot=1&games=1&skill=0.5&trace=1${fragmentOf(link)}`);
    assert.deepEqual(await offer(pageB), { title: 'Daily game 4', buttons: ['Watch', 'Play'] });
    await pageB.locator('#link-play').click();
    await started(pageB);
    assert.deepEqual(friendResult(await pageB.evaluate(() => Module.tidepop.output)), { score: endA.score, verified: true });
    await untilEvent(pageB, 'tally_done');
    const [endB] = await trace(pageB, 'game_end');
    // the panel holds both results side by side, each verified, and its Share names both scores
    await untilEvent(pageB, 'challenge_panel', 60000);
    const [panelB] = await trace(pageB, 'challenge_panel');
    assert.deepEqual([panelB.friend, panelB.friendVerified, panelB.ownVerified], [endA.score, true, true]);
    await screenshot(pageB, 'challenge-panel.png');
    const answer = await shareFromPanel(pageB);
    assert.ok(answer.title.includes(String(endA.score)) && answer.title.includes(String(endB.score)), answer.title);
    // the answer carries A's game whole, and is a challenge of the same day
    assert.ok(payloadOf(answer.url).includes(payloadOf(link)), "the answer does not carry the friend's game");

    // A: opens the answer, a challenge, and watches it verified; played, its friend's game (B's) is verified too
    await pageA.goto('about:blank');
    let from = logA.mark();
    await pageA.goto(server.url + fragmentOf(answer.url));
    assert.equal((await offer(pageA)).title, 'A challenge');
    await pageA.locator('#link-watch').click();
    const lines = await watched(pageA, logA, from);
    assert.ok(lines.includes(`replay score ${endB.score}`), lines.join('\n'));
    assert.ok(lines.includes('replay verified'), lines.join('\n'));
    await pageA.goto('about:blank');
    await pageA.goto(server.url + '?bot=1&games=1&skill=0' + fragmentOf(answer.url));
    await offer(pageA);
    await pageA.locator('#link-play').click();
    await started(pageA);
    assert.deepEqual(friendResult(await pageA.evaluate(() => Module.tidepop.output)), { score: endB.score, verified: true });
    assert.deepEqual([...logA.problems, ...logB.problems], []);
    await a.close();
    await b.close();
});
