// The game's page in headless Chromium: the served site, the picture read from screenshots,
// input given in picture pixels, and deadlines kept on the Node side (a timer inside the page
// does not fire while the program holds its main thread).
import {execFileSync} from 'node:child_process';
import {cpSync, mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import {chromium} from 'playwright-core';

import {decodePng} from './png.mjs';
import {serve} from './server.mjs';

export const kWidth = 640;
export const kHeight = 480;

// The 16 colours as 0xRRGGBB, by colour number.
export const kPalette = [
  0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
  0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
];

const here = dirname(fileURLToPath(import.meta.url));
export const kSite = process.env.KAROM_WEB_SITE ?? resolve(here, '../../../build-web/site');

// Serves the site (or another built one in `folder`) and starts a headless Chromium, the one
// found on PATH. Answers the browser, its program, the page's URL and the function that stops
// both.
export async function openSite(folder = kSite) {
  const {server, url} = await serve(folder);
  const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim();
  // Headless Chromium starts sound without a gesture unless told to keep the rule of real browsers.
  const browser = await chromium.launch({
    executablePath,
    args: ['--no-sandbox', '--autoplay-policy=document-user-activation-required'],
  });
  const close = async () => {
    await browser.close();
    server.close();
  };
  return {browser, executablePath, url, close};
}

// A copy of the built site in a folder of its own, served apart from the others: a test can
// change it or stop its server.
export async function siteCopy() {
  const folder = mkdtempSync(join(tmpdir(), 'karomzun-site-'));
  cpSync(kSite, folder, {recursive: true});
  const served = await serve(folder);
  return {folder, ...served, remove: () => rmSync(folder, {recursive: true, force: true})};
}

// Settles with `promise`, or fails once `ms` have passed.
export async function within(promise, ms, what) {
  let timer;
  const deadline = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what}: nothing after ${ms} ms`)), ms);
  });
  try {
    return await Promise.race([promise, deadline]);
  } finally {
    clearTimeout(timer);
  }
}

// Asks `check` again every 50 ms until it answers something truthy, which it returns; fails with
// what `check` last answered once `ms` have passed.
export async function until(check, ms, what) {
  const end = Date.now() + ms;
  let last;
  for (;;) {
    last = await check();
    if (last) return last;
    if (Date.now() > end) throw new Error(`${what}: not within ${ms} ms (last: ${last})`);
    await new Promise(done => setTimeout(done, 50));
  }
}

// Keeps every audio context that the pages of `context` make, to look at their states.
export async function audioContextsKept(context) {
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
}

// Keeps what the speaker's worklet of each page of `context` is told and what it renders: every
// tone change as {frame, hz, at} (`at` the page time it was sent, in ms) in window.karomChanges,
// and every block of 128 frames that holds sound as {frame, samples, stamp} in
// window.karomBlocks, taken by a worklet of the test's own that listens to the speaker's output
// (`stamp`: the output's timestamp when the block came, which ties frames to page time); the
// audio context in window.karomAudio, its sample rate in window.karomRate, and the page times
// when the page asked it to resume in window.karomResumes.
export async function soundKept(context) {
  await context.addInitScript(() => {
    const recorder = `registerProcessor('karom-recorder', class extends AudioWorkletProcessor {
      process(inputs) {
        const input = inputs[0][0];
        if (input && input.some(v => v !== 0)) {
          this.port.postMessage({frame: currentFrame, samples: Float32Array.from(input)});
        }
        return true;
      }
    });`;
    const recorderUrl = URL.createObjectURL(new Blob([recorder], {type: 'text/javascript'}));
    window.karomChanges = [];
    window.karomBlocks = [];
    window.karomResumes = [];
    const addModule = AudioWorklet.prototype.addModule;
    AudioWorklet.prototype.addModule = async function(url, ...rest) {
      await addModule.call(this, recorderUrl);
      return addModule.call(this, url, ...rest);
    };
    const Node = window.AudioWorkletNode;
    window.AudioWorkletNode = class extends Node {
      constructor(context, name, ...rest) {
        super(context, name, ...rest);
        if (name !== 'karom-speaker') return;
        window.karomAudio = context;
        window.karomRate = context.sampleRate;
        const resume = context.resume.bind(context);
        context.resume = () => {
          window.karomResumes.push(performance.now());
          return resume();
        };
        const post = this.port.postMessage.bind(this.port);
        this.port.postMessage = change => {
          window.karomChanges.push({...change, at: performance.now()});
          post(change);
        };
        const listener = new Node(context, 'karom-recorder', {numberOfOutputs: 1});
        listener.port.onmessage = event => {
          window.karomBlocks.push({...event.data, stamp: context.getOutputTimestamp()});
        };
        this.connect(listener);
        listener.connect(context.destination);
      }
    };
  });
}

// One screenshot of the canvas, read in picture pixels. The canvas covers whole device pixels
// of the screen: `rect` gives them, as {left, top, width, height}.
export class Picture {
  constructor(png, rect) {
    this.png = png;
    this.rect = rect;
    this.width = rect.width;
    this.height = rect.height;
  }

  // The colour as 0xRRGGBB of the canvas's device pixel (x, y), counted from its corner.
  device(x, y) { return this.png.rgb(this.rect.left + x, this.rect.top + y); }

  // The colour of picture pixel (x, y) as 0xRRGGBB, taken at the pixel's centre on the screen.
  rgb(x, y) {
    return this.device(Math.floor((x + 0.5) * this.width / kWidth),
                       Math.floor((y + 0.5) * this.height / kHeight));
  }

  // The colour number of picture pixel (x, y); -1 for a colour not in the palette.
  colour(x, y) { return kPalette.indexOf(this.rgb(x, y)); }

  // How many pixels of the box, bounds included, have colour number `c`.
  count(c, left, top, right, bottom) {
    let n = 0;
    for (let y = top; y <= bottom; ++y) {
      for (let x = left; x <= right; ++x) n += this.colour(x, y) === c ? 1 : 0;
    }
    return n;
  }
}

// A browser context as a phone or tablet gives it: touch, `ratio` device pixels to the CSS pixel.
export function openTouchContext(browser, ratio = 3) {
  return browser.newContext({isMobile: true, hasTouch: true, deviceScaleFactor: ratio});
}

// The game in one page of `context`, its viewport `width` x `height` CSS pixels.
export class GamePage {
  static async open(context, url, {width = kWidth, height = kHeight} = {}) {
    const game = new GamePage(await context.newPage());
    await game.page.setViewportSize({width, height});
    await within(game.page.goto(url), 10000, 'page load');
    return game;
  }

  constructor(page) {
    this.page = page;
    // Everything the page reports as an error: console errors, uncaught exceptions and
    // rejections, from its load on.
    this.errors = [];
    page.on('console', message => {
      if (message.type() === 'error') this.errors.push(`${message.text()} (${message.location().url})`);
    });
    page.on('pageerror', error => this.errors.push(String(error)));
  }

  // The whole window shot in device pixels, read where the canvas covers it; shot again when
  // the canvas moved meanwhile (the page sizes it once its program starts).
  async picture() {
    for (;;) {
      const rect = await this.canvasRect();
      const shot = await within(this.page.screenshot(), 10000, 'screenshot');
      if (JSON.stringify(await this.canvasRect()) === JSON.stringify(rect)) {
        return new Picture(decodePng(shot), rect);
      }
    }
  }

  // The device pixels that the canvas covers, as {left, top, width, height}.
  async canvasRect() {
    const [box, ratio] = await within(this.page.evaluate(() => {
      const {left, top, right, bottom} = document.getElementById('picture').getBoundingClientRect();
      return [{left, top, right, bottom}, devicePixelRatio];
    }), 5000, 'the canvas on the page');
    const edge = v => Math.round(v * ratio);
    return {left: edge(box.left), top: edge(box.top), width: edge(box.right) - edge(box.left),
            height: edge(box.bottom) - edge(box.top)};
  }

  // Waits until the picture satisfies `check(picture)`; answers that picture.
  async pictureUntil(check, ms, what) {
    return until(async () => {
      const picture = await this.picture();
      return check(picture) ? picture : null;
    }, ms, what);
  }

  // The page point at the centre of picture pixel (x, y).
  async pagePoint(x, y) {
    const box = await this.page.locator('#picture').boundingBox();
    return [box.x + (x + 0.5) * box.width / kWidth, box.y + (y + 0.5) * box.height / kHeight];
  }

  async pointTo(x, y) {
    const [px, py] = await this.pagePoint(x, y);
    await this.page.mouse.move(px, py);
  }

  async click(x, y) {
    const [px, py] = await this.pagePoint(x, y);
    await this.page.mouse.click(px, py);
  }

  // A finger's tap on picture pixel (x, y).
  async tap(x, y) {
    const [px, py] = await this.pagePoint(x, y);
    await this.page.touchscreen.tap(px, py);
  }

  async press(key) { await this.page.keyboard.press(key); }

  // The states of the audio contexts that the page made, in order; needs audioContextsKept().
  async audioStates() {
    return within(this.page.evaluate(() => window.karomAudioContexts.map(c => c.state)), 5000,
                  'audio state');
  }

  // The page's pointer over the picture, as CSS gives it.
  async cursor() {
    return within(this.page.evaluate(() => getComputedStyle(document.getElementById('picture')).cursor),
                  5000, 'cursor');
  }

  // The exit status once the program has ended, null before.
  async ended() {
    return within(this.page.evaluate(() => window.karomEnded ?? null), 5000, 'page script');
  }
}
