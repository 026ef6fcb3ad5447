// The cost of idling on the page, for docs/performance.md: the share of the main thread that
// Chromium counts busy (its TaskDuration) over 20 s in the menu and over 20 s of a game with no
// input, three fresh pages each.
// Run after scripts/web-build: node tests/web/bench/idle.mjs
import {GamePage, openSite, until} from '../support/page.mjs';

const kSeconds = 20;
const kRuns = 3;
const pause = ms => new Promise(done => setTimeout(done, ms));

// Busy share of the main thread over kSeconds, in the menu or, after a click on "JUGAR", in a
// game.
async function busyShare(browser, url, inGame) {
  const context = await browser.newContext();
  const game = await GamePage.open(context, url);
  await until(() => game.page.evaluate(() => window.karomEnded === undefined), 10000, 'page');
  await pause(1000);
  if (inGame) {
    await game.click(200, 327);  // "JUGAR"
    await game.pointTo(600, 470);  // out of the way, still over the picture
  }
  await pause(2000);
  const cdp = await context.newCDPSession(game.page);
  await cdp.send('Performance.enable');
  const busy = async () => {
    const {metrics} = await cdp.send('Performance.getMetrics');
    const get = name => metrics.find(m => m.name === name).value;
    return {task: get('TaskDuration'), at: get('Timestamp')};
  };
  const start = await busy();
  await pause(kSeconds * 1000);
  const end = await busy();
  await context.close();
  return (end.task - start.task) / (end.at - start.at);
}

const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const {browser, url, close} = await openSite();
try {
  for (const [scene, inGame] of [['menu', false], ['game, no input', true]]) {
    const shares = [];
    for (let i = 0; i < kRuns; ++i) shares.push(await busyShare(browser, url, inGame));
    console.log(`main thread busy, ${scene}, over ${kSeconds} s: median`,
                `${(100 * median(shares)).toFixed(2)} % of`,
                shares.map(s => (100 * s).toFixed(2)).join(', '));
  }
} finally {
  await close();
}
