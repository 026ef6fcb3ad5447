// The browser host on its own: the picture on the canvas at whole scales, the pointer in picture
// pixels, keys reaching the program, sound starting on the first key, and a page that stays
// responsive while the program polls.
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';

import {GamePage, openSite, until, within} from './support/page.mjs';

const kBlack = 0;
const kWhite = 15;
const kArrowBody = 58;  // white pixels of the arrow

let site;
before(async () => { site = await openSite(); });
after(async () => { await site.close(); });

// A fresh context each time: storage of its own.
async function openGame(size) {
  return GamePage.open(await site.browser.newContext(), site.url, size);
}

// The arrow with its tip on picture pixel (x, y): black tip, white body below it.
function arrowAt(picture, x, y) {
  return picture.colour(x, y) === kBlack && picture.colour(x + 1, y + 2) === kWhite &&
         picture.colour(x + 1, y + 9) === kWhite && picture.colour(x + 8, y + 9) === kWhite;
}

describe('picture', () => {
  const cases = [
    {scale: 1, size: {width: 640, height: 480}},
    {scale: 2, size: {width: 1400, height: 1000}},
    {scale: 3, size: {width: 2000, height: 1500}},
  ];
  for (const {scale, size} of cases) {
    test(`fills the canvas at scale ${scale}, pixels sharp, the pointer at the centre`, async () => {
      const game = await openGame(size);
      const picture = await game.pictureUntil(p => arrowAt(p, 320, 240), 10000, 'pointer');
      assert.equal(picture.png.width, 640 * scale);
      assert.equal(picture.png.height, 480 * scale);
      for (let dy = 0; dy < scale; ++dy) {
        for (let dx = 0; dx < scale; ++dx) {
          assert.equal(picture.png.rgb(321 * scale + dx, 242 * scale + dy), 0xFFFFFF);
          assert.equal(picture.png.rgb(320 * scale + dx, 242 * scale + dy), 0x000000);
        }
      }
      assert.equal(picture.count(kWhite, 0, 0, 639, 479), kArrowBody);
      assert.equal(picture.count(kBlack, 0, 0, 639, 479), 640 * 480 - kArrowBody);
      await game.page.context().close();
    });
  }
});

describe('pointer', () => {
  const cases = [
    {scale: 1, size: {width: 640, height: 480}, to: [[100, 50], [0, 0], [627, 460]]},
    {scale: 2, size: {width: 1400, height: 1000}, to: [[100, 50], [17, 401], [600, 3]]},
  ];
  for (const {scale, size, to} of cases) {
    test(`stands on the picture pixel under the page's pointer at scale ${scale}`, async () => {
      const game = await openGame(size);
      await game.pictureUntil(p => arrowAt(p, 320, 240), 10000, 'first picture');
      for (const [x, y] of to) {
        await game.pointTo(x, y);
        await game.pictureUntil(p => arrowAt(p, x, y), 10000, `arrow at ${x},${y}`);
      }
      await game.page.context().close();
    });
  }

  test('outside the canvas is held at the edge of the picture', async () => {
    const game = await openGame({width: 1400, height: 1000});
    await game.pictureUntil(p => arrowAt(p, 320, 240), 10000, 'first picture');
    const box = await game.page.locator('#picture').boundingBox();
    await game.page.mouse.move(box.x - 20, box.y + 100.5 * 2);
    await game.pictureUntil(p => arrowAt(p, 0, 100), 10000, 'arrow at the left edge');
    await game.page.context().close();
  });
});

describe('keys and page', () => {
  test('ESC reaches the program, which ends with status 0', async () => {
    const game = await openGame();
    await game.pictureUntil(p => arrowAt(p, 320, 240), 10000, 'first picture');
    assert.equal(await game.ended(), null);
    await game.press('x');
    await game.press('Enter');
    assert.equal(await game.ended(), null, 'other keys are read and passed over');
    await game.press('Escape');
    assert.equal(await until(async () => (await game.ended()) !== null, 5000, 'end'), true);
    assert.equal(await game.ended(), 0);
    await game.page.context().close();
  });

  test('answers its timers and scripts while the program polls', async () => {
    const game = await openGame();
    await game.pictureUntil(p => arrowAt(p, 320, 240), 10000, 'first picture');
    for (let i = 0; i < 20; ++i) {
      const answer = game.page.evaluate(() => new Promise(done => setTimeout(() => done('tick'), 5)));
      assert.equal(await within(answer, 2000, `timer ${i}`), 'tick');
    }
    assert.equal(await game.ended(), null, 'the program still runs');
    await game.page.context().close();
  });

  test('starts the sound on the first key, as browsers require', async () => {
    const context = await site.browser.newContext();
    // Keeps every audio context that the page makes, to look at its state.
    await context.addInitScript(() => {
      const Original = window.AudioContext;
      window.karomAudioContexts = [];
      window.AudioContext = class extends Original {
        constructor(...args) {
          super(...args);
          window.karomAudioContexts.push(this);
        }
      };
    });
    const game = await GamePage.open(context, site.url);
    await game.pictureUntil(p => arrowAt(p, 320, 240), 10000, 'first picture');
    const states = () => within(game.page.evaluate(() => window.karomAudioContexts.map(c => c.state)),
                                5000, 'audio state');
    assert.deepEqual(await states(), []);
    await game.press('x');
    await until(async () => (await states()).join() === 'running', 5000, 'audio running');
    await context.close();
  });
});
