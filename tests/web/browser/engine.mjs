// The worlds in the page, in headless Chromium: the browser's engine (web/engine/, made by
// scripts/build-web) served by a plain static server with every other address refused, and by
// Qwell's own server. It measures the frame times of balls1 in a 1280 × 800 canvas and the pace
// of a 1,000-molecule gas, runs each example lesson against its world in the page, compares
// a picture with the runner's PNG of the same world and step, and sees a world that becomes
// numerically unstable stop and say so.
//
//   node browser/engine.mjs QWELL QWELL_SIM MAKE_GAS_BOX OUT_DIR
//
// Exits 77 (skipped) when Chromium is not installed or the engine is not built.

import { execFileSync, spawn } from 'node:child_process';
import { copyFileSync, createReadStream, existsSync, mkdirSync, mkdtempSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';

const CHROMIUM = process.env.QW_CHROMIUM ?? '/usr/bin/chromium';
const WEB = fileURLToPath(new URL('../../../web/', import.meta.url));
const [qwell, qwellSim, makeGasBox, outDir] = process.argv.slice(2);
if (!existsSync(CHROMIUM)) {
  console.log(`skipped: no Chromium at ${CHROMIUM} (Debian package chromium)`);
  process.exit(77);
}
if (!existsSync(join(WEB, 'engine/quarkwell-engine.wasm'))) {
  console.log('skipped: the engine is not built (bash scripts/build-web)');
  process.exit(77);
}
const { chromium } = await import('playwright-core');

const work = mkdtempSync(join(tmpdir(), 'quarkwell-engine-'));
mkdirSync(outDir, { recursive: true });
const running = [];

// Any static server will do: this one serves web/ and, under /files/, the test's own files.
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.qw': 'application/octet-stream', '.png': 'image/png' };
const server = createServer((request, reply) => {
  const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
  const [root, rest] = path.startsWith('/files/') ? [work, path.slice(7)] : [WEB, path.slice(1)];
  const file = normalize(join(root, rest.endsWith('/') || rest === '' ? `${rest}index.html` : rest));
  if (!file.startsWith(root) || !existsSync(file) || !statSync(file).isFile()) {
    reply.writeHead(404).end();
    return;
  }
  reply.writeHead(200, { 'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream' });
  createReadStream(file).pipe(reply);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

const browser = await chromium.launch({
  executablePath: CHROMIUM,
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'],
});
const context = await browser.newContext({ viewport: { width: 1400, height: 1000 } });
// Offline: a request for anything but the pages' own server is refused and remembered.
const elsewhere = [];
let allowed = [origin];
await context.route('**/*', (route) => {
  const url = route.request().url();
  if (allowed.some((o) => url.startsWith(`${o}/`))) return route.continue();
  elsewhere.push(url);
  return route.abort();
});
const pageErrors = [];
context.on('page', (page) => page.on('pageerror', (e) => pageErrors.push(e.message)));

const failures = [];
const figures = [];
let passed = 0;
async function step(name, body) {
  try {
    await body();
    passed++;
    console.log(`ok: ${name}`);
  } catch (error) {
    failures.push(name);
    console.log(`FAILED: ${name}: ${error.message}`);
  }
}

async function until(what, page, check, arg = null, ms = 20000) {
  const end = Date.now() + ms;
  let last;
  while (Date.now() < end) {
    last = await page.evaluate(check, arg);
    if (last?.ok) return last;
    await page.waitForTimeout(200);
  }
  throw new Error(`${what}: still ${JSON.stringify(last)}`);
}

// A page of the server's origin with the given body; its module script may use the world.
async function worldPage(body) {
  const page = await context.newPage();
  await page.goto(`${origin}/examples/`);
  await page.setContent(`<!doctype html><body style="margin:0">${body}
    <script type="module">
      import { frameTimes, tickTimes } from '/quarkwell-world.js';
      Object.assign(window, { frameTimes, tickTimes });
    </script></body>`);
  await until('the world is running', page, async () => {
    const world = document.querySelector('quarkwell-world');
    await customElements.whenDefined('quarkwell-world');
    return { ok: Boolean(world.state) && Boolean(window.frameTimes) };
  });
  return page;
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] ?? NaN;

try {
  await step('balls1 in a 1280 × 800 canvas keeps 60 frames a second', async () => {
    const page = await worldPage('<quarkwell-world world="balls1" style="width:1280px;height:800px"></quarkwell-world>');
    const measured = await page.evaluate(async () => {
      const frames = [];
      const [paintedBefore, ticksBefore] = [window.frameTimes.length, window.tickTimes.length];
      const start = performance.now();
      let last = start;
      await new Promise((resolve) => {
        const frame = (now) => {
          frames.push(now - last);
          last = now;
          if (now - start < 3000) requestAnimationFrame(frame);
          else resolve();
        };
        requestAnimationFrame(frame);
      });
      const painted = window.frameTimes.slice(paintedBefore);
      const ticks = window.tickTimes.slice(ticksBefore);
      const world = document.querySelector('quarkwell-world').state;
      return { frames, painted, ticks, pace: world.pace, target: world.timeScaling };
    });
    const interval = median(measured.frames.slice(1));
    const drawing = median(measured.painted);
    const tick = median(measured.ticks);
    figures.push(`balls1 1280x800: ${measured.frames.length} frames in 3 s, median interval ${interval.toFixed(1)} ms; `
      + `${measured.painted.length} new pictures, median ${drawing.toFixed(2)} ms to draw (slowest `
      + `${Math.max(...measured.painted).toFixed(1)} ms); ${measured.ticks.length} ticks, median ${tick.toFixed(2)} ms; `
      + `pace ${measured.pace.toFixed(2)} of ${measured.target}`);
    // A tick and a new picture fit in a sixtieth of a second, and the browser gets its frames.
    if (!(drawing + tick < 1000 / 60)) throw new Error(`a tick and a picture take ${drawing + tick} ms`);
    if (!(interval < 1000 / 50)) throw new Error(`frames come every ${interval} ms`);
    await page.screenshot({ path: join(outDir, 'balls1-1280x800.png') });
    await page.close();
  });

  await step('a gas of 1,000 molecules keeps the pace its document asks for', async () => {
    execFileSync(makeGasBox, ['1000', '3', '100', join(work, 'gas1000.qw')]);
    const page = await worldPage('<quarkwell-world src="/files/gas1000.qw" style="width:640px;height:480px"></quarkwell-world>');
    await page.waitForTimeout(4000);
    const state = await page.evaluate(() => ({
      ...document.querySelector('quarkwell-world').state, painted: window.frameTimes.slice(-60),
      ticks: window.tickTimes.slice(-60),
    }));
    figures.push(`gas of 1,000 molecules: pace ${state.pace.toFixed(2)} of ${state.timeScaling}; median tick `
      + `${median(state.ticks).toFixed(2)} ms, median picture ${median(state.painted).toFixed(2)} ms; `
      + `${state.simTime.toFixed(2)} s simulated so far`);
    // The pace meter's own ratio: simulated against real time over the last ticks.
    if (!(state.pace >= 0.9 * state.timeScaling)) throw new Error(`pace ${state.pace} of ${state.timeScaling}`);
    await page.screenshot({ path: join(outDir, 'gas1000.png') });
    await page.close();
  });

  await step('a picture of the page is the runner\'s picture of the same world and step', async () => {
    execFileSync(qwellSim, ['run', '--world', '0', '--steps', '1000', '--png', join(work, 'balls1.png'), '--view', '0',
      '--size', '400x300']);
    const runnerHash = execFileSync(qwellSim, ['run', '--world', '0', '--steps', '1000', '--hash'], { encoding: 'utf8' }).trim();
    const page = await worldPage('<quarkwell-world world="balls1" paused style="width:400px;height:300px"></quarkwell-world>');
    const compared = await page.evaluate(async () => {
      const world = document.querySelector('quarkwell-world');
      world.advance(1000);
      await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
      const canvas = world.shadowRoot.querySelector('canvas');
      const ours = canvas.getContext('2d').getImageData(0, 0, 400, 300).data;
      const image = new Image();
      image.src = '/files/balls1.png';
      await image.decode();
      const theirs = new OffscreenCanvas(400, 300).getContext('2d');
      theirs.drawImage(image, 0, 0);
      const runner = theirs.getImageData(0, 0, 400, 300).data;
      let differing = 0;
      for (let i = 0; i < ours.length; i += 4) {
        if (ours[i] !== runner[i] || ours[i + 1] !== runner[i + 1] || ours[i + 2] !== runner[i + 2]) differing++;
      }
      return { differing, hash: world.hash };
    });
    const share = compared.differing / (400 * 300);
    figures.push(`picture of balls1 after 1,000 steps: ${(100 * share).toFixed(2)} % of pixels differ from the runner's`);
    if (compared.hash !== runnerHash) throw new Error(`hash ${compared.hash}, the runner's ${runnerHash}`);
    if (!(share <= 0.03)) throw new Error(`${(100 * share).toFixed(2)} % of the pixels differ`);
    await page.screenshot({ path: join(outDir, 'balls1-picture.png') });
    await page.close();
  });

  // A find of the document fuzzer: its world's first step leaves numbers that are not finite.
  await step('a world that becomes numerically unstable stops and says so until it is rewound', async () => {
    copyFileSync(join(WEB, '../fuzz/corpus/document/pasted-proxy-edge'), join(work, 'unstable.qw'));
    const page = await worldPage('<quarkwell-world src="/files/unstable.qw" style="width:400px;height:300px"></quarkwell-world>');
    const stopped = await until('it stops and says so', page, () => {
      const world = document.querySelector('quarkwell-world');
      const text = world.shadowRoot.querySelector('.message.shown')?.textContent ?? '';
      return { text, playing: world.playing, ok: !world.playing && text !== '' };
    });
    if (!/^The simulation became numerically unstable at t = \S+ seconds; rewind or reduce the time step\.$/.test(stopped.text)) {
      throw new Error(`it says "${stopped.text}"`);
    }
    await page.screenshot({ path: join(outDir, 'unstable.png') });
    const after = await page.evaluate(() => {
      const world = document.querySelector('quarkwell-world');
      world.rewind();
      return world.shadowRoot.querySelector('.message.shown')?.textContent ?? '';
    });
    if (after !== '') throw new Error(`after a rewind it still says "${after}"`);
    await page.close();
  });

  // Each lesson as it stands, its world in the page.
  const lessons = async (base, tag) => {
    for (const [lesson, hosts] of [['spring', 1], ['balls1', 1], ['gas', 1]]) {
      await step(`the ${lesson} lesson against its world in the page (${tag})`, async () => {
        const page = await context.newPage();
        await page.goto(`${base}/examples/${lesson}.html?world=page`);
        await until('its view or data bar is in', page, (count) => {
          const covered = [...document.querySelectorAll('klaxo-control')].filter((e) => e.hasAttribute('covered'));
          const painted = covered.filter((e) => e.shadowRoot.querySelector('canvas.view')?.width > 1);
          return { covered: covered.length, painted: painted.length, ok: painted.length === count };
        }, hosts);
        await until('every display shows its value', page, () => {
          const texts = [...document.querySelectorAll('klaxo-control[DisplayType="771"]')]
            .map((e) => e.shadowRoot.querySelector('.body').textContent);
          return { texts, ok: texts.every((t) => /^-?\d/.test(t)) };
        });
        const offline = await page.$$eval('klaxo-control[offline]', (all) => all.length);
        if (offline) throw new Error(`${offline} controls say the program is not running`);
        if (lesson === 'gas') {
          const now = () => page.$eval('klaxo-control[DisplayType="771"][DocControlID="-101"]', (e) => Number(e.windowText));
          const first = await now();
          await page.$eval('klaxo-control[SubclassType="8"][DocControlID="-101"]', (e) => {
            const slider = e.shadowRoot.querySelector('input');
            slider.value = '60';
            slider.dispatchEvent(new Event('input'));
          });
          const end = Date.now() + 20000;
          let t = first;
          while (Date.now() < end && Math.abs(t - 3 * first) > 0.02 * first) {
            await page.waitForTimeout(200);
            t = await now();
          }
          if (Math.abs(t - 3 * first) > 0.02 * first) throw new Error(`the gas is at ${t}, not 3 × ${first}`);
        }
        await page.waitForTimeout(1000);
        await page.screenshot({ path: join(outDir, `${lesson}-${tag}.png`), fullPage: true });
        await page.close();
      });
    }
  };
  await lessons(origin, 'static server');

  // The same lessons from Qwell's own server, which serves the engine as well.
  const port = await new Promise((resolve) => {
    const probe = createServer().listen(0, '127.0.0.1', () => {
      const { port: p } = probe.address();
      probe.close(() => resolve(p));
    });
  });
  const program = spawn(qwell, ['--link-port', String(port)], {
    env: { ...process.env, QT_QPA_PLATFORM: 'offscreen', XDG_CONFIG_HOME: work, XDG_CACHE_HOME: work },
    stdio: ['ignore', 'ignore', 'ignore'],
  });
  running.push(program);
  const programOrigin = `http://127.0.0.1:${port}`;
  allowed = [origin, programOrigin];
  for (let i = 0; i < 100; i++) {
    try {
      if ((await fetch(`${programOrigin}/engine/quarkwell-engine.wasm`, { method: 'HEAD' })).ok) break;
    } catch { /* not listening yet */ }
    await new Promise((r) => setTimeout(r, 100));
  }
  await lessons(programOrigin, 'Qwell');
} finally {
  await browser.close();
  server.close();
  for (const program of running) program.kill();
  rmSync(work, { recursive: true, force: true });
}

for (const line of figures) console.log(line);
if (elsewhere.length) failures.push(`requests elsewhere: ${elsewhere.join(', ')}`);
if (pageErrors.length) failures.push(`script errors: ${pageErrors.join('; ')}`);
if (failures.length) console.log(`FAILED: ${failures.join(', ')}`);
console.log(`screenshots in ${outDir}`);
console.log(`${passed} passed, ${failures.length} failed`);
process.exit(failures.length ? 1 : 0);
