// Lighthouse's scores of the built page, served from 127.0.0.1 with no other network, for its
// mobile and desktop presets: the median of three runs each, and the audits that lost points.
// Run after scripts/web-build:
//   (cd tests/web/bench/lighthouse && npm ci) && node tests/web/bench/lighthouse/run.mjs
// Chromium is Debian's unless CHROME_PATH names another; KAROM_WEB_SITE names another site.
import {dirname, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';

import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';
import desktopConfig from 'lighthouse/core/config/desktop-config.js';

import {serve} from '../../support/server.mjs';

const site = process.env.KAROM_WEB_SITE ??
             resolve(dirname(fileURLToPath(import.meta.url)), '../../../../build-web/site');
const kRuns = 3;
// The least score of each category that the page keeps.
const kWanted = {'performance': 95, 'accessibility': 100, 'best-practices': 100, 'seo': 95};
const kPresets = {mobile: undefined, desktop: desktopConfig};

const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The audits of one report that count towards a score and did not get it all.
function losses(report) {
  return Object.values(report.audits)
      .filter(audit => audit.score !== null && audit.score < 1 &&
                       ['binary', 'numeric', 'metricSavings'].includes(audit.scoreDisplayMode))
      .map(audit => `${audit.id} ${audit.displayValue ?? audit.score}`);
}

process.env.CHROME_PATH ??= '/usr/bin/chromium';
const {url, stop} = await serve(site);
const chrome = await chromeLauncher.launch({chromeFlags: ['--headless=new', '--no-sandbox']});
let short = false;
try {
  for (const [preset, config] of Object.entries(kPresets)) {
    const scores = Object.fromEntries(Object.keys(kWanted).map(category => [category, []]));
    const lost = new Set();
    for (let i = 0; i < kRuns; ++i) {
      const {lhr} = await lighthouse(url, {port: chrome.port, logLevel: 'error'}, config);
      for (const category of Object.keys(kWanted)) {
        scores[category].push(Math.round(lhr.categories[category].score * 100));
      }
      for (const loss of losses(lhr)) lost.add(loss.split(' ')[0]);
    }
    for (const [category, runs] of Object.entries(scores)) {
      const score = median(runs);
      short ||= score < kWanted[category];
      console.log(`${preset} ${category}: median ${score} of ${runs.join(', ')}` +
                  (score < kWanted[category] ? ` (wanted ${kWanted[category]})` : ''));
    }
    console.log(`${preset} audits short of full marks: ${[...lost].join(', ') || 'none'}`);
  }
} finally {
  await chrome.kill();
  await stop();
}
process.exitCode = short ? 1 : 0;
