// The game's main menu on the page: drawn where its tables put it, the level cycled by Enter,
// and clicks and taps reaching the exact picture pixel at every size of the picture.
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';

import {GamePage, openSite, openTouchContext} from './support/page.mjs';

const kBlue = 1;
const kGreen = 2;
const kRed = 4;
const kMagenta = 13;
const kYellow = 14;
const kBlack = 0;
// The levels in the order the menu cycles them, by the colour of their label.
const kLevelColours = [kGreen, kYellow, kMagenta, kRed];

let site;
before(async () => { site = await openSite(); });
after(async () => { await site.close(); });

async function openGame(size) {
  return GamePage.open(await site.browser.newContext(), site.url, size);
}

// The level's label: colour `c` in the label area (370..590, 270..302), nothing but black around.
function labelIn(picture, c) {
  const drawn = picture.count(c, 370, 270, 590, 302);
  const black = picture.count(kBlack, 370, 270, 590, 302);
  return drawn > 40 && drawn + black === 221 * 33;
}

describe('main menu', () => {
  for (const size of [{width: 640, height: 480}, {width: 1400, height: 1000}]) {
    test(`stands where the tables put it (page ${size.width}x${size.height})`, async () => {
      const game = await openGame(size);
      const picture = await game.pictureUntil(p => labelIn(p, kGreen), 10000, '"Novato"');
      assert.equal(picture.count(kBlue, 0, 265, 639, 268), 640 * 4, 'the blue bar');
      assert.equal(picture.count(kBlack, 0, 269, 639, 269) > 600, true, 'black below the bar');
      assert.equal(picture.colour(260, 30), 8, 'the building front');
      assert.equal(picture.colour(300, 60), 7, 'the upper door');
      assert.equal(picture.count(kYellow, 5, 270, 40, 320) > 20, true, 'the yellow "K"');
      assert.equal(picture.count(15, 210, 310, 300, 345) > 40, true, '"JUGAR" in white');
      await game.page.context().close();
    });
  }

  test('Enter on the difficulty row cycles the four levels', async () => {
    const game = await openGame();
    await game.pictureUntil(p => labelIn(p, kGreen), 10000, '"Novato"');
    for (let i = 1; i <= kLevelColours.length; ++i) {
      const colour = kLevelColours[i % kLevelColours.length];
      await game.press('Enter');
      await game.pictureUntil(p => labelIn(p, colour), 5000, `level ${i} in colour ${colour}`);
    }
    await game.page.context().close();
  });

  // Clicks or taps just outside the difficulty row's box (its bounds excluded) change nothing;
  // those just inside change the level once each.
  const pages = [
    {size: {width: 640, height: 480}, way: 'click'},
    {size: {width: 1400, height: 1000}, way: 'click'},
    {size: {width: 2000, height: 1500}, way: 'click'},
    {size: {width: 800, height: 450}, way: 'click'},
    {size: {width: 800, height: 450}, way: 'tap', ratio: 1},
    {size: {width: 390, height: 844}, way: 'tap', ratio: 3},
    {size: {width: 844, height: 390}, way: 'tap', ratio: 3},
  ];
  for (const {size, way, ratio} of pages) {
    const page = `page ${size.width}x${size.height}${ratio ? ` at ratio ${ratio}` : ''}`;
    test(`a ${way} reaches its picture pixel (${page})`, async () => {
      const context = way === 'tap' ? await openTouchContext(site.browser, ratio)
                                    : await site.browser.newContext();
      const game = await GamePage.open(context, site.url, size);
      await game.pictureUntil(p => labelIn(p, kGreen), 10000, '"Novato"');
      const clicks = [
        {outside: [170, 290], inside: [171, 271], then: kYellow},
        {outside: [200, 270], inside: [349, 304], then: kMagenta},
        {outside: [350, 300], inside: [200, 304], then: kRed},
        {outside: [260, 305], inside: [349, 271], then: kGreen},
      ];
      for (const {outside, inside, then} of clicks) {
        await game[way](...outside);
        await game[way](...inside);
        await game.pictureUntil(p => labelIn(p, then), 5000,
                                `after ${outside} and ${inside}, colour ${then}`);
      }
      await game.page.context().close();
    });
  }
});
