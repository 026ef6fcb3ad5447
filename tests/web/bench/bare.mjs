// What the ways of showing a picture and of making sound cost the whole browser by themselves,
// for docs/performance.md: a bare page in a 1280x800 window that puts a 20x20 area on a 640x480
// canvas (shown 1066 pixels wide) 18 times a second in each way the page could, or the menu's
// arrow (a 40x42 area every 30 ms), or only a timer as often, or that runs an audio context in
// silence, with or without a worklet, or holds one suspended; CPU share of every Chromium process over 10 s (DevTools'
// SystemInfo.getProcessInfo), by kind of process, and of the page's main thread (its
// TaskDuration): what no page showing the game's pictures can go below.
// Run: (cd tests/web && npm ci) && node tests/web/bench/bare.mjs [CASE,...]
import {openSite} from '../support/page.mjs';

const kSeconds = 10;
const pause = ms => new Promise(done => setTimeout(done, ms));

// A canvas of the picture's size, scaled up as the page shows it, and a changing 20x20 area.
const kCanvas = `const canvas = document.createElement('canvas');
  canvas.width = 640; canvas.height = 480; canvas.style.width = '1066px';
  document.body.appendChild(canvas);
  const area = new ImageData(20, 20); let n = 0;
  const every = put => setInterval(() => { area.data.fill(n++ % 255); put(); }, 55);`;
const kWorklet = `const worklet = URL.createObjectURL(new Blob([
  "registerProcessor('silent', class extends AudioWorkletProcessor { process() { return true; } });"],
  {type: 'text/javascript'}));`;
const kVertex = 'attribute vec2 p; varying vec2 u; void main() { u = p * 0.5 + 0.5; gl_Position = vec4(p, 0, 1); }';
const kFragment = 'precision mediump float; varying vec2 u; uniform sampler2D s; void main() { gl_FragColor = texture2D(s, u); }';

const kCases = {
  'blank page': '',
  '2D canvas, desynchronized': `${kCanvas}
    const context = canvas.getContext('2d', {alpha: false, desynchronized: true});
    every(() => context.putImageData(area, 300, 200));`,
  '2D canvas': `${kCanvas}
    const context = canvas.getContext('2d', {alpha: false});
    every(() => context.putImageData(area, 300, 200));`,
  'ImageBitmap': `${kCanvas}
    const context = canvas.getContext('bitmaprenderer');
    const offscreen = new OffscreenCanvas(640, 480);
    const drawing = offscreen.getContext('2d', {alpha: false});
    every(() => {
      drawing.putImageData(area, 300, 200);
      context.transferFromImageBitmap(offscreen.transferToImageBitmap());
    });`,
  'WebGL texture': `${kCanvas}
    const gl = canvas.getContext('webgl', {alpha: false, antialias: false, depth: false,
                                            desynchronized: true});
    const shader = (kind, source) => {
      const s = gl.createShader(kind); gl.shaderSource(s, source); gl.compileShader(s); return s;
    };
    const program = gl.createProgram();
    gl.attachShader(program, shader(gl.VERTEX_SHADER, '${kVertex}'));
    gl.attachShader(program, shader(gl.FRAGMENT_SHADER, '${kFragment}'));
    gl.linkProgram(program); gl.useProgram(program);
    gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 640, 480, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
    gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
    gl.enableVertexAttribArray(0); gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
    every(() => {
      gl.texSubImage2D(gl.TEXTURE_2D, 0, 300, 200, 20, 20, gl.RGBA, gl.UNSIGNED_BYTE, area.data);
      gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
    });`,
  'the arrow, desynchronized': `${kCanvas}
    const context = canvas.getContext('2d', {alpha: false, desynchronized: true});
    const arrow = new ImageData(40, 42);
    const step = () => { arrow.data.fill(n++ % 255); context.putImageData(arrow, 150, 270); };
    setInterval(step, 30);`,
  'a timer every 30 ms': 'setInterval(() => {}, 30);',
  'audio context, silent': `document.onclick = () => new AudioContext();`,
  'audio context, suspended': `document.onclick = () => new AudioContext().suspend();`,
  'audio worklet, silent': `${kWorklet}
    document.onclick = () => {
      const audio = new AudioContext();
      audio.audioWorklet.addModule(worklet).then(() => {
        new AudioWorkletNode(audio, 'silent', {numberOfInputs: 0, outputChannelCount: [1]})
            .connect(audio.destination);
      });
    };`,
};

async function seconds(cdp) {
  const {processInfo} = await cdp.send('SystemInfo.getProcessInfo');
  const byKind = {};
  for (const p of processInfo) byKind[p.type.split('.')[0]] = (byKind[p.type.split('.')[0]] ?? 0) + p.cpuTime;
  return byKind;
}

// Seconds the page's main thread has been busy so far, and the moment it was asked.
async function mainThreadSeconds(cdp) {
  const {metrics} = await cdp.send('Performance.getMetrics');
  const get = name => metrics.find(m => m.name === name).value;
  return {task: get('TaskDuration'), at: get('Timestamp')};
}

const site = await openSite();
try {
  const cdp = await site.browser.newBrowserCDPSession();
  const names = process.argv[2] ? process.argv[2].split(',') : Object.keys(kCases);
  console.log(`% of one core over ${kSeconds} s, all of Chromium, by kind of process, and the page's`,
              'main thread');
  for (const name of names) {
    const context = await site.browser.newContext({viewport: {width: 1280, height: 800}});
    const page = await context.newPage();
    await page.setContent(`<body style="margin:0; background:#000"><script>${kCases[name]}</script></body>`);
    await page.mouse.click(5, 5);  // what lets audio start
    await pause(2000);
    const pageCdp = await context.newCDPSession(page);
    await pageCdp.send('Performance.enable');
    const mainBefore = await mainThreadSeconds(pageCdp);
    const before = await seconds(cdp);
    const start = performance.now();
    await pause(kSeconds * 1000);
    const after = await seconds(cdp);
    const mainAfter = await mainThreadSeconds(pageCdp);
    const span = (performance.now() - start) / 1000;
    const main = 100 * (mainAfter.task - mainBefore.task) / (mainAfter.at - mainBefore.at);
    const shares = Object.keys(after).map(kind => [kind, 100 * (after[kind] - (before[kind] ?? 0)) / span]);
    const total = shares.reduce((sum, [, share]) => sum + share, 0);
    console.log(`${name.padEnd(28)} ${total.toFixed(2).padStart(6)}   ` +
                shares.map(([kind, share]) => `${kind} ${share.toFixed(2)}`).join(', ') +
                `; main thread ${main.toFixed(2)}`);
    await context.close();
  }
} finally {
  await site.close();
}
