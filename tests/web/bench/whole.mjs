// The whole browser's cost of the page beside the window's, for docs/performance.md: CPU share of
// every Chromium process together (browser, renderer, GPU, utility: DevTools'
// SystemInfo.getProcessInfo) and of the window's game with its X server, measured over the same
// seconds in one run, in the menu (before any click, and after one, which starts the page's
// audio), in a game with no input, in a game paused by P and in a game with the pointer moving
// at 120 Hz; the page in a 1280x800 desktop window and on a phone. Also the page's main thread
// (Chromium's TaskDuration) and how often it woke (its tasks that ran the program), and beside
// them Firefox's whole cost (every process of it, from /proc) with the page in a 1280x800 window.
// With KAROM_WEB_BEFORE naming another built site (an earlier build), that site is measured too,
// in a Chromium of its own, over the same seconds.
// Run after scripts/web-build and a build of the window's game and bench/pointer_mover:
//   (cd tests/web && npm ci) && (cd tests/web/bench && npm ci)
//   node tests/web/bench/whole.mjs build/karomzun data/historia.txt build/bench/pointer_mover \
//     [SECONDS [SCENE,...]]      # scenes: menu, clicked, game, paused, pointer
import {execFileSync, spawn} from 'node:child_process';
import {copyFileSync, mkdtempSync, readFileSync, readdirSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, resolve} from 'node:path';

import {devices} from 'playwright-core';
import puppeteer from 'puppeteer-core';

import {GamePage, openSite, until} from '../support/page.mjs';

const [gamePath, storyPath, moverPath] = process.argv.slice(2, 5).map(p => resolve(p));
const kSeconds = Number(process.argv[5] ?? 20);
const kSceneNames = {
  menu: 'menu', clicked: 'menu after a click', game: 'game, no input', paused: 'game paused',
  pointer: 'game, pointer at 120 Hz',
};
const kScenes = process.argv[6] ? process.argv[6].split(',') : Object.keys(kSceneNames);
const kWarmUp = 3000;
const kMoveHz = 120;
const kClockTicks = Number(execFileSync('getconf', ['CLK_TCK'], {encoding: 'utf8'}));
const pause = ms => new Promise(done => setTimeout(done, ms));

// Seconds of CPU that process `pid` has used so far, all its threads.
function cpuSeconds(pid) {
  const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
  return (Number(fields[11]) + Number(fields[12])) / kClockTicks;
}

// Seconds of CPU that process `root` and every process below it have used so far.
function treeSeconds(root) {
  const parents = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^[0-9]+$/.test(entry)) continue;
    try {
      parents.set(Number(entry), Number(readFileSync(`/proc/${entry}/stat`, 'utf8').split(') ')[1].split(' ')[1]));
    } catch {
      // gone meanwhile
    }
  }
  const inTree = pid => pid === root || (parents.has(pid) && pid > 1 && inTree(parents.get(pid)));
  let seconds = 0;
  for (const pid of parents.keys()) {
    try {
      if (inTree(pid)) seconds += cpuSeconds(pid);
    } catch {
      // gone meanwhile
    }
  }
  return seconds;
}

// The page in headless Firefox (Debian's firefox-esr), a 1280x800 window.
async function openFirefox(url) {
  const browser = await puppeteer.launch({browser: 'firefox', executablePath: '/usr/bin/firefox-esr',
                                          headless: true});
  const page = await browser.newPage();
  await page.setViewport({width: 1280, height: 800});
  await page.goto(url);
  await until(() => page.evaluate(() => window.karomEnded === undefined &&
                                         !document.body.innerText.includes('Cargando')),
              10000, 'Firefox page');
  const at = async (x, y) => {
    const box = await (await page.$('#picture')).boundingBox();
    return [box.x + (x + 0.5) * box.width / 640, box.y + (y + 0.5) * box.height / 480];
  };
  return {
    seconds: () => treeSeconds(browser.process().pid),
    click: async (x, y) => page.mouse.click(...await at(x, y)),
    point: async (x, y) => page.mouse.move(...await at(x, y)),
    press: key => page.keyboard.press(key),
    move: end => movePagePointer(page, end),
    close: () => browser.close(),
  };
}

// The window's game under an X server of its own (1024x768, so scale 1), as bench/idle_bench.sh
// runs it.
async function openWindow(work) {
  const displayFile = join(work, 'display');
  const xvfb = spawn('sh', ['-c', `exec Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"${displayFile}"`],
                     {stdio: 'ignore'});
  const display = await until(() => {
    try {
      return readFileSync(displayFile, 'utf8').trim();
    } catch {
      return '';
    }
  }, 10000, 'Xvfb');
  const env = {...process.env, DISPLAY: `:${display}`};
  copyFileSync(storyPath, join(work, 'historia.txt'));
  const game = spawn(gamePath, [], {cwd: work, env, stdio: 'ignore'});
  const xdotool = (...args) => execFileSync('xdotool', args, {env, encoding: 'utf8'}).trim();
  const window = xdotool('search', '--sync', '--name', '^Karom Zundi$').split('\n')[0];
  return {
    pids: [game.pid, xvfb.pid],
    click: (x, y) => xdotool('mousemove', '--window', window, String(x), String(y), 'click', '1'),
    point: (x, y) => xdotool('mousemove', '--window', window, String(x), String(y)),
    press: key => xdotool('key', '--window', window, key),
    move: () => spawn(moverPath, [window, String(kMoveHz), String(kSeconds)], {env, stdio: 'ignore'}),
    close: () => { game.kill(); xvfb.kill(); },
  };
}

// Seconds of CPU of the browser's processes so far, by their kind (browser, renderer, GPU,
// utility).
async function browserSeconds(cdp) {
  const {processInfo} = await cdp.send('SystemInfo.getProcessInfo');
  const seconds = {};
  for (const p of processInfo) seconds[p.type] = (seconds[p.type] ?? 0) + p.cpuTime;
  return seconds;
}

// The page's main thread: busy seconds so far, and the tasks so far that resumed the program.
async function mainThread(cdp, page) {
  const {metrics} = await cdp.send('Performance.getMetrics');
  const busy = metrics.find(m => m.name === 'TaskDuration').value;
  return {busy, wakes: await page.evaluate(() => window.karomWakes ?? 0)};
}

// Counts the turns of the page's event loop that ran the program: every timer, message and
// animation frame callback the page asks for.
function countWakes() {
  window.karomWakes = 0;
  const counted = callback => function(...args) {
    ++window.karomWakes;
    return callback.apply(this, args);
  };
  const setTimeoutBefore = window.setTimeout;
  window.setTimeout = (callback, ...rest) => setTimeoutBefore(counted(callback), ...rest);
  const rafBefore = window.requestAnimationFrame;
  window.requestAnimationFrame = callback => rafBefore(counted(callback));
  const onmessage = Object.getOwnPropertyDescriptor(MessagePort.prototype, 'onmessage');
  Object.defineProperty(MessagePort.prototype, 'onmessage', {
    set(callback) { onmessage.set.call(this, callback && counted(callback)); },
    get() { return onmessage.get.call(this); },
  });
}

const kProfiles = {
  desktop: {viewport: {width: 1280, height: 800}},
  phone: devices['Pixel 7'],
};

async function openPage(site, profile) {
  const context = await site.browser.newContext(kProfiles[profile]);
  await context.addInitScript(countWakes);
  const game = await GamePage.open(context, site.url, kProfiles[profile].viewport);
  await until(() => game.page.evaluate(() => window.karomEnded === undefined), 10000, 'page');
  const cdp = await context.newCDPSession(game.page);
  await cdp.send('Performance.enable');
  return {game, cdp, context};
}

// Moves the pointer of `page` (Playwright's or Puppeteer's) round a circle over the picture at
// kMoveHz until `end`, one input event a move, as a hand on a mouse would.
async function movePagePointer(page, end) {
  const box = await (await page.$('#picture')).boundingBox();
  const scale = box.width / 640;
  const start = Date.now();
  for (let i = 0; Date.now() < end; ++i) {
    const angle = 2 * Math.PI * i / kMoveHz;
    await page.mouse.move(box.x + (320 + 100 * Math.cos(angle)) * scale,
                          box.y + (240 + 100 * Math.sin(angle)) * scale);
    await pause(start + (i + 1) * 1000 / kMoveHz - Date.now());
  }
}

// One site's page in Chromium, measured: its browser's processes by kind, its main thread.
async function openMeasuredPage(site, profile) {
  const opened = await openPage(site, profile);
  const browserCdp = await site.browser.newBrowserCDPSession();
  let before;
  return {
    ...opened,
    input: {
      click: (x, y) => opened.game.click(x, y),
      point: (x, y) => opened.game.pointTo(x, y),
      press: key => opened.game.press(key),
      move: end => movePagePointer(opened.game.page, end),
    },
    start: async () => {
      before = {kinds: await browserSeconds(browserCdp), main: await mainThread(opened.cdp, opened.game.page)};
    },
    stop: async span => {
      const after = await browserSeconds(browserCdp);
      const kinds = {};
      for (const kind of Object.keys(after)) kinds[kind] = (after[kind] - (before.kinds[kind] ?? 0)) / span;
      const main = await mainThread(opened.cdp, opened.game.page);
      return {
        page: Object.values(kinds).reduce((a, b) => a + b, 0),
        kinds,
        main: (main.busy - before.main.busy) / span,
        wakes: (main.wakes - before.main.wakes) / span,
      };
    },
  };
}

async function measure(sites, scene, profile) {
  const work = mkdtempSync(join(tmpdir(), 'karom-whole-'));
  const window = await openWindow(work);
  const pages = [];
  for (const site of sites) pages.push(await openMeasuredPage(site, profile));
  const firefox = profile === 'desktop' ? await openFirefox(sites[0].url) : null;
  const players = [window, ...pages.map(p => p.input), ...(firefox ? [firefox] : [])];
  const all = async act => { for (const player of players) await act(player); };
  try {
    await pause(1000);
    if (scene === 'clicked') await all(p => p.click(560, 120));  // the sky over the house
    if (scene !== 'menu' && scene !== 'clicked') {
      await all(p => p.click(230, 327));  // "JUGAR"
      await pause(1000);
      await all(p => p.point(600, 470));  // out of the way, still over the picture
    }
    if (scene === 'paused') await all(p => p.press('p'));
    await pause(kWarmUp);
    const end = Date.now() + kSeconds * 1000;
    const mover = scene === 'pointer' ? window.move() : null;
    const windowBefore = window.pids.map(cpuSeconds);
    for (const page of pages) await page.start();
    const firefoxBefore = firefox?.seconds();
    const startedAt = performance.now();
    if (scene === 'pointer') await Promise.all([...pages.map(p => p.input.move(end)), firefox?.move(end)]);
    await pause(end - Date.now());
    const span = (performance.now() - startedAt) / 1000;
    const windowShare = window.pids.map((pid, i) => (cpuSeconds(pid) - windowBefore[i]) / span);
    const measured = [];
    for (const page of pages) measured.push(await page.stop(span));
    const firefoxShare = firefox ? (firefox.seconds() - firefoxBefore) / span : null;
    mover?.kill();
    return {window: windowShare[0] + windowShare[1], pages: measured, firefox: firefoxShare};
  } finally {
    await firefox?.close();
    for (const page of pages) await page.context.close();
    window.close();
    rmSync(work, {recursive: true, force: true});
  }
}

const percent = share => (100 * share).toFixed(2).padStart(6);
const ratio = (share, window) => (share / window).toFixed(2).padStart(5);
const byProcess = kinds => Object.entries(kinds).map(([kind, share]) => `${kind} ${percent(share).trim()}`)
    .join(', ');
const sites = [await openSite()];
if (process.env.KAROM_WEB_BEFORE) sites.push(await openSite(resolve(process.env.KAROM_WEB_BEFORE)));
try {
  console.log(`% of one core over ${kSeconds} s       window  page (all of Chromium)  ratio` +
              '   main thread  wakes/s   Firefox  ratio   Chromium by process' +
              (sites.length > 1 ? '   | before: page  ratio  main thread  wakes/s  by process' : ''));
  for (const profile of ['desktop', 'phone']) {
    for (const scene of kScenes) {
      const r = await measure(sites, scene, profile);
      const [now, before] = r.pages;
      console.log(`${(profile + ', ' + kSceneNames[scene]).padEnd(32)} ${percent(r.window)}  ${percent(now.page)}` +
                  `                ${ratio(now.page, r.window)}` +
                  `   ${percent(now.main)}      ${now.wakes.toFixed(1).padStart(6)}   ` +
                  (r.firefox === null ? '     -      -   ' : `${percent(r.firefox)}  ${ratio(r.firefox, r.window)}   `) +
                  byProcess(now.kinds) +
                  (before ? `   | ${percent(before.page)}  ${ratio(before.page, r.window)}  ${percent(before.main)}` +
                            `  ${before.wakes.toFixed(1).padStart(6)}  ${byProcess(before.kinds)}` : ''));
    }
  }
} finally {
  for (const site of sites) await site.close();
}
