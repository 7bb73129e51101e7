// The control in a real browser against a real Qwell: headless Chromium opens the example
// lessons and a test page from Qwell's link port, moves a slider, reads a display, waits for
// the streamed view, and keeps a screenshot of each lesson.
//
//   node browser/pages.mjs QWELL QWELL_SIM OUT_DIR
//
// Exits 77 (skipped) when Chromium is not installed.

import { spawn, execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import assert from 'node:assert/strict';

const CHROMIUM = process.env.QW_CHROMIUM ?? '/usr/bin/chromium';
const [qwell, qwellSim, outDir] = process.argv.slice(2);
if (!existsSync(CHROMIUM)) {
  console.log(`skipped: no Chromium at ${CHROMIUM} (Debian package chromium)`);
  process.exit(77);
}
const { chromium } = await import('playwright-core').catch(() => {
  console.log('playwright-core is not installed: run bash scripts/setup (npm ci in tests/web)');
  process.exit(1);
});

const work = mkdtempSync(join(tmpdir(), 'klaxo-pages-'));
mkdirSync(outDir, { recursive: true });
const running = [];

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function waitForPort(port, program) {
  for (let i = 0; i < 100; i++) {
    if (program.exitCode !== null) throw new Error(`Qwell ended with ${program.exitCode}`);
    try {
      const reply = await fetch(`http://127.0.0.1:${port}/klaxo.js`);
      if (reply.ok) return;
    } catch { /* not listening yet */ }
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`Qwell did not answer on port ${port}`);
}

function launch(document, port) {
  const program = spawn(qwell, ['--link-port', String(port), document], {
    env: { ...process.env, QT_QPA_PLATFORM: 'offscreen', XDG_CONFIG_HOME: work, XDG_CACHE_HOME: work },
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  let log = '';
  program.stderr.on('data', (d) => { log += d; });
  program.log = () => log;
  running.push(program);
  return program;
}

// Qwell offscreen with one lesson's document, serving web/ on a port of its own.
async function startQwell(world, file) {
  const document = join(work, file);
  execFileSync(qwellSim, ['new', String(world), '-o', document]);
  const port = await freePort();
  const program = launch(document, port);
  await waitForPort(port, program);
  return { port, program, document };
}

// A page of controls with the program's origin: the lessons' index, its content replaced. (A
// page the test made up itself would count as public, and Chromium keeps public pages from
// the loopback address.)
async function openTestPage(port, controls) {
  const page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${port}/examples/`);
  await page.setContent(`<!doctype html><script type="module" src="/klaxo.js"></script>${controls}`);
  return page;
}

// What a control shows: its text, whether a picture fills it, and how many colours it has.
const controlState = (element) => {
  if (!element.shadowRoot?.querySelector('.body')) return { loaded: false };
  const view = element.shadowRoot.querySelector('.view');
  const state = { text: element.shadowRoot.querySelector('.body').textContent, covered: element.hasAttribute('covered') };
  if (state.covered && view.complete && view.naturalWidth > 0) {
    const canvas = new OffscreenCanvas(view.naturalWidth, view.naturalHeight);
    const context = canvas.getContext('2d');
    context.drawImage(view, 0, 0);
    const pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
    const colours = new Set();
    for (let i = 0; i < pixels.length; i += 4 * 7) colours.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
    Object.assign(state, { width: view.naturalWidth, height: view.naturalHeight, colours: colours.size });
  }
  return state;
};

async function until(what, check, ms = 15000) {
  const end = Date.now() + ms;
  let last;
  while (Date.now() < end) {
    last = await check();
    if (last.ok) return last;
    await new Promise((r) => setTimeout(r, 200));
  }
  throw new Error(`${what}: still ${JSON.stringify(last)}`);
}

const profile = join(work, 'profile');
const browser = await chromium.launchPersistentContext(profile, {
  executablePath: CHROMIUM,
  headless: true,
  viewport: { width: 960, height: 720 },
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'],
});
const failures = [];
const pageErrors = [];
browser.on('page', (page) => page.on('pageerror', (e) => pageErrors.push(e.message)));

// Moves a control's slider to value (of 100), as a user's drag would.
async function moveSlider(page, selector, value) {
  await page.$eval(selector, (e, v) => {
    const slider = e.shadowRoot.querySelector('input');
    slider.value = v;
    slider.dispatchEvent(new Event('input'));
  }, value);
}

async function step(name, body) {
  try {
    await body();
    console.log(`ok: ${name}`);
  } catch (error) {
    failures.push(name);
    console.log(`FAILED: ${name}: ${error.message}`);
    for (const program of running) console.log(program.log().split('\n').filter((l) => l.startsWith('Qwell')).slice(-10).join('\n'));
  }
}

try {
  // The piston of "gas piston 1" has remote identifier 1; kind 1 is its mass. The slider and the
  // display name the same parameter, so the display reads back what the slider did to the document.
  await step('a slider changes a parameter that a display reads back', async () => {
    const { port } = await startQwell(19, 'piston.qw');
    const page = await openTestPage(port, `
      <klaxo-control id="mass" CallingExtnApp="KlaxoCallsQuarkwell" FileTitle="piston.qw" SubclassType="8"
        DisplayType="768" DocControlID="1" IDParamFlags="1" style="width: 300px; height: 30px"></klaxo-control>
      <klaxo-control id="shown" CallingExtnApp="KlaxoCallsQuarkwell" FileTitle="piston.qw"
        DisplayType="771" DocControlID="1" IDParamFlags="1" ControlTitle=" kg" style="width: 200px; height: 20px"></klaxo-control>
      <klaxo-control id="view" CallingExtnApp="KlaxoCallsQuarkwell" FileTitle="piston.qw" DisplayType="512"
        DocControlID="0" ViewName="front" bTimerActive="1" bTimerBroadcast="1" bWantChild="1"
        style="display: block; width: 400px; height: 300px"></klaxo-control>`);
    const shown = () => page.$eval('#shown', controlState);
    await until('the display shows the piston\'s mass', async () => {
      const s = await shown();
      return { ...s, ok: s.text === '200.00 kg' };
    });
    // The track bar starts at 20 of 100; 60 is three times the mass it found.
    await moveSlider(page, '#mass', '60');
    await until('the display shows the new mass', async () => {
      const s = await shown();
      return { ...s, ok: s.text === '600.00 kg' };
    });
    await until('the view streams into its host area', async () => {
      const s = await page.$eval('#view', controlState);
      return { ...s, ok: s.covered && s.width === 400 && s.height === 300 && s.colours > 1 };
    });
    await page.screenshot({ path: join(outDir, 'test-page.png') });
    await page.close();
  });

  for (const [world, file, lesson, hosts] of [
    [21, 'spring.qw', 'spring', 1], [0, 'balls1.qw', 'balls1', 1], [19, 'gas.qw', 'gas', 1],
  ]) {
    await step(`the ${lesson} lesson`, async () => {
      const { port } = await startQwell(world, file);
      const page = await browser.newPage();
      await page.goto(`http://127.0.0.1:${port}/examples/${lesson}.html`);
      await until('its program view or data bar is in', async () => {
        const states = await page.$$eval('klaxo-control', (all) => all.map((e) => e.hasAttribute('covered')));
        return { states, ok: states.filter(Boolean).length === hosts };
      });
      await until('every display shows its value', async () => {
        const texts = await page.$$eval('klaxo-control[DisplayType="771"]',
          (all) => all.map((e) => e.shadowRoot.querySelector('.body').textContent));
        return { texts, ok: texts.every((t) => /^-?\d/.test(t)) };
      });
      assert.equal(await page.$$eval('klaxo-control[offline]', (all) => all.length), 0);
      if (lesson === 'gas') {
        // The temperature slider drives the gas's temperature target: at 60 of 100, three times
        // the first one; the display of the same trace follows the heated gas.
        const now = () => page.$eval('klaxo-control[DisplayType="771"][DocControlID="-101"]', (e) => Number(e.windowText));
        const first = await now();
        await moveSlider(page, 'klaxo-control[SubclassType="8"][DocControlID="-101"]', '60');
        await until('the gas warms to three times its temperature', async () => {
          const t = await now();
          return { first, t, ok: Math.abs(t - 3 * first) <= 0.02 * first };
        });
      }
      await page.waitForTimeout(1500);
      await page.screenshot({ path: join(outDir, `${lesson}.png`), fullPage: true });
      await page.close();
    });
  }

  // The published tree, as a page reads it from the program.
  const treeOf = async (port) => (await (await fetch(`http://127.0.0.1:${port}/api/documents.json`)).json()).documents[0];
  const objectValue = (title, name) => (doc) => doc.objects.find((o) => o.title === title)
    .parameters.find((p) => p.name === name).value;
  const near = (a, b, share = 0.02) => Math.abs(a - b) <= share * Math.abs(b);
  const readouts = (page) => page.$$eval('klaxo-control[DisplayType="771"], klaxo-control[DisplayType="793"]',
    (all) => Object.fromEntries(all.map((e) => [e.id, e.shadowRoot.querySelector('.body').textContent])));

  // An unknown object and a document that is not open: the control says so.
  async function showsItsErrors(page, fileTitle, lesson) {
    await page.evaluate((title) => {
      window.klaxoErrors = [];
      document.addEventListener('klaxoerror', (event) => window.klaxoErrors.push(event.detail));
      const panel = document.querySelector('.panel:last-child');
      panel.insertAdjacentHTML('beforeend', `
        <klaxo-control id="unknown" class="slider" CallingExtnApp="KlaxoCallsQuarkwell" FileTitle="${title}"
          SubclassType="8" DisplayType="768" DocControlID="999" IDParamFlags="16"></klaxo-control>
        <klaxo-control id="missing" CallingExtnApp="KlaxoCallsQuarkwell" FileTitle="missing.qw" DisplayType="512"
          DocControlID="0" bTimerActive="1" bTimerBroadcast="1" bWantChild="1"
          style="display: block; width: 260px; height: 90px; border: 1px solid #b9b2a3"></klaxo-control>`);
    }, fileTitle);
    const state = await until('the unknown object and the missing document show their errors', async () => {
      const s = await page.evaluate(() => {
        const unknown = document.getElementById('unknown');
        const missing = document.getElementById('missing');
        const problem = missing.shadowRoot.querySelector('.problem');
        return {
          outlined: unknown.hasAttribute('error') && getComputedStyle(unknown).outlineStyle === 'solid',
          tooltip: unknown.title, events: window.klaxoErrors.map((e) => e.error),
          words: getComputedStyle(problem).display !== 'none' ? problem.textContent : '',
        };
      });
      return { ...s, ok: s.outlined && s.events.includes('no-object') && s.events.includes('no-document') && s.words !== '' };
    });
    assert.equal(state.tooltip, 'no object with remote id 999 answers parameter kind 16');
    assert.equal(state.words, '"missing.qw" is not open in Quarkwell. Open it there, and it shows here.');
    await page.screenshot({ path: join(outDir, `${lesson}-errors.png`), fullPage: true });
  }

  // Each example lesson against its world: every slider moves its parameter (read back through
  // the published tree), every readout changes while the world plays, and an unknown object
  // shows its error.
  const lessons = [
    { world: 0, file: 'balls1.qw', lesson: 'bouncing-ball', hosts: 2, sliders: [
      ['#gravity', 80, objectValue('gravity', 'acceleration'), 16],
      ['#bounce', 50, objectValue('floor', 'elasticity'), 0.5],
    ] },
    { world: 5, file: 'solar.qw', lesson: 'orbits', hosts: 1, sliders: [
      ['#speed', 40, (doc) => doc.timeSettings.find((t) => t.name === 'timeScaling').value, 4e6],
    ] },
    // The heater brings the gas up to three times its first temperature, 0.5.
    { world: 20, file: 'gasbox.qw', lesson: 'gas-in-a-box', hosts: 2, sliders: [
      ['#temperature', 60, (doc) => doc.traces.find((t) => t.name === 'temp').value, 1.5],
    ] },
  ];
  for (const { world, file, lesson, hosts, sliders } of lessons) {
    await step(`the ${lesson} lesson`, async () => {
      const { port } = await startQwell(world, file);
      const page = await browser.newPage();
      await page.goto(`http://127.0.0.1:${port}/examples/${lesson}.html`);
      await until('its views and bars are in', async () => {
        const states = await page.$$eval('klaxo-control', (all) => all.map((e) => e.hasAttribute('covered')));
        return { states, ok: states.filter(Boolean).length === hosts };
      });
      const first = await until('every readout shows a value', async () => {
        const texts = await readouts(page);
        return { texts, ok: Object.values(texts).every((t) => /^-?\d/.test(t)) };
      });
      assert.equal(await page.$$eval('klaxo-control[offline], klaxo-control[error]', (all) => all.length), 0);
      const onPage = await page.$$eval('klaxo-control[SubclassType="8"]', (all) => all.map((e) => `#${e.id}`));
      assert.deepEqual(onPage.sort(), sliders.map(([selector]) => selector).sort(), 'each slider is tested');
      for (const [selector, position, read, expected] of sliders) {
        await moveSlider(page, selector, String(position));
        await until(`${selector} moves its parameter to ${expected}`, async () => {
          const value = read(await treeOf(port));
          return { value, ok: near(value, expected) };
        });
      }
      await until('every readout changes while the world plays', async () => {
        const texts = await readouts(page);
        const still = Object.keys(texts).filter((id) => texts[id] === first.texts[id]);
        return { still, ok: still.length === 0 };
      }, 30000);
      await page.screenshot({ path: join(outDir, `${lesson}.png`), fullPage: true });
      await showsItsErrors(page, file, lesson);
      await page.close();
    });
  }

  // The builder makes a slider for the gravity of "balls1"; its HTML, pasted into an empty page
  // of the program's origin, steers the gravity.
  await step('the lesson builder makes a working slider for the gravity of balls1', async () => {
    const { port } = await startQwell(0, 'built.qw');
    const page = await browser.newPage();
    await page.goto(`http://127.0.0.1:${port}/builder.html`);
    await page.waitForFunction(() => document.querySelector('#target').options.length > 0);
    const gravity = await page.$$eval('#target option', (all) => all.find((o) => o.textContent === 'gravity (1): Acceleration').value);
    await page.selectOption('#target', gravity);
    await page.selectOption('#widget', 'slider');
    await until('the preview steers the program', async () => {
      const online = await page.$eval('#preview klaxo-control', (e) => e.core.target !== 0xffff && !e.hasAttribute('error'));
      return { online, ok: online };
    });
    await page.screenshot({ path: join(outDir, 'builder.png'), fullPage: true });
    const html = await page.$eval('#html', (e) => e.value);
    await page.close();

    const lesson = await openTestPage(port, `<h1>My lesson</h1>${html}`);
    await lesson.waitForFunction(() => document.querySelector('klaxo-control')?.core?.target === 1);
    await moveSlider(lesson, 'klaxo-control', '100');
    await until('the pasted slider doubles the gravity', async () => {
      const value = objectValue('gravity', 'acceleration')(await treeOf(port));
      return { value, ok: near(value, 20) };
    });
    await lesson.screenshot({ path: join(outDir, 'builder-pasted.png') });
    await lesson.close();
  });

  // The view's own tool bar (the page's only Play and Pause) shows on every load, however the
  // page's requests cross; and a page's Rewind button, never clicked, never rewinds: an observer
  // page counts the rewinds the program reports, and a last click on Rewind is the sentinel.
  await step('twenty fresh loads show the tool bar and rewind nothing', async () => {
    mkdirSync(join(work, 'loads'));
    const { port } = await startQwell(0, join('loads', 'balls1.qw'));
    const observer = await openTestPage(port, `
      <klaxo-control id="zoom" CallingExtnApp="KlaxoCallsQuarkwell" FileTitle="balls1.qw" SubclassType="8"
        DisplayType="772" style="width: 200px; height: 30px"></klaxo-control>`);
    await until('the observer is online', async () => {
      const offline = await observer.$eval('#zoom', (e) => e.hasAttribute('offline') || e.core.target === 0xffff);
      return { offline, ok: !offline };
    });
    await observer.$eval('#zoom', (e) => {
      window.rewinds = 0;
      const notify = e.core.notify.bind(e.core);
      e.core.notify = (wParam, lParam) => {
        if (lParam === -1) window.rewinds++;
        notify(wParam, lParam);
      };
    });
    const toolBarShown = (element) => {
      const view = element.shadowRoot.querySelector('.view');
      if (!element.hasAttribute('covered') || !view.complete || view.naturalWidth === 0) return false;
      const canvas = new OffscreenCanvas(view.naturalWidth, view.naturalHeight);
      const context = canvas.getContext('2d');
      context.drawImage(view, 0, 0);
      // The bar's grey across the top row of the picture, the view's white below.
      const row = context.getImageData(0, 3, canvas.width, 1).data;
      let grey = 0;
      for (let i = 0; i < row.length; i += 4) grey += row[i] === 239 && row[i + 1] === 239 && row[i + 2] === 239;
      return grey > 0.8 * canvas.width;
    };
    let last;
    for (let load = 1; load <= 20; load++) {
      const page = await browser.newPage();
      await page.goto(`http://127.0.0.1:${port}/examples/balls1.html`);
      await until(`load ${load} shows the tool bar`, async () => ({ ok: await page.$eval('#camera', toolBarShown) }));
      if (load === 20) last = page;
      else await page.close();
    }
    await last.click('klaxo-control[DisplayType="769"]');
    await until('the click rewinds', async () => {
      const rewinds = await observer.evaluate(() => window.rewinds);
      return { rewinds, ok: rewinds > 0 };
    });
    assert.equal(await observer.evaluate(() => window.rewinds), 1, 'only the click rewound the world');
    await last.screenshot({ path: join(outDir, 'tool-bar-on-load.png') });
    await last.close();
    await observer.close();
  });

  await step('a page says when the program is gone, and finds it again when it starts', async () => {
    const { port, program, document } = await startQwell(0, 'again.qw');
    const page = await openTestPage(port, `
      <klaxo-control id="view" CallingExtnApp="KlaxoCallsQuarkwell" FileTitle="again.qw" DisplayType="512"
        DocControlID="0" bTimerActive="1" bTimerBroadcast="1" bWantChild="1"
        style="display: block; width: 320px; height: 200px"></klaxo-control>`);
    const streamed = async () => {
      const s = await page.$eval('#view', controlState);
      return { ...s, ok: s.covered && s.colours > 1 };
    };
    await until('the view arrives', streamed);
    program.kill();
    await until('the notice shows', async () => {
      const notice = await page.$eval('#view', (e) => e.hasAttribute('offline') && !e.hasAttribute('covered')
        && getComputedStyle(e.shadowRoot.querySelector('.notice')).display !== 'none'
        && e.shadowRoot.querySelector('.notice').textContent);
      return { notice, ok: notice === 'Quarkwell is not running' };
    });
    await page.screenshot({ path: join(outDir, 'not-running.png') });
    launch(document, port);
    await until('the view arrives again once the program runs', streamed, 20000);
    await page.close();
  });
} finally {
  await browser.close();
  for (const program of running) program.kill();
  rmSync(work, { recursive: true, force: true });
}

assert.deepEqual(pageErrors, [], 'the pages ran without script errors');
if (failures.length) {
  console.log(`${failures.length} failed: ${failures.join(', ')}`);
  process.exit(1);
}
console.log(`screenshots in ${outDir}`);
