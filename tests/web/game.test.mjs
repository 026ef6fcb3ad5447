// A game on the page: it starts from the menu and its figures show up in the windows, its sweeps
// sound whole and on time, the page says outside the picture while it stands paused, the page
// stays responsive while its loop runs, and a score entered in the hall of fame survives a
// reload of the page, kept in the browser's storage in the two files' own formats.
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';

import {GamePage, openSite, soundKept, until, within} from './support/page.mjs';
import {figureIn, hallOfFameShown, menuShown, openMenu, scoreABore, startGame, storedFiles}
  from './support/scene.mjs';

// The hall of fame's table of names and scores, which its backdrop never reaches.
const kTable = {left: 180, top: 145, right: 470, bottom: 410};

let site;
before(async () => { site = await openSite(); });
after(async () => { await site.close(); });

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

// The runs of sound in the worklet's output, each as {start, samples, stamp} (start: the frame
// of its first sample that sounds; stamp: the output's timestamp taken as it began), oldest
// first.
function soundRuns(blocks) {
  blocks.sort((a, b) => a.frame - b.frame);
  const runs = [];
  let end = -1;
  for (const block of blocks) {
    if (block.frame !== end) runs.push({start: block.frame, samples: [], stamp: block.stamp});
    runs.at(-1).samples.push(...block.samples);
    end = block.frame + block.samples.length;
  }
  for (const run of runs) {
    const first = run.samples.findIndex(v => v !== 0);
    let last = run.samples.length - 1;
    while (run.samples[last] === 0) --last;
    run.samples = run.samples.slice(first, last + 1);
    run.start += first;
  }
  return runs;
}

// Where the wave crosses zero upward, in frames from `from` to `to`.
function risingEdges(samples, from, to) {
  const edges = [];
  for (let i = Math.max(from, 1); i < to; ++i) {
    if (samples[i - 1] < 0 && samples[i] >= 0) edges.push(i);
  }
  return edges;
}

// How far the page's record of when a change was sent may stray from the time the program gave
// it: the page's clock counts in steps of 0.1 ms, and a busy machine may hold the page between.
const kSentSlack = 2;  // ms

// The page's audio suspended through the silence after this long at most (ms), the page's own
// delay and a margin.
const kQuiet = 3000 + 1000;

// A sweep as the worklet rendered it: tones of 1000 to 1950 Hz in steps of 50, each from the
// frame of its change to the next one's at its pitch, then silence from the frame of its end.
// Answers how many ms after their time its changes are heard, by the output's timestamps: the
// same for every change of it. A first tone that waited for the audio to wake up went out with
// the changes made meanwhile, all at one moment: `madeAt` is its own time, theirs is not seen.
function checkSweep(run, changes, rate, madeAt = null) {
  const first = changes.findIndex(c => c.frame === run.start);
  assert.ok(first >= 0, `the sound starts at the frame of a change (${run.start})`);
  const tones = changes.slice(first, first + 21);
  assert.deepEqual(tones.map(c => c.hz),
                   [...Array.from({length: 20}, (_, i) => 1000 + 50 * i), 0]);
  const end = run.start + run.samples.length;
  assert.ok(Math.abs(tones[20].frame - end) <= 1, `sound until ${end}, silence from ${tones[20].frame}`);
  const heardAt = frame => run.stamp.performanceTime + (frame / rate - run.stamp.contextTime) * 1000;
  const sentWithFirst = madeAt === null ? 1 : tones.findIndex(c => c.at - tones[0].at > 0.5);
  const delay = heardAt(tones[0].frame) - (madeAt ?? tones[0].at);
  for (const change of tones.slice(sentWithFirst)) {
    const own = heardAt(change.frame) - change.at;
    assert.ok(Math.abs(own - delay) <= kSentSlack,
              `${change.hz} Hz heard ${own} ms after its time, the first tone ${delay}`);
  }
  for (let i = 0; i < 20; ++i) {
    const edges = risingEdges(run.samples, tones[i].frame - run.start, tones[i + 1].frame - run.start);
    for (let k = 1; k < edges.length; ++k) {
      const period = edges[k] - edges[k - 1];
      assert.ok(Math.abs(period - rate / tones[i].hz) <= 1, `tone ${i}: a period of ${period} frames`);
    }
  }
  const peak = Math.max(...run.samples.map(Math.abs));
  assert.ok(peak > 0.1 && peak < 0.3, `a moderate level (${peak})`);
  return delay;
}

describe('game', () => {
  test('starts from the menu, and figures show up in the windows', async () => {
    const context = await site.browser.newContext();
    const game = await openMenu(context, site.url);
    await startGame(game);
    const windows = new Set();
    await until(async () => {
      const figure = figureIn(await game.picture());
      if (figure) windows.add(`${figure.x},${figure.y}`);
      return windows.size >= 2;
    }, 15000, 'figures in two windows');
    await context.close();
  });

  test('plays the sweep before each figure, each tone its time to the frame, after a long silence too',
       async () => {
    const context = await site.browser.newContext();
    await soundKept(context);
    const game = await openMenu(context, site.url);
    await startGame(game);
    const sound = () => within(game.page.evaluate(() => ({
      rate: window.karomRate, changes: window.karomChanges, runs: window.karomBlocks,
      resumes: window.karomResumes, state: window.karomAudio.state,
    })), 5000, 'sound');
    const runsUntil = (count, what) => until(async () => {
      const found = await sound();
      found.runs = soundRuns(found.runs);
      return found.runs.length >= count ? found : null;
    }, 15000, what);
    // The first sweep may have begun before the sound could start; the second is whole.
    await runsUntil(3, 'two sweeps');
    // A long silence: the game paused for a while, the audio suspended meanwhile.
    await game.press('p');
    await new Promise(done => setTimeout(done, 200));
    const paused = (await runsUntil(3, 'sound')).runs.length;
    await until(async () => (await sound()).state === 'suspended', kQuiet, 'the audio suspended');
    const {resumes} = await sound();
    await new Promise(done => setTimeout(done, 1000));
    assert.equal((await sound()).state, 'suspended', 'the audio stays suspended through the silence');
    await game.press('p');
    // Once the next one has begun, the sweep after the pause is whole. Its first tone woke the
    // audio up: that is its time.
    const {rate, changes, runs, resumes: resumesNow} = await runsUntil(paused + 2, 'two sweeps after the pause');
    const delay = checkSweep(runs[1], changes, rate);
    const afterSilence = runs[paused];
    const before = runs[paused - 1];
    // The audio's frames stood still through part of the silence.
    const silence = afterSilence.stamp.performanceTime - before.stamp.performanceTime -
                    (afterSilence.stamp.contextTime - before.stamp.contextTime) * 1000;
    assert.ok(silence > 1000, `the audio stood still ${silence} ms of the silence`);
    assert.equal(resumesNow.length, resumes.length + 1, 'the audio resumed once, by the tone');
    // The first tone after the silence is heard as long after its time as the tones before it.
    const woke = checkSweep(afterSilence, changes, rate, resumesNow.at(-1));
    assert.ok(Math.abs(woke - delay) <= kSentSlack, `heard ${woke} ms after its time, before ${delay}`);
    await context.close();
  });

  test('says outside the picture, in the title and the status line, while it stands paused by P',
       async () => {
    const context = await site.browser.newContext();
    const game = await openMenu(context, site.url);
    await startGame(game);
    const said = async () => within(game.page.evaluate(() => [
      document.title, document.querySelector('[role="status"]').textContent,
    ]), 5000, 'title and status');
    const kGoingOn = ['Karom Zundi', ''];
    assert.deepEqual(await said(), kGoingOn);
    await game.press('p');
    const kPaused = ['Karom Zundi - en pausa (P para seguir)', 'En pausa (P para seguir)'];
    await until(async () => JSON.stringify(await said()) === JSON.stringify(kPaused), 5000,
                'the pause said');
    await game.press('p');
    await until(async () => JSON.stringify(await said()) === JSON.stringify(kGoingOn), 5000,
                'the game going on');
    await context.close();
  });

  test('leaves the page answering its timers while the loop runs', async () => {
    const context = await site.browser.newContext();
    const game = await openMenu(context, site.url);
    await startGame(game);
    for (let i = 0; i < 20; ++i) {
      const answer = game.page.evaluate(n => new Promise(done => setTimeout(() => done(n), 5)), i);
      assert.equal(await within(answer, 2000, `timer ${i}`), i);
    }
    await context.close();
  });

  test('enters a score in the hall of fame, which survives a reload of the page', async () => {
    const context = await site.browser.newContext();
    const fresh = await hallOfFame(await openMenu(context, site.url));
    await context.close();

    const kept = await site.browser.newContext();
    let game = await openMenu(kept, site.url);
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
