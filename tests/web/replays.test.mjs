// Replays on the page: a native recording watched on the page runs to its end at 8 times its
// speed with nothing saved, and Escape ends it.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {dirname, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import {after, before, describe, test} from 'node:test';

import {GamePage, openSite, until, within} from './support/page.mjs';
import {gameShown, hallOfFameShown, keptFiles, menuShown} from './support/scene.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const kRecorded = resolve(here, '../replays/novato_with_a_name');

let site;
before(async () => { site = await openSite(); });
after(async () => { await site.close(); });

describe('replays', () => {
  test('a native recording is watched on the page to its end, nothing saved', async () => {
    const context = await site.browser.newContext();
    const game = await GamePage.open(context, site.url, {width: 1000, height: 500});
    await game.pictureUntil(menuShown, 10000, 'menu');
    const filesBefore = await keptFiles(game);
    const text = String.fromCharCode(...readFileSync(kRecorded + '.kzr'));
    await Promise.all([game.page.waitForEvent('load'),
                       game.page.evaluate(bytes => window.karomWatch(bytes), text)]);
    await game.pictureUntil(gameShown, 15000, 'the replay\'s game');
    assert.equal(await within(game.page.evaluate(() => document.getElementById('replays').textContent),
                            5000, 'the control'), 'Volver al juego');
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
