// Replays on the page: a game played by touch on a phone is kept and verifies with the native
// verifier to the score and name seen; a native recording watched on the page runs to its end at
// 8 times its speed with nothing saved, and Escape ends it.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import {after, before, describe, test} from 'node:test';

import {openSite, openTouchContext, until, within} from './support/page.mjs';
import {enterScore, gameShown, hallOfFameShown, keptFiles, openMenu, storedFiles}
  from './support/scene.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const kBuild = process.env.KAROM_BUILD ?? resolve(here, '../../build');
const kRecorded = resolve(here, '../replays/novato_with_a_name');

let site;
before(async () => { site = await openSite(); });
after(async () => { await site.close(); });

// What the native verifier says of `bytes`.
function verified(bytes) {
  const room = mkdtempSync(join(tmpdir(), 'karomzun-replay-'));
  try {
    writeFileSync(join(room, 'game.kzr'), bytes);
    return execFileSync(join(kBuild, 'karomzun-verify'), [join(room, 'game.kzr')]).toString();
  } finally {
    rmSync(room, {recursive: true, force: true});
  }
}

function bytesOf(text) { return Buffer.from(Array.from(text, c => c.charCodeAt(0))); }

async function controls(game) {
  return within(game.page.evaluate(() => Array.from(document.querySelectorAll('#replays button'),
                                                    b => b.textContent)), 5000, 'the controls');
}

describe('replays', () => {
  test('a game played by touch is kept and verifies natively to what was seen', async () => {
    const context = await openTouchContext(site.browser);
    const game = await openMenu(context, site.url, {width: 844, height: 390});
    await enterScore(game, 'Ana', 'tap');
    const [scores] = await storedFiles(game, 'Ana');
    const score = scores.split(' ')[0];
    const last = await within(game.page.evaluate(() =>
        JSON.parse(localStorage.getItem('karomzun-replay-last'))), 5000, 'the kept replay');
    assert.deepEqual([last.name, String(last.score)], ['Ana', score]);
    assert.match(verified(bytesOf(last.bytes)),
                 new RegExp(`^level: 15\nscore: ${score}\nname: Ana\nframes: [0-9a-f]{16}\n$`));
    assert.deepEqual(await controls(game), ['Ver mi \u00faltima partida', `Ver: Ana (${score})`]);
    assert.deepEqual(game.errors, []);
    await context.close();
  });

  test('a native recording is watched on the page to its end, nothing saved', async () => {
    const context = await site.browser.newContext();
    const game = await openMenu(context, site.url, {width: 1000, height: 500});
    const filesBefore = await keptFiles(game);
    const text = String.fromCharCode(...readFileSync(kRecorded + '.kzr'));
    await Promise.all([game.page.waitForEvent('load'),
                       game.page.evaluate(bytes => window.karomWatch(bytes), text)]);
    await game.pictureUntil(gameShown, 15000, 'the replay\'s game');
    assert.deepEqual(await controls(game), ['Volver al juego']);
    await game.press('8');
    await game.pictureUntil(hallOfFameShown, 30000, 'the replay\'s hall of fame');
    assert.equal(await game.ended(), null, 'the last picture stays');
    await game.press('Escape');
    assert.equal(await until(async () => (await game.ended()) !== null, 5000, 'end'), true);
    assert.equal(await game.ended(), 0);
    assert.deepEqual(await keptFiles(game), filesBefore);
    assert.deepEqual(game.errors, []);
    await context.close();
  });
});
