// Leaving the page in the middle of a game of real touches: a reload, the browser's Back out of the page,
// closing the tab and following a link, right after a round has ended and in the middle of a flight. What
// the game counted up to its last round's end is the player's at the next start; a game that ends
// normally stores what it always stored, once. And Back in a browser tab: in play it pauses and resumes,
// in the menu it leaves the page.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { canvasPoint, closeSite, openSite, phone, root, started, storedWhere } from './harness.mjs';

const site = path.join(root, 'build/web');
let s;
before(async () => {
    s = await openSite(site);
});
after(() => closeSite(s));

const trace = (page, event) => page.evaluate((e) => Module.tidepop.trace().filter((l) => !e || l.event === e), event);
const count = async (page, event) => (await trace(page, event)).length;
const until = (page, event, n, timeout = 30000) =>
    page.waitForFunction(({ event, n }) => Module.tidepop.trace().filter((l) => l.event === event).length >= n, { event, n }, { timeout, polling: 50 });

// A finger's drag from the ball down towards (x, 1000) of the reference screen, through CDP touch events.
async function launchTowards(page, x) {
    const cdp = await page.context().newCDPSession(page);
    const touch = (type, p) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: p ? [{ x: p.x, y: p.y, id: 1 }] : [] });
    const points = await Promise.all([0, 0.25, 0.5, 0.75, 1].map((f) => canvasPoint(page, [540 + (x - 540) * f, 1500 - 500 * f])));
    await touch('touchStart', points[0]);
    for (const p of points.slice(1)) await touch('touchMove', p);
    await touch('touchEnd');
    await cdp.detach();
}

// Plays `rounds` whole rounds (launch, ball home, the round kept) and, when `inFlight`, one more launch.
// Returns the last kept record's counts.
async function play(page, rounds, inFlight) {
    // On the player's own saves: from the menu's Play (a link's ?scene=1 plays on a scratch copy).
    await page.goto(s.server.url + '?trace=1');
    await started(page);
    // the menu's Play sits 520 reference pixels above the canvas's foot, whatever the page's shape
    const playAt = await page.evaluate(() => {
        const b = document.getElementById('canvas').getBoundingClientRect();
        return { x: b.left + b.width / 2, y: b.bottom - 520 * Math.min(b.width / 1080, b.height / 1920) };
    });
    // an interstitial the simulated network shows first closes with a button in the same place
    while (!(await trace(page, 'scene_change')).some((l) => l.build_index === 1)) {
        const frames = await page.evaluate(() => Module.tidepop.frames);
        await page.touchscreen.tap(playAt.x, playAt.y);
        await page.waitForFunction((n) => Module.tidepop.frames > n, frames + 30, { polling: 16 });
    }
    await until(page, 'bubble_spawned', 1, 15000);
    const xs = [540, 660, 420, 780, 300, 900];
    const launch = async (i) => {
        const launches = await count(page, 'launch');
        // touch comes back once the new row has risen: drag until the ball takes it
        while ((await count(page, 'launch')) === launches) {
            await launchTowards(page, xs[i % xs.length]);
            await page.waitForFunction((n) => Module.tidepop.frames > n, (await page.evaluate(() => Module.tidepop.frames)) + 5, { polling: 16 });
        }
    };
    // Whole rounds: `rounds` of them, and on until one has scored (the rows are not seeded on the
    // player's own saves); then, when `inFlight`, one more launch.
    // (a start that credits the game cut short before writes its record too, ended: not this game's)
    const scored = async () => (await trace(page, 'game_kept')).some((l) => !l.ended && l.score > 0);
    let i = 0;
    for (; i < 12 && (i < rounds || !(await scored())); ++i) {
        const kept = await count(page, 'game_kept');
        await launch(i);
        await until(page, 'game_kept', kept + 1);
    }
    if (inFlight) await launch(i);
    const kept = (await trace(page, 'game_kept')).filter((l) => !l.ended);
    return kept[kept.length - 1];
}

// What the next start holds: the reader page credits a game cut short in memory, as a start does.
async function nextStart(context) {
    const page = await context.newPage();
    await page.goto(s.server.url + '?dump=1');
    await page.waitForFunction(() => Module.tidepop && Module.tidepop.output.some((l) => l.startsWith('{')), null, { timeout: 30000 });
    const saved = JSON.parse((await page.evaluate(() => Module.tidepop.output)).find((l) => l.startsWith('{')));
    await page.close();
    return saved;
}

const leaves = {
    reload: (page) => page.reload(),
    'Back out of the page': (page) => page.evaluate(() => history.go(-2)).then(() => page.waitForURL(/privacy/)),
    'closing the tab': (page) => page.close(),
    'following a link': (page) => page.evaluate(() => (location.href = 'privacy.html')).then(() => page.waitForURL(/privacy/)),
};

for (const [how, leave] of Object.entries(leaves))
    for (const inFlight of [false, true])
        test(`${how} ${inFlight ? 'in the middle of a flight' : 'right after a round'} keeps the game up to its last round`, async () => {
            const context = await phone(s.browser);
            const page = await context.newPage();
            await page.goto(s.server.url + 'privacy.html'); // a page before the game, for Back to go to
            const kept = await play(page, 3, inFlight);
            assert.ok(kept && kept.score > 0, 'no round scored');
            await leave(page);
            const saved = await nextStart(context);
            assert.ok(saved.shellAmount >= kept.shell, `${saved.shellAmount} shells stored, ${kept.shell} kept`);
            assert.ok(saved.playerLastScore >= kept.score, `last score ${saved.playerLastScore}, ${kept.score} kept`);
            assert.equal(saved.playerPlayedCounter, 1);
            await context.close();
        });

test('a game that ends normally stores its results once; Back pauses and resumes in play, leaves in the menu', async () => {
    const context = await phone(s.browser);
    const page = await context.newPage();
    await page.goto(s.server.url + 'privacy.html');
    await play(page, 2, false);
    const url = page.url();

    // Back in play: the pause panel, then on with the game; the page stays.
    await page.goBack();
    await until(page, 'pause', 1, 5000);
    assert.equal(page.url(), url);
    await page.goBack();
    await until(page, 'resume', 1, 5000);
    assert.equal(page.url(), url);

    // End the game from the pause panel (Escape, then End game).
    await page.keyboard.press('Escape');
    await until(page, 'pause', 2, 5000);
    // (the panel sits in the middle of the screen above the banner's strip, so its height depends on the
    // page's shape and the banner: pressed where the button is for each, until the game ends)
    for (const y of [770, 810, 850, 890]) {
        const end = await canvasPoint(page, [540, y]);
        await page.touchscreen.tap(end.x, end.y);
        if (await until(page, 'game_ended_by_player', 1, 2000).then(() => true, () => false)) break;
    }
    await until(page, 'game_end', 1, 10000);
    const [done] = await trace(page, 'game_end');
    const stored = await storedWhere(page, (v) => v.playerLastScore === done.score);
    assert.equal(stored.shellAmount, done.shell);
    assert.equal(stored.playerHighScore, done.score);

    // The tally hurried, then the panel's way to the menu, where Back is the browser's again.
    await page.goBack();
    await until(page, 'tally_done', 1, 5000);
    await page.goBack();
    await page.waitForFunction(() => Module.tidepop.trace().some((l) => l.event === 'scene_change' && l.build_index === 0), null, { timeout: 5000 });
    // our entry taken away (the popstate of its removal seen)
    await page.waitForFunction(() => !Module.tidepopHistory.pushed && !Module.tidepopHistory.removing, null, { timeout: 5000 });
    await page.goBack();
    await page.waitForURL(/privacy/);

    // The next start: the same results, nothing counted twice.
    for (let i = 0; i < 2; ++i) {
        const saved = await nextStart(context);
        assert.equal(saved.shellAmount, done.shell);
        assert.equal(saved.playerLastScore, done.score);
        assert.equal(saved.playerPlayedCounter, 1);
        const game = await context.newPage();
        await game.goto(s.server.url);
        await started(game);
        await game.close();
    }
    await context.close();
});
