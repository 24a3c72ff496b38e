// Plays the browser build in headless Chromium as a phone player would: the page loads,
// consent is answered by a tap, the garage menu comes up, level 0 is played by the autopilot
// to its complete panel, and a reload finds the pass in the save. Screenshots of each step go
// to the output folder.
//   node browser.test.mjs http://127.0.0.1:PORT/ OUT_DIR
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

const base = process.argv[2];
const out = process.argv[3] || '.';
mkdirSync(out, { recursive: true });
const chromium = process.env.CARPARK_CHROMIUM || '/usr/bin/chromium';
const results = [];
let failed = 0;

function check(name, ok, detail = '') {
  results.push(`${ok ? 'ok' : 'FAILED'} ${name}${detail ? ': ' + detail : ''}`);
  console.log(results[results.length - 1]);
  if (!ok) failed += 1;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The game's own report (scene, frames, keys, attempt), read from the running page.
async function report(page) {
  const text = await page.evaluate(() => window.carpark && window.carpark.started
    ? window.carpark.module.ccall('carpark_report', 'string', [], []) : '');
  return text ? JSON.parse(text) : null;
}

// Waits for the report to pass `test`, closing full-screen ads as a player would (in a
// window the game holds its clock until the player closes one).
async function waitFor(page, what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  let last = null;
  while (Date.now() < end) {
    try {
      last = await report(page);
      if (last && test(last)) return last;
      if (last) await tapText(page, 'Close  X').catch(() => {});
    } catch (e) {
      last = { error: String(e) };
    }
    await sleep(250);
  }
  throw new Error(`${what}: not within ${seconds} s (last report: ${JSON.stringify(last).slice(0, 400)})`);
}

// Taps the centre of the shown text `label`, found by the game itself.
async function tapText(page, label) {
  const where = await page.evaluate((l) => {
    const m = window.carpark.module;
    const r = m.ccall('carpark_find_text', 'string', ['string'], [l]);
    if (!r) return null;
    const [x, y, w, h] = JSON.parse(r);
    const c = document.getElementById('canvas');
    const k = c.clientWidth / c.width;
    return { x: (x + w / 2) * k, y: (c.height - (y + h / 2)) * k };
  }, label);
  if (!where) throw new Error(`no "${label}" on screen`);
  await page.touchscreen.tap(where.x, where.y);
  return where;
}

const args = ['--headless=new', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--no-first-run', '--disable-default-apps', '--mute-audio',
  // Software WebGL: this machine has no GPU.
  '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'];
// Chromium refuses to start its sandbox as root; the project's users are not root.
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');

const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args });
try {
  const page = await browser.newPage();
  // A phone on its side: 2340 × 1080 pixels at a pixel ratio of 3.
  await page.setViewport({ width: 780, height: 360, deviceScaleFactor: 3, isMobile: true,
                           hasTouch: true, isLandscape: true });
  const problems = [];
  page.on('pageerror', (e) => problems.push(String(e && e.message)));
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push(m.text());
  });

  const started = Date.now();
  await page.goto(base, { waitUntil: 'load' });
  let r = await waitFor(page, 'the consent screen', (x) => x.scene === 'Consent' && x.frames > 2, 60);
  check('the page starts the consent screen', true, `${((Date.now() - started) / 1000).toFixed(1)} s`);
  check('the canvas has the phone\'s pixels', await page.evaluate(() =>
    document.getElementById('canvas').width === 2340 && document.getElementById('canvas').height === 1080));
  await page.screenshot({ path: join(out, 'consent.png') });

  await tapText(page, 'Yes, I agree');
  r = await waitFor(page, 'the garage menu after consent', (x) => x.scene && x.scene !== 'Consent', 60);
  check('a tap on consent leads on to the menu', true, `scene ${r.scene}`);
  await sleep(1500);
  await page.screenshot({ path: join(out, 'garage.png') });

  await page.goto(base + '?scene=Day_Car&level=0&autopilot', { waitUntil: 'load' });
  r = await waitFor(page, 'level 0 played by the autopilot',
    (x) => x.attempt && (x.attempt.result === 'passed' || x.attempt.result === 'failed'), 240);
  check('the autopilot parks level 0', r.attempt.result === 'passed',
    `result ${r.attempt.result}, ${r.attempt.stars} stars, ${r.attempt.timeLeft} s left`);
  await sleep(10000);  // the level-complete panel comes up after the celebration
  await page.screenshot({ path: join(out, 'level.png') });
  // Every commit is in IndexedDB before the page goes.
  await page.evaluate(() => window.carpark.module.carparkSaved());

  const reloaded = Date.now();
  await page.goto(base + '?scene=Garage', { waitUntil: 'load' });
  r = await waitFor(page, 'the save after a reload', (x) => x.scene === 'Garage' && x.frames > 2, 60);
  check('the garage starts after a reload', true,
    `${((Date.now() - reloaded) / 1000).toFixed(1)} s to its third frame, files from the offline copy`);
  const keys = r.keys || {};
  check('a reload keeps the pass', Number(keys.Star0) === 3 && Number(keys.LevelNum) >= 2,
    `Star0=${keys.Star0} LevelNum=${keys.LevelNum}`);
  check('no errors on the page', problems.length === 0, problems.slice(0, 3).join(' | '));
} catch (e) {
  check('browser test', false, String(e && e.message));
} finally {
  await browser.close();
}
const passed = results.length - failed;
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
