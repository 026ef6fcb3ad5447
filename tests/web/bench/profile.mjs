// Where the page's main thread goes at rest, for docs/performance.md: a CPU profile (DevTools'
// Profiler, a sample every 100 us) over 20 s of the menu, of a game with no input, or of the bare
// page that puts only the menu's arrow on a desynchronized canvas every 30 ms; the functions by
// their own time and by their time with what they call, as % of the 20 s. The WebAssembly's
// functions have names in a build linked with --profiling-funcs:
//   emcmake cmake -S . -B build-web-prof -DCMAKE_BUILD_TYPE=MinSizeRel \
//     -DCMAKE_EXE_LINKER_FLAGS=--profiling-funcs && cmake --build build-web-prof -j4
//   KAROM_WEB_SITE=$PWD/build-web-prof/site node tests/web/bench/profile.mjs [menu|game|arrow]
import {GamePage, openSite, until} from '../support/page.mjs';

const kSeconds = 20;
const kRows = 30;
const pause = ms => new Promise(done => setTimeout(done, ms));
const scene = process.argv[2] ?? 'menu';

const kArrow = `<body style="margin:0; background:#000"><script>
  const canvas = document.createElement('canvas');
  canvas.width = 640; canvas.height = 480; canvas.style.width = '1066px';
  document.body.appendChild(canvas);
  const context = canvas.getContext('2d', {alpha: false, desynchronized: true});
  const arrow = new ImageData(40, 42); let n = 0;
  setInterval(() => { arrow.data.fill(n++ % 255); context.putImageData(arrow, 150, 270); }, 30);
</script></body>`;

async function scenePage(context, url) {
  if (scene === 'arrow') {
    const page = await context.newPage();
    await page.setContent(kArrow);
    return page;
  }
  const game = await GamePage.open(context, url);
  await until(() => game.page.evaluate(() => window.karomEnded === undefined), 10000, 'page');
  await pause(1000);
  if (scene === 'game') {
    await game.click(200, 327);  // "JUGAR"
    await game.pointTo(600, 470);  // out of the way, still over the picture
  }
  return game.page;
}

const nameOf = frame => `${frame.functionName || '(anonymous)'} ${frame.url.split('/').pop()}`.trim();

// Each function's own time and its time with its callees (counted once however deep it recurs).
function times(profile) {
  const byId = new Map(profile.nodes.map(node => [node.id, node]));
  const parent = new Map();
  for (const node of profile.nodes) for (const child of node.children ?? []) parent.set(child, node.id);
  const own = new Map();
  const whole = new Map();
  const add = (map, name, us) => map.set(name, (map.get(name) ?? 0) + us);
  profile.samples.forEach((id, i) => {
    const us = profile.timeDeltas[i + 1] ?? 0;
    add(own, nameOf(byId.get(id).callFrame), us);
    const seen = new Set();
    for (let at = id; at !== undefined; at = parent.get(at)) seen.add(nameOf(byId.get(at).callFrame));
    for (const name of seen) add(whole, name, us);
  });
  return {own, whole};
}

const {browser, url, close} = await openSite();
try {
  const context = await browser.newContext({viewport: {width: 1280, height: 800}});
  const page = await scenePage(context, url);
  await pause(2000);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', {interval: 100});
  await cdp.send('Profiler.start');
  await pause(kSeconds * 1000);
  const {profile} = await cdp.send('Profiler.stop');
  await context.close();
  const span = profile.endTime - profile.startTime;
  const {own, whole} = times(profile);
  const busy = [...own].filter(([name]) => !['(idle)', '(root)'].includes(name));
  const share = us => `${(100 * us / span).toFixed(3).padStart(7)} %`;
  console.log(`${scene}: busy ${share(busy.reduce((sum, [, us]) => sum + us, 0))} of ${kSeconds} s`);
  for (const [title, map] of [['own time', new Map(busy)], ['with callees', whole]]) {
    console.log(`--- ${title}`);
    const rows = [...map].filter(([name]) => !['(idle)', '(root)'].includes(name));
    for (const [name, us] of rows.sort((a, b) => b[1] - a[1]).slice(0, kRows)) {
      console.log(`${share(us)}  ${name}`);
    }
  }
} finally {
  await close();
}
