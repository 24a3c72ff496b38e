// Browser figures: bytes the first visit fetches, time to the garage's first frames, frames
// per second of a scene in headless Chromium's software WebGL, and the page's memory.
//   node bench.mjs http://127.0.0.1:PORT/ [seconds]
import puppeteer from 'puppeteer-core';

const base = process.argv[2];
const seconds = Number(process.argv[3] || 10);
const args = ['--headless=new', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--no-first-run', '--mute-audio', '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: process.env.CARPARK_CHROMIUM || '/usr/bin/chromium',
                                         headless: true, args });
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const report = (page) => page.evaluate(() => window.carpark && window.carpark.started
  ? JSON.parse(window.carpark.module.ccall('carpark_report', 'string', [], []) || 'null') : null);

async function scene(query, label) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720 });
  let bytes = 0;
  page.on('response', async (r) => {
    const len = Number(r.headers()['content-length'] || 0);
    bytes += len;
  });
  const t0 = Date.now();
  await page.goto(base + query, { waitUntil: 'load' });
  let r = null;
  while (!(r = await report(page)) || r.frames < 3) await sleep(50);
  const start = (Date.now() - t0) / 1000;
  await sleep(3000);
  const a = await report(page);
  const ta = Date.now();
  await sleep(seconds * 1000);
  const b = await report(page);
  const fps = (b.frames - a.frames) / ((Date.now() - ta) / 1000);
  const m = await page.metrics();
  const wasm = await page.evaluate(() => window.carpark.module.HEAPU8.length);
  console.log(`${label}: start ${start.toFixed(2)} s, ${fps.toFixed(1)} fps, fetched ${(bytes / 1e6).toFixed(1)} MB` +
              ` (compressed), wasm memory ${(wasm / 1048576).toFixed(0)} MiB, JS heap ${(m.JSHeapUsedSize / 1048576).toFixed(0)} MiB`);
  await page.close();
}

try {
  await scene('?scene=Garage', 'Garage');
  await scene('?scene=Day_Car&level=0', 'Day_Car level 0');
} finally {
  await browser.close();
}
