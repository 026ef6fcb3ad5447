// A game on the page: it starts from the menu and its figures show up in the windows, the page
// stays responsive while its loop runs, and a score entered in the hall of fame survives a
// reload of the page, kept in the browser's storage in the two files' own formats.
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';

import {GamePage, openSite, until, within} from './support/page.mjs';
import {figureIn, hallOfFameShown, menuShown, scoreABore, startGame, storedFiles} from './support/scene.mjs';

// The hall of fame's table of names and scores, which its backdrop never reaches.
const kTable = {left: 180, top: 145, right: 470, bottom: 410};

let site;
before(async () => { site = await openSite(); });
after(async () => { await site.close(); });

async function openMenu(context) {
  const game = await GamePage.open(context, site.url);
  await game.pictureUntil(menuShown, 10000, 'menu');
  return game;
}

function tableOf(picture) {
  const colours = [];
  for (let y = kTable.top; y <= kTable.bottom; ++y) {
    for (let x = kTable.left; x <= kTable.right; ++x) colours.push(picture.colour(x, y));
  }
  return colours;
}

// Shows the hall of fame from the menu and answers its table's pixels.
async function hallOfFame(game) {
  await game.click(200, 367);  // "LOS ZUNDIS"
  const picture = await game.pictureUntil(hallOfFameShown, 10000, 'hall of fame');
  return tableOf(picture);
}

// The runs of sound in the queued blocks, each as {rate, samples}, oldest first; blocks of
// silence are not queued, so a gap in their times is silence.
function soundRuns(blocks) {
  blocks.sort((a, b) => a.when - b.when);
  const runs = [];
  let end = -1;
  for (const block of blocks) {
    if (Math.round((block.when - end) * block.rate) !== 0) runs.push({rate: block.rate, samples: []});
    runs.at(-1).samples.push(...block.samples);
    end = block.when + block.samples.length / block.rate;
  }
  for (const run of runs) {
    const first = run.samples.findIndex(v => v !== 0);
    let last = run.samples.length - 1;
    while (run.samples[last] === 0) --last;
    run.samples = run.samples.slice(first, last + 1);
  }
  return runs;
}

// Where the wave crosses zero upward, in samples.
function risingEdges(samples) {
  const edges = [];
  for (let i = 1; i < samples.length; ++i) {
    if (samples[i - 1] < 0 && samples[i] >= 0) edges.push(i);
  }
  return edges;
}

describe('game', () => {
  test('starts from the menu, and figures show up in the windows', async () => {
    const context = await site.browser.newContext();
    const game = await openMenu(context);
    await startGame(game);
    const windows = new Set();
    await until(async () => {
      const figure = figureIn(await game.picture());
      if (figure) windows.add(`${figure.x},${figure.y}`);
      return windows.size >= 2;
    }, 15000, 'figures in two windows');
    await context.close();
  });

  test('plays the sweep before each figure through Web Audio, rising from 1000 to 1950 Hz', async () => {
    const context = await site.browser.newContext();
    // Keeps every block of sound that the page queues.
    await context.addInitScript(() => {
      window.karomBlocks = [];
      const start = AudioBufferSourceNode.prototype.start;
      AudioBufferSourceNode.prototype.start = function(when, ...rest) {
        window.karomBlocks.push({when, rate: this.buffer.sampleRate,
                                 samples: Array.from(this.buffer.getChannelData(0))});
        return start.call(this, when, ...rest);
      };
    });
    const game = await openMenu(context);
    await startGame(game);
    // The first sweep may have begun before the sound could start; the second is whole.
    const runs = await until(async () => {
      const blocks = await within(game.page.evaluate(() => window.karomBlocks), 5000, 'blocks');
      const found = soundRuns(blocks);
      return found.length >= 3 ? found : null;
    }, 15000, 'two sweeps');
    const sweep = runs[1];
    const rising = risingEdges(sweep.samples);
    const period = i => rising[i + 1] - rising[i];
    const hz = i => sweep.rate / period(i);
    assert.ok(sweep.samples.length >= 0.038 * sweep.rate, `${sweep.samples.length} samples`);
    assert.ok(Math.abs(hz(0) - 1000) < 60, `first tone ${hz(0)} Hz`);
    assert.ok(Math.abs(hz(rising.length - 2) - 1950) < 120, `last tone ${hz(rising.length - 2)} Hz`);
    const peak = Math.max(...sweep.samples.map(Math.abs));
    assert.ok(peak > 0.1 && peak < 0.3, `a moderate level (${peak})`);
    await context.close();
  });

  test('leaves the page answering its timers while the loop runs', async () => {
    const context = await site.browser.newContext();
    const game = await openMenu(context);
    await startGame(game);
    for (let i = 0; i < 20; ++i) {
      const answer = game.page.evaluate(n => new Promise(done => setTimeout(() => done(n), 5)), i);
      assert.equal(await within(answer, 2000, `timer ${i}`), i);
    }
    await context.close();
  });

  test('enters a score in the hall of fame, which survives a reload of the page', async () => {
    const context = await site.browser.newContext();
    const fresh = await hallOfFame(await openMenu(context));
    await context.close();

    const kept = await site.browser.newContext();
    let game = await openMenu(kept);
    await startGame(game);
    await scoreABore(game);
    await game.click(100, 10);  // "ESC-Salir": the score goes into the hall of fame
    await game.pictureUntil(hallOfFameShown, 10000, 'hall of fame');
    await game.page.keyboard.type('Karom');
    await game.press('Enter');
    await game.pictureUntil(menuShown, 10000, 'menu again');

    // The page keeps what the game saved within a moment.
    const stored = await storedFiles(game, 'Karom');
    assert.match(stored[0], /^[1-9][0-9]* (0 ){9}$/);
    assert.equal(stored[1], 'Karom ' + '---------- '.repeat(9));
    const before = await hallOfFame(game);
    assert.notDeepEqual(before, fresh, 'the new entry shows');

    await within(game.page.reload(), 10000, 'reload');
    game = new GamePage(game.page);
    await game.pictureUntil(menuShown, 10000, 'menu');
    assert.deepEqual(await hallOfFame(game), before);
    await kept.close();
  });
});
