// The player's saves in the browser: several pages of one browser (tabs and
// windows share its storage) never lose each other's saves, one plays at a
// time and the others say why, a playing page that never answers has the
// game taken from it; without Web Locks closing a stale page keeps
// the other's newer files; the site's storage cleared while the game runs,
// and writes that fail for a while, are written again with a notice shown
// meanwhile; a page that cannot load the saves writes none.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { canvasPoint, closeSite, kPhone916, openSite, phone, playFromMenu, removeStoredFiles, root, startPlayScene, started, storedFiles, storeRecords, storedWhere, watch } from './harness.mjs';

const site = path.join(root, 'build/web');
let server, browser;
before(async () => ({ server, browser } = await openSite(site)));
after(() => closeSite({ server, browser }));

// (the reference points map onto a 9:16 page only: every test here plays on one)
async function tap(page, at) {
    const p = await canvasPoint(page, at);
    await page.touchscreen.tap(p.x, p.y);
    await page.waitForTimeout(700);
}

// The menu's settings screen, once the title's entrance is over.
async function openSettings(page) {
    await page.waitForTimeout(1000);
    await tap(page, [950, 265]);
}

// A switch of the settings screen: its ON or OFF button.
async function setSwitch(page, name, on) {
    const y = { music: 1349, sound: 1099, vibration: 849 }[name];
    await tap(page, [on ? 648 : 853, y]);
}

const waiting = (page) => page.locator('#tabs-notice').waitFor({ state: 'visible', timeout: 20000 });
const role = (page) => page.evaluate(() => Module.tidepop.saveRole);

async function playHere(page) {
    await page.locator('#tabs-notice button').click();
    await started(page);
    assert.equal(await role(page), 'player');
}

// What the game itself reads from the stored files, in a page of its own.
async function dump(context) {
    const page = await context.newPage();
    await page.goto(server.url + '?dump=1');
    await page.waitForFunction(() => Module.tidepop && Module.tidepop.output.some((l) => l.startsWith('{')), null, { timeout: 30000 });
    const saved = JSON.parse((await page.evaluate(() => Module.tidepop.output)).find((l) => l.startsWith('{')));
    await page.close();
    return saved;
}

test('a second page waits and says why; "Play here" hands the game over with the first page\'s saves', async () => {
    const context = await phone(browser, kPhone916);
    const a = await context.newPage();
    const logA = watch(a);
    await a.goto(server.url);
    await started(a);
    assert.equal(await role(a), 'player');

    const b = await context.newPage();
    const logB = watch(b);
    await b.goto(server.url);
    await waiting(b);
    assert.match(await b.locator('#tabs-notice').innerText(), /another tab/);
    assert.deepEqual(await b.evaluate(() => [Module.tidepop.saveRole, Module.tidepop.frames]), ['waiting', 0]);

    await openSettings(a);
    await setSwitch(a, 'music', false);
    await storedWhere(a, (v) => v.music === false);

    // b plays from the stored files, so its own change keeps a's
    await playHere(b);
    await waiting(a);
    assert.equal(await role(a), 'waiting');
    await openSettings(b);
    await setSwitch(b, 'sound', false);
    const v = await storedWhere(b, (v) => v.sound === false);
    assert.equal(v.music, false, JSON.stringify(v));

    await a.close({ runBeforeUnload: true });
    await b.close({ runBeforeUnload: true });
    const saved = await dump(context);
    assert.deepEqual([saved.music, saved.sound, saved.vibration], [false, false, true]);
    assert.deepEqual([...logA.problems, ...logB.problems], []);
    await context.close();
});

test('a playing page that never answers (frozen in the background) has the game taken from it, and stops', async () => {
    const context = await phone(browser, kPhone916);
    const a = await context.newPage();
    // a page that hears no other: like a frozen one, it never answers "Play here"
    await a.addInitScript(() => {
        window.BroadcastChannel = class {
            postMessage() {}
            addEventListener() {}
        };
    });
    await a.goto(server.url);
    await started(a);
    await openSettings(a);
    await setSwitch(a, 'music', false);
    await storedWhere(a, (v) => v.music === false);
    const b = await context.newPage();
    await b.goto(server.url);
    await waiting(b);
    const asked = Date.now();
    await playHere(b);
    assert.ok(Date.now() - asked > 4000, 'taken before the playing page could answer');
    await waiting(a);
    assert.equal(await role(a), 'waiting');
    await openSettings(b);
    await setSwitch(b, 'sound', false);
    assert.equal((await storedWhere(b, (v) => v.sound === false)).music, false);
    await context.close();
});

test('three pages take turns; every game any of them started is counted, whichever closes first', async () => {
    const context = await phone(browser, kPhone916);
    const pages = [];
    for (let i = 0; i < 3; ++i) {
        const page = await context.newPage();
        pages.push({ page, log: watch(page) });
        await page.goto(server.url);
        if (i === 0) await started(page);
        else await waiting(page);
    }
    const [a, b, c] = pages.map((p) => p.page);
    await playFromMenu(a, 1); // each start of the play scene saves one more game played

    let played = 1;
    for (const [next, others] of [
        [b, [a, c]],
        [c, [a, b]],
        [a, [b, c]],
    ]) {
        await playHere(next);
        await playFromMenu(next, played + 1);
        ++played;
        for (const o of others) await waiting(o);
        // only the one that plays shows frames
        const frames = await Promise.all(others.map((o) => o.evaluate(() => Module.tidepop.frames)));
        await next.waitForTimeout(500);
        assert.deepEqual(await Promise.all(others.map((o) => o.evaluate(() => Module.tidepop.frames))), frames);
    }

    for (const p of [c, a, b]) await p.close({ runBeforeUnload: true });
    assert.equal((await dump(context)).playerPlayedCounter, 4);
    assert.deepEqual(pages.flatMap((p) => p.log.problems), []);
    await context.close();
});

test('without Web Locks both pages play, and closing either keeps the files the other wrote', async () => {
    const context = await phone(browser, kPhone916);
    await context.addInitScript(() => Object.defineProperty(Navigator.prototype, 'locks', { configurable: true, get: () => undefined }));
    const menu = await context.newPage();
    await menu.goto(server.url);
    await started(menu);
    // opened after the menu: the menu's copy of the folder has no SAVE2, the play page's no SETTING
    const play = await context.newPage();
    await play.goto(server.url);
    await started(play);
    assert.deepEqual([await role(menu), await role(play)], ['shared', 'shared']);
    await playFromMenu(play, 1);
    await openSettings(menu);
    await setSwitch(menu, 'music', false);
    await storedWhere(menu, (v) => v.music === false);

    await menu.close({ runBeforeUnload: true });
    await play.evaluate(() => Module.tidepop.syncSaves());
    await play.close({ runBeforeUnload: true });
    const saved = await dump(context);
    assert.equal(saved.playerPlayedCounter, 1);
    assert.equal(saved.music, false);
    await context.close();
});

test('after the site\'s storage is cleared mid-game, the next save stores every file again', async () => {
    const context = await phone(browser, kPhone916);
    const page = await context.newPage();
    const log = watch(page);
    await startPlayScene(page, server.url);
    await page.goto(server.url);
    await started(page);
    await openSettings(page);
    await setSwitch(page, 'music', false);
    await storedWhere(page, (v) => v.music === false);

    const cdp = await context.newCDPSession(page);
    await cdp.send('Storage.clearDataForOrigin', { origin: new URL(server.url).origin, storageTypes: 'indexeddb' });
    await setSwitch(page, 'sound', false);
    const v = await storedWhere(page, (v) => v.sound === false);
    assert.deepEqual([v.music, v.playerPlayedCounter], [false, 1], JSON.stringify(v));
    assert.equal(await page.evaluate(() => Module.tidepop.lastSyncError), '');
    assert.deepEqual(log.problems, []);
    await context.close();
});

// The player's records as an earlier visit left them: what a tab holds once it has loaded them.
const kRecords = {
    SAVE1: { fireBallLVL: 2, fireBallStar: 1, fireBallAmount: 3, anchorAmount: 4, shellAmount: 913, pearlAmount: 40, backgroundUnlocked: [1, 6] },
    SAVE2: { playerLastScore: 380, playerHighScore: 825, playerPlayedCounter: 6 },
    SETTING: { music: false, sound: true, vibration: true, showAds: true },
};
const kValues = Object.assign({}, ...Object.values(kRecords));

test('storage cleared or emptied under an open tab is written back with no save: at once, and when the page is hidden', async () => {
    const context = await phone(browser, kPhone916);
    const other = await context.newPage(); // a plain page of the site, beside the game
    await other.goto(server.url + 'manifest.webmanifest');
    await storeRecords(other, kRecords);
    const page = await context.newPage();
    const log = watch(page);
    await page.goto(server.url);
    await started(page);
    assert.equal(await page.evaluate(() => Module.tidepop.saveRole), 'player');

    // the site's storage cleared while the tab sits on the menu: the tab holds every byte, and stores them again
    const cdp = await context.newCDPSession(page);
    await cdp.send('Storage.clearDataForOrigin', { origin: new URL(server.url).origin, storageTypes: 'indexeddb' });
    assert.deepEqual(await storedWhere(other, (v) => v.playerHighScore === 825), kValues);

    // emptied without the tab's connection closing: hiding the page stores everything again
    await removeStoredFiles(other);
    assert.deepEqual(await storedFiles(other), {});
    await page.evaluate(() => {
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
        document.dispatchEvent(new Event('visibilitychange'));
    });
    assert.deepEqual(await storedWhere(other, (v) => v.playerHighScore === 825), kValues);

    // and the tab closed: the next visit has them all
    await page.close({ runBeforeUnload: true });
    const saved = await dump(context);
    for (const [k, v] of Object.entries(kValues)) assert.deepEqual(saved[k], v, k);
    assert.deepEqual(log.problems, []);
    await context.close();
});

test('a save that cannot be stored shows a notice and is stored once the browser lets it, with no new save', async () => {
    const context = await phone(browser, kPhone916);
    const page = await context.newPage();
    await page.goto(server.url);
    await started(page);
    await openSettings(page);
    // the browser refuses every write, as when the disk is full
    await page.evaluate(() => {
        const real = IDBDatabase.prototype.transaction;
        window.restoreWrites = () => (IDBDatabase.prototype.transaction = real);
        IDBDatabase.prototype.transaction = function (names, mode) {
            if (mode === 'readwrite') throw new DOMException('no space left', 'QuotaExceededError');
            return real.apply(this, arguments);
        };
    });
    await setSwitch(page, 'music', false);
    const notice = page.locator('#save-notice');
    await notice.waitFor({ state: 'visible', timeout: 10000 });
    assert.match(await notice.innerText(), /can't be saved/);
    assert.match(await page.evaluate(() => Module.tidepop.lastSyncError), /QuotaExceededError/);
    assert.notEqual((await storedWhere(page, () => true)).music, false);
    // small, at the bottom, leaving the game's screen free
    const box = await notice.boundingBox();
    assert.ok(box.height < 60 && box.y > kPhone916.height * 0.85, JSON.stringify(box));

    await page.evaluate(() => window.restoreWrites());
    await storedWhere(page, (v) => v.music === false, 20000);
    await notice.waitFor({ state: 'hidden', timeout: 5000 });
    assert.equal(await page.evaluate(() => Module.tidepop.lastSyncError), '');
    await context.close();
});

test('a page that cannot load the saves plays on first-run values but never writes them over the player\'s', async () => {
    const context = await phone(browser, kPhone916);
    const first = await context.newPage();
    await first.goto(server.url);
    await started(first);
    await openSettings(first);
    await setSwitch(first, 'music', false);
    await storedWhere(first, (v) => v.music === false);
    await first.close({ runBeforeUnload: true });

    const page = await context.newPage();
    // the storage fails while the page loads (the first try and its retry), and works again later
    await page.addInitScript(() => {
        const open = IDBFactory.prototype.open;
        let refusals = 2;
        IDBFactory.prototype.open = function () {
            if (refusals-- > 0) throw new DOMException('the storage is unavailable', 'InvalidStateError');
            return open.apply(this, arguments);
        };
    });
    await page.goto(server.url);
    await started(page);
    const notice = page.locator('#save-notice');
    await notice.waitFor({ state: 'visible', timeout: 10000 });
    assert.match(await notice.innerText(), /could not be loaded/);
    await openSettings(page);
    await setSwitch(page, 'sound', false);
    await page.evaluate(() => Module.tidepop.syncSaves());
    await page.waitForTimeout(1000);
    // read from a plain page of the site, which may open the storage
    const other = await context.newPage();
    await other.goto(server.url + 'manifest.webmanifest');
    assert.deepEqual(await storedWhere(other, () => true), { music: false, sound: true, vibration: true, showAds: true });
    await context.close();
});
