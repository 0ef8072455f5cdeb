// Linked into the game's JavaScript after pre.js and before saves.js (--pre-js): links to finished
// games. See docs/sharing.md, "In the browser".
//
// A link is SITE#g1.DATA: SITE is this page's address (origin and path), DATA the game's recording
// (bytes the game makes and checks; the page reads only the game's mode in them) as raw deflate in base64url
// without padding. Being the fragment, it never reaches a server.
//
// Opening one: a fragment that starts with "#g" is read before main() runs. With the "g1." prefix, at
// most 65536 characters, base64url, and inflating to at most 1 MiB, its bytes go to
// /tmp/shared-game.bin and the program starts with --replay-payload on them: the viewer, which plays
// on scratch saves. Such a page takes no tab lock and never opens IndexedDB (saves.js waits on
// sharedGame to know), so it plays beside a tab in play. Any other such fragment gets a note with the
// reason, is taken off the address and the normal game starts. A link pasted into the address bar of
// an open page reloads it.
//
// Module.shareGame(bytes, title)  the game's Share button (engine/backend/web/WebWindow.cpp): makes
//     the link and shares it through the Web Share API, with a picture of the game's screen when the
//     browser can share files, else without; with no Web Share (or one that refuses), copies it to the
//     clipboard. A note says which happened; a share the player cancels is no error. Resolves with
//     'shared-picture', 'shared', 'copied', 'cancelled' or 'failed'.
// A daily or challenge game's link (the payload's mode, after the game's hash: the one field the page
// reads in it, walking past the others) offers two things before main() runs: Watch (the viewer, as above) and Play (the same rows from
// the standard stock: the bytes go to /tmp/challenge-game.bin and the program starts with
// --challenge-payload on them, on the player's own saves, since the shells it earns are kept).
//
// Module.leaveReplay()  the viewer's way out: this page again, without the fragment.
// Module.tidepop gains:
//   sharedGame   a promise: true once this page is to view a shared game, false when it is not
//   linkMode     the opened link's game: {kind: 'ordinary' | 'daily' | 'challenge', day}, or null
//   linkChoice   'watch' or 'play' once the player chose (a plain game's link: 'watch' at once)
(function () {
    var api = Module.tidepop;
    var FILE = '/tmp/shared-game.bin';
    var CHALLENGE_FILE = '/tmp/challenge-game.bin';
    var MAGIC = 'TpGm';
    var PREFIX = 'g1.';
    var MAX_FRAGMENT = 65536; // characters after '#'
    var MAX_PAYLOAD = 1 << 20; // bytes, inflated
    var PICTURE_WAIT_MS = 1000; // for the next frame to be drawn; a hidden page draws none
    var NOTES = {
        'shared-picture': 'Game shared, with its picture',
        shared: 'Game shared',
        copied: 'Link copied',
    };
    // The game says these itself on the panel the player shared from, when that panel is still there
    // (Module.tidepopShareFinished, engine/backend/web/WebWindow.cpp): clear of the game's band, and gone
    // with the panel. Only when it cannot does the page's own note show.
    var GAME_NOTES = { 'shared-picture': 1, shared: 2, copied: 3 };

    function note(text) {
        console.log('tidepop: ' + text);
        if (Module.showNote) Module.showNote(text);
    }

    function site() {
        return location.origin + location.pathname;
    }

    function Refusal(text) {
        this.message = text;
    }
    function damaged(why) {
        return new Refusal('This game link is damaged (' + why + '), so the game starts as usual.');
    }

    function toBase64url(bytes) {
        var s = '';
        for (var i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        return btoa(s).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
    }
    // null when `text` is not base64url without padding
    function fromBase64url(text) {
        if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) return null;
        var s = atob(text.replace(/-/g, '+').replace(/_/g, '/') + '==='.slice((text.length + 3) % 4));
        var out = new Uint8Array(s.length);
        for (var i = 0; i < s.length; ++i) out[i] = s.charCodeAt(i);
        return out;
    }

    // Inflates raw deflate, stopping as soon as more than `cap` bytes come out.
    function inflate(bytes, cap) {
        var reader = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw')).getReader();
        var parts = [];
        var size = 0;
        function next() {
            return reader.read().then(
                function (r) {
                    if (r.done) {
                        var out = new Uint8Array(size);
                        var at = 0;
                        parts.forEach(function (p) {
                            out.set(p, at);
                            at += p.length;
                        });
                        return out;
                    }
                    size += r.value.length;
                    if (size > cap) {
                        reader.cancel().catch(function () {});
                        throw damaged('it holds more than ' + cap / 1048576 + ' MiB');
                    }
                    parts.push(r.value);
                    return next();
                },
                function () {
                    throw damaged('not deflate data');
                },
            );
        }
        return next();
    }

    // The payload of the fragment `text` (without '#'), or a Refusal.
    function open(text) {
        if (text.slice(0, PREFIX.length) !== PREFIX)
            return Promise.reject(new Refusal('This link was made by another version of Tidepop, so the game starts as usual.'));
        if (text.length > MAX_FRAGMENT)
            return Promise.reject(new Refusal('This game link is too long (' + text.length + ' characters, at most ' + MAX_FRAGMENT + '), so the game starts as usual.'));
        if (typeof DecompressionStream === 'undefined')
            return Promise.reject(new Refusal('This browser cannot open game links (it has no DecompressionStream).'));
        var bytes = fromBase64url(text.slice(PREFIX.length));
        if (!bytes) return Promise.reject(damaged('not base64url'));
        return inflate(bytes, MAX_PAYLOAD);
    }

    // The game's mode, {kind, day}: ordinary games end at their hash, the others' kind byte and day
    // follow it (docs/sharing.md). null where the bytes do not parse (the viewer then says why). The
    // fields before are only skipped: the program checks every one of them.
    function modeOf(bytes) {
        var at = 0;
        function varint() {
            var n = 0;
            for (var scale = 1, i = 0; i < 10; ++i, scale *= 128) {
                if (at >= bytes.length) throw new Error('cut short');
                var b = bytes[at++];
                n += (b & 0x7f) * scale;
                if (b < 0x80) return n;
            }
            throw new Error('a varint too long');
        }
        function skip(n) {
            if ((at += n) > bytes.length) throw new Error('cut short');
        }
        function varints(n) {
            for (var i = 0; i < n; ++i) varint();
        }
        try {
            if (String.fromCharCode(bytes[0], bytes[1], bytes[2], bytes[3]) !== MAGIC) return null;
            skip(4);
            varint(); // the rules version
            skip(64); // the four generators
            varints(3); // the clock
            var screen = function () {
                varints(2 + 5);
            };
            screen();
            varints(1 + 10); // the banner, the values
            varints(varint()); // unlocked backgrounds
            skip(1); // switches
            for (var held = varint(); held > 0; --held) {
                skip(1);
                varints(2);
            }
            for (var events = varint(); events > 0; --events) {
                varint();
                if (at >= bytes.length) throw new Error('cut short');
                var kind = bytes[at++] & 7;
                if (kind === 6) screen();
                else if (kind !== 4 && kind !== 5) varints(2);
            }
            varints(2); // the length, the score
            skip(8); // the hash
            if (at + 8 === bytes.length) return { kind: 'ordinary', day: 0 };
            var mode = bytes[at++];
            var day = varint();
            var kinds = ['ordinary', 'daily', 'challenge'];
            return kinds[mode] ? { kind: kinds[mode], day: day } : null;
        } catch (e) {
            return null;
        }
    }

    // Watch or Play, asked over the loading screen; resolves with the choice.
    function choose(mode) {
        return new Promise(function (resolve) {
            if (typeof document === 'undefined') return resolve('watch');
            var box = document.createElement('div');
            box.id = 'link-choice';
            box.setAttribute('role', 'dialog');
            box.setAttribute('aria-labelledby', 'link-choice-title');
            var title = document.createElement('h2');
            title.id = 'link-choice-title';
            title.textContent = mode.kind === 'daily' ? 'Daily game ' + mode.day : 'A challenge';
            var line = document.createElement('p');
            line.textContent =
                mode.kind === 'daily'
                    ? 'Watch this daily game, or play the same rows yourself.'
                    : 'Watch the games of this challenge, or play the same rows and answer it.';
            box.appendChild(title);
            box.appendChild(line);
            [
                ['watch', 'Watch'],
                ['play', 'Play'],
            ].forEach(function (b) {
                var button = document.createElement('button');
                button.type = 'button';
                button.id = 'link-' + b[0];
                button.textContent = b[1];
                button.addEventListener('click', function () {
                    box.remove();
                    document.body.classList.remove('link-choice');
                    resolve(b[0]);
                });
                box.appendChild(button);
            });
            document.body.appendChild(box);
            document.body.classList.add('link-choice');
            box.querySelector('#link-play').focus();
        });
    }

    var args = Module['arguments'] || (Module['arguments'] = []);
    var hash = typeof location !== 'undefined' ? location.hash : '';
    var payload = null;
    api.linkMode = null;
    api.linkChoice = null;
    if (hash.slice(0, 2) === '#g') {
        api.sharedGame = open(hash.slice(1))
            .then(function (bytes) {
                payload = bytes;
                api.linkMode = modeOf(bytes);
                var offers = api.linkMode && api.linkMode.kind !== 'ordinary';
                return offers ? choose(api.linkMode) : 'watch';
            })
            .then(
                function (choice) {
                    api.linkChoice = choice;
                    return choice === 'watch';
                },
                function (e) {
                    note(e instanceof Refusal ? e.message : 'This game link could not be opened (' + e + '), so the game starts as usual.');
                    history.replaceState(history.state, '', site() + location.search);
                    return false;
                },
            );
        // The file and the option before main(); main waits for them (and for the player's choice).
        Module['preRun'] = [].concat(Module['preRun'] || [], function () {
            addRunDependency('shared-game');
            api.sharedGame.then(function (viewing) {
                if (viewing) {
                    FS.writeFile(FILE, payload);
                    args.push('--replay-payload', FILE);
                } else if (api.linkChoice === 'play') {
                    FS.writeFile(CHALLENGE_FILE, payload);
                    args.push('--challenge-payload', CHALLENGE_FILE);
                    // the player pressed Play already: the game itself, not the menu first (the
                    // autoplayer presses the menu's Play on its own)
                    if (args.indexOf('--scene') < 0 && args.indexOf('--bot') < 0) args.push('--scene', '1');
                }
                removeRunDependency('shared-game');
            });
        });
    } else {
        api.sharedGame = Promise.resolve(false);
    }
    if (typeof window !== 'undefined')
        window.addEventListener('hashchange', function () {
            if (location.hash.slice(0, 2) === '#g') location.reload();
        });

    function deflate(bytes) {
        return new Response(new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate-raw'))).arrayBuffer().then(function (b) {
            return new Uint8Array(b);
        });
    }

    // The canvas right after the next frame is drawn (its buffer is whole only then), as a PNG file;
    // null when there is none in time.
    function picture() {
        return new Promise(function (resolve) {
            var canvas = Module.canvas;
            if (!canvas || !canvas.toBlob || typeof File === 'undefined') return resolve(null);
            var timer = setTimeout(function () {
                resolve(null);
            }, PICTURE_WAIT_MS);
            (api.afterFrame = api.afterFrame || []).push(function () {
                clearTimeout(timer); // the picture is taken now; encoding it takes a while longer
                canvas.toBlob(function (blob) {
                    resolve(blob ? new File([blob], 'tidepop.png', { type: 'image/png' }) : null);
                }, 'image/png');
            });
        });
    }

    function copy(url) {
        if (!navigator.clipboard || !navigator.clipboard.writeText) return Promise.reject(new Error('no clipboard'));
        return navigator.clipboard.writeText(url).then(function () {
            return 'copied';
        });
    }

    Module.shareGame = function (bytes, title) {
        return Promise.all([deflate(bytes), picture()])
            .then(function (made) {
                var url = site() + '#' + PREFIX + toBase64url(made[0]);
                var file = made[1];
                if (!navigator.share) return copy(url);
                var data = { title: title, text: title, url: url };
                var withPicture = !!(file && navigator.canShare && navigator.canShare({ files: [file] }));
                if (withPicture) data.files = [file];
                return navigator.share(data).then(
                    function () {
                        return withPicture ? 'shared-picture' : 'shared';
                    },
                    function (e) {
                        if (e && e.name === 'AbortError') return 'cancelled';
                        return copy(url); // refused (a policy, no gesture left): the link still reaches the player
                    },
                );
            })
            .then(
                function (outcome) {
                    var told = Module.tidepopShareFinished && Module.tidepopShareFinished(GAME_NOTES[outcome] || 0);
                    if (NOTES[outcome] && !told) note(NOTES[outcome]);
                    return outcome;
                },
                function (e) {
                    note('The game could not be shared (' + (e && e.message ? e.message : e) + ').');
                    return 'failed';
                },
            );
    };

    Module.leaveReplay = function () {
        location.replace(site() + location.search);
    };
})();
