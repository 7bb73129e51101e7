// The same bits in both builds: every built-in world, every document file of the tests' folders
// and every built-in world saved in the middle of its run (read back by both), stepped by the
// desktop's runner and by the browser's engine, must end in the same state, or be refused, or
// stop as numerically unstable, alike.
//
//   node engine/hashes.mjs QWELL_SIM FILES_DIR... [--every CORPUS_DIR...]
//
// A FILES_DIR gives its .qw files; a CORPUS_DIR after --every gives all its files, since the
// fuzzers name their inputs without an extension.
//
// Exits 77 (skipped) when the engine is not built (bash scripts/build-web).

import { execFile, execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

const STEPS = '3000';
const web = fileURLToPath(new URL('../../../web/engine/', import.meta.url));
const [qwellSim, ...rest] = process.argv.slice(2);
const every = rest.indexOf('--every');
const folders = every < 0 ? rest : rest.slice(0, every);
const corpora = every < 0 ? [] : rest.slice(every + 1);
if (!existsSync(join(web, 'quarkwell-engine.wasm'))) {
  console.log('skipped: the engine is not built (bash scripts/build-web)');
  process.exit(77);
}

const runAsync = promisify(execFile);
const run = (program, args) =>
  execFileSync(program, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] }).trim();
// The hash, or the message of a file both must refuse alike, with the hash of a run that
// stopped as unstable.
const outcome = async (program, args) => {
  try {
    return (await runAsync(program, args, { encoding: 'utf8' })).stdout.trim();
  } catch (error) {
    return `exit ${error.code}: ${String(error.stderr).trim()} ${String(error.stdout).trim()}`.trim();
  }
};
const native = (target) => outcome(qwellSim, ['run', ...target, '--steps', STEPS, '--hash']);
const wasm = (target) => outcome(process.execPath, [join(web, 'qwell-sim.mjs'), 'run', ...target, '--steps', STEPS, '--hash']);

const saved = mkdtempSync(join(tmpdir(), 'qw-hashes-'));
process.on('exit', () => rmSync(saved, { recursive: true, force: true }));
const cases = [];
for (const line of run(qwellSim, ['worlds']).split('\n')) {
  const [index, , ...name] = line.trim().split(/\s+/);
  cases.push({ name: `world ${index} "${name.join(' ')}"`, target: ['--world', index] });
  run(qwellSim, ['run', '--world', index, '--steps', '700', '--save', join(saved, `world-${index.padStart(2, '0')}.qw`)]);
}
const filesOf = (folder, all) => readdirSync(folder, { withFileTypes: true })
  .filter((f) => f.isFile() && (all || f.name.endsWith('.qw'))).map((f) => f.name).sort();
for (const [folder, all] of [...folders.map((f) => [f, false]), [saved, false], ...corpora.map((f) => [f, true])]) {
  for (const file of filesOf(folder, all)) cases.push({ name: file, target: [join(folder, file)] });
}

// Three cases at a time, one program each: most runs are a start that refuses its file.
const outcomes = [];
let next = 0;
await Promise.all([0, 1, 2].map(async () => {
  while (next < cases.length) {
    const i = next++;
    outcomes[i] = [await native(cases[i].target), await wasm(cases[i].target)];
  }
}));
let failed = 0;
for (const [i, { name }] of cases.entries()) {
  const [a, b] = outcomes[i];
  if (a === b && (/^[0-9a-f]{16}$/.test(a) || a.startsWith('exit 1: '))) {
    console.log(`ok: ${name} ${a}`);
  } else {
    failed++;
    console.log(`FAILED: ${name}: desktop ${a}, browser ${b}`);
  }
}
console.log(`${cases.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
